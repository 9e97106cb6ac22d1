/*
 * Keeps a fixed-size array of followed positions, each with a life that falls from 1 to 0 over the
 * fade time. Parallel arrays hold two vertices, two colours and two texture coordinates per point.
 * setPosition only records the target. update ages and compacts the points, appends the target
 * when it moved far enough, and rebuilds the geometry. draw sends the live points as a triangle
 * strip from client memory. initWithFade must succeed before update or draw, since it sizes every
 * array.
 */
#include "engine/effects/VeMotionStreak.h"

#include "engine/core/VeVertex.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeRenderSupport.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"

#include <cstdio>

namespace ve {

// The texture comes from the cache by path; if init fails, the streak is deleted and null is
// returned.
VeMotionStreak* VeMotionStreak::create(float fade, float minSeg, float stroke, const VeColor3B& colour,
                                       const char* path)
{
    auto* streak = new VeMotionStreak();
    VeTexture2D* texture = VeTextureCache::instance()->addImage(path);
    if (streak->initWithFade(fade, minSeg, stroke, colour, texture)) {
        streak->autorelease();
        return streak;
    }
    delete streak;
    return nullptr;
}

VeMotionStreak::~VeMotionStreak() { VE_SAFE_RELEASE(m_pTexture); }

bool VeMotionStreak::initWithFade(float fade, float minSeg, float stroke, const VeColor3B& colour,
                                  VeTexture2D* texture)
{
    // A fade that is not positive gives no point budget (and a negative one a wrapped size).
    if (!(fade > 0.0f)) {
        std::fprintf(stderr, "motion streak: fade time %g is not positive\n", static_cast<double>(fade));
        return false;
    }
    // Calls the base setPosition, because the override here records the followed point instead of
    // moving the node.
    VeNode::setPosition(VePoint(0, 0));
    setAnchorPoint(VePoint(0, 0));
    setIgnoreAnchorPointForPosition(true);
    m_bStartingPositionInitialized = false;
    m_tPositionR = VePoint(0, 0);
    m_bFastMode = true;
    // Squared because update compares it with squared distances: a stroke of 10 with minSeg -1
    // gives 2, which is stored as 4.
    m_fMinSeg = (minSeg == -1.0f) ? stroke / 5.0f : minSeg;
    m_fMinSeg *= m_fMinSeg;
    m_fStroke = stroke;
    m_fFadeDelta = 1.0f / fade;
    // Assumes 60 updates a second over the fade: fade 0.5 gives a fade delta of 2 and 30 + 2 = 32
    // points.
    m_uMaxPoints = static_cast<unsigned int>(fade * 60.0f) + 2;
    m_uNuPoints = 0;
    m_uPreviousNuPoints = 0;
    m_pointVertexes.assign(m_uMaxPoints, VePoint());
    m_pointState.assign(m_uMaxPoints, 0.0f);
    m_vertices.assign(m_uMaxPoints * 4, 0.0f);
    m_colorPointer.assign(m_uMaxPoints * 8, 0);
    m_texCoords.assign(m_uMaxPoints * 4, 0.0f);

    m_tBlendFunc = kVeBlendFuncStraight;
    setShaderProgram(VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColor));
    setTexture(texture);
    setColor(colour);
    scheduleUpdate();
    return true;
}

void VeMotionStreak::setTexture(VeTexture2D* texture)
{
    if (m_pTexture != texture) veAssignRetained(m_pTexture, texture);
}

void VeMotionStreak::setPosition(const VePoint& position)
{
    m_bStartingPositionInitialized = true;
    m_tPositionR = position;
}

void VeMotionStreak::update(float delta)
{
    if (!m_bStartingPositionInitialized) return;
    // A ribbon needs two points. While one shows (or has just gone), every update changes it.
    const bool wasShown = m_uNuPoints > 1;
    // Scaled so that a point's life drops from 1 to 0 in fade seconds.
    delta *= m_fFadeDelta;

    unsigned int mov = 0;
    // Expired points are skipped, and each survivor moves down by the number skipped so far, which
    // keeps the order. Only RGB is copied, because alpha is rewritten from the remaining life: a
    // life of 0.5 gives 127.
    for (unsigned int i = 0; i < m_uNuPoints; ++i) {
        m_pointState[i] -= delta;
        if (m_pointState[i] <= 0) {
            ++mov;
            continue;
        }
        const unsigned int n = i - mov;
        if (mov > 0) {
            m_pointState[n] = m_pointState[i];
            m_pointVertexes[n] = m_pointVertexes[i];
            for (unsigned int k = 0; k < 4; ++k) m_vertices[n * 4 + k] = m_vertices[i * 4 + k];
            for (unsigned int k = 0; k < 3; ++k) {
                m_colorPointer[n * 8 + k] = m_colorPointer[i * 8 + k];
                m_colorPointer[n * 8 + 4 + k] = m_colorPointer[i * 8 + 4 + k];
            }
        }
        const auto alpha = static_cast<GLubyte>(m_pointState[n] * 255.0f);
        m_colorPointer[n * 8 + 3] = alpha;
        m_colorPointer[n * 8 + 7] = alpha;
    }
    m_uNuPoints -= mov;

    bool append = true;
    // A full array takes no new point until old ones expire. Otherwise the target must be at least
    // minSeg (squared) from the newest point, and at least twice that squared value from the one
    // before it.
    if (m_uNuPoints >= m_uMaxPoints) {
        append = false;
    } else if (m_uNuPoints > 0) {
        const VePoint d1 = m_pointVertexes[m_uNuPoints - 1] - m_tPositionR;
        const bool tooCloseNewest = d1.x * d1.x + d1.y * d1.y < m_fMinSeg;
        bool tooCloseSecond = false;
        if (m_uNuPoints > 1) {
            const VePoint d2 = m_pointVertexes[m_uNuPoints - 2] - m_tPositionR;
            tooCloseSecond = d2.x * d2.x + d2.y * d2.y < m_fMinSeg * 2.0f;
        }
        append = !tooCloseNewest && !tooCloseSecond;
    }

    if (append) {
        const unsigned int n = m_uNuPoints;
        m_pointVertexes[n] = m_tPositionR;
        m_pointState[n] = 1.0f;
        const VeColor3B& c = getDisplayedColor();
        const GLubyte rgba[4] = {c.r, c.g, c.b, 255};
        for (unsigned int k = 0; k < 4; ++k) {
            m_colorPointer[n * 8 + k] = rgba[k];
            m_colorPointer[n * 8 + 4 + k] = rgba[k];
        }
        // Fast mode computes only the new point's vertex pair, or both first pairs when it is the
        // second point, and keeps older pairs as they were. Otherwise every pair is rebuilt below
        // on each update.
        if (m_bFastMode) {
            if (n > 1)
                vertexLineToPolygon(m_pointVertexes.data(), m_fStroke, m_vertices.data(), n, 1);
            else if (n == 1)
                vertexLineToPolygon(m_pointVertexes.data(), m_fStroke, m_vertices.data(), 0, 2);
        }
        ++m_uNuPoints;
    }
    if (!m_bFastMode) vertexLineToPolygon(m_pointVertexes.data(), m_fStroke, m_vertices.data(), 0, m_uNuPoints);

    // Also marks the update on which the ribbon drops below two points, so it leaves the picture.
    if (wasShown || m_uNuPoints > 1) markPictureChanged();

    // Texture v runs from 0 toward 1 along the ribbon and is recomputed only when the count
    // changes: 4 points give 0, 0.25, 0.5 and 0.75, with u at 0 and 1 across.
    if (m_uNuPoints && m_uPreviousNuPoints != m_uNuPoints) {
        const float n = static_cast<float>(m_uNuPoints);
        for (unsigned int i = 0; i < m_uNuPoints; ++i) {
            m_texCoords[i * 4 + 0] = 0.0f;
            m_texCoords[i * 4 + 1] = static_cast<float>(i) / n;
            m_texCoords[i * 4 + 2] = 1.0f;
            m_texCoords[i * 4 + 3] = static_cast<float>(i) / n;
        }
        m_uPreviousNuPoints = m_uNuPoints;
    }
}

void VeMotionStreak::draw()
{
    // Fewer than two points make no strip.
    if (m_uNuPoints <= 1) return;
    veGLEnableServerState(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setBuiltinUniforms();
    veGLEnableVertexAttribs(kVeVertexAttribFlag_PosColorTex);
    veGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    veGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);
    // With no buffer bound, the pointers read the member arrays directly; the two vertices per
    // point form the strip.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kVeVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_vertices.data());
    glVertexAttribPointer(kVeVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, m_texCoords.data());
    glVertexAttribPointer(kVeVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, m_colorPointer.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_uNuPoints * 2));
    veAddDrawCalls(1);
}

}  // namespace ve
