/*
 * Each visit, describe flattens what the children would draw into m_next as 32-bit words: the
 * viewport, the matrices, the shown rectangle, and per child its address, visibility, sprite
 * texture and quad, z order and placement. The picture is taken again only when this differs from
 * m_kept, the description of the last picture taken. takePicture renders the children into a
 * texture sized to the on-screen bounds of the shown rectangle, and showPicture draws that texture
 * as one quad. describe must come first, since takePicture reuses the viewport it read.
 */
#include "engine/render/VeKeptPicture.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/math/kmVec.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeGrabber.h"
#include "engine/render/VeRenderSupport.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

namespace ve {

VeKeptPicture* VeKeptPicture::create()
{
    auto* node = new VeKeptPicture();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

VeKeptPicture::~VeKeptPicture()
{
    releaseGL();
    releaseTextures();
}

void VeKeptPicture::keepTextures()
{
    // New references are taken before old ones are dropped. A texture used by both pictures could
    // otherwise reach release first and be freed. After the swap, m_nextTextures holds the emptied
    // old list.
    for (VeTexture2D* texture : m_nextTextures) texture->retain();
    releaseTextures();
    m_keptTextures.swap(m_nextTextures);
}

void VeKeptPicture::releaseTextures()
{
    for (VeTexture2D* texture : m_keptTextures) texture->release();
    m_keptTextures.clear();
}

void VeKeptPicture::releaseGL()
{
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_texture) veGLDeleteTexture(m_texture);
    // A zero texture size makes the next takePicture build a new texture. A false m_bKept makes
    // the next visit take the picture again.
    m_fbo = m_texture = 0;
    m_textureSize[0] = m_textureSize[1] = 0;
    m_bKept = false;
}

void VeKeptPicture::setShownRect(const VeRect& rect)
{
    if (rect.equals(m_shownRect)) return;
    m_shownRect = rect;
    m_bKept = false;
    markPictureChanged();
}

void VeKeptPicture::addFloats(const float* values, std::size_t count)
{
    const std::size_t at = m_next.size();
    m_next.resize(at + count);
    std::memcpy(m_next.data() + at, values, count * sizeof(float));
}

namespace {
void addPointer(std::vector<std::uint32_t>& out, const void* p)
{
    const auto v = reinterpret_cast<std::uintptr_t>(p);
    out.push_back(static_cast<std::uint32_t>(v));
    // Stores the address as low then high 32-bit halves; on a 32-bit build the high half is 0.
    out.push_back(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
}
} // namespace

bool VeKeptPicture::describe()
{
    m_next.clear();
    m_nextTextures.clear();
    // The viewport is written into the description and also kept for takePicture, so a resized
    // frame buffer changes the description.
    glGetIntegerv(GL_VIEWPORT, m_viewport);
    m_next.insert(m_next.end(), m_viewport, m_viewport + 4);
    kmMat4 projection, modelView;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLPushMatrix();
    transform();
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    kmGLPopMatrix();
    addFloats(projection.mat, 16);
    addFloats(modelView.mat, 16);
    const float rect[4] = {m_shownRect.origin.x, m_shownRect.origin.y, m_shownRect.size.width,
                           m_shownRect.size.height};
    addFloats(rect, 4);
    return describeChildren(this);
}

// Plain nodes and sprites drawn by their own quads, premultiplied or opaque, by the sprites'
// own program; anything else draws by means this does not see.
bool VeKeptPicture::describeChildren(VeNode* node)
{
    VeArray* children = node->getChildren();
    if (!children || children->count() == 0) return true;
    node->sortAllChildren();
    VeGLProgram* spriteProgram = VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColor);
    for (unsigned i = 0; i < children->count(); ++i) {
        auto* child = static_cast<VeNode*>(children->objectAtIndex(i));
        addPointer(m_next, child);
        // Hidden children are recorded, so showing or hiding one changes the description, but
        // their subtrees are not described.
        m_next.push_back(child->isVisible() ? 1u : 0u);
        if (!child->isVisible()) continue;
        if (child->getGrid()) return false;
        auto* sprite = dynamic_cast<VeSprite*>(child);
        if (sprite) {
            const _veBlendFunc blend = sprite->getBlendFunc();
            // Only sprites outside a batch node, using the kVeShader_PositionTextureColor program
            // and premultiplied blending, qualify. The picture itself is shown with that blend.
            if (sprite->getBatchNode() || sprite->getShaderProgram() != spriteProgram ||
                blend.src != kVeBlendFuncPremultiplied.src || blend.dst != kVeBlendFuncPremultiplied.dst)
                return false;
            VeTexture2D* texture = sprite->getTexture();
            m_next.push_back(texture ? texture->getName() : 0u);
            if (texture) m_nextTextures.push_back(texture);
            const _veV3F_C4B_T2F_Quad& quad = sprite->getQuad();
            const std::size_t at = m_next.size();
            // The quad is rounded up to whole words, and resize zero-fills the new words, so any
            // padding compares equal from frame to frame.
            m_next.resize(at + (sizeof quad + 3) / 4);
            std::memcpy(m_next.data() + at, &quad, sizeof quad);
        } else if (typeid(*child) != typeid(VeNode)) {
            return false;
        }
        m_next.push_back(static_cast<std::uint32_t>(child->getZOrder()));
        const VeAffineTransform t = child->nodeToParentTransform();
        const float place[7] = {t.a, t.b, t.c, t.d, t.tx, t.ty, child->getVertexZ()};
        addFloats(place, 7);
        if (!describeChildren(child)) return false;
    }
    return true;
}

bool VeKeptPicture::takePicture()
{
    // The shown rectangle's corners in frame buffer pixels.
    kmMat4 projection, modelView, mvp;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLPushMatrix();
    transform();
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    kmGLPopMatrix();
    kmMat4Multiply(&mvp, &projection, &modelView);
    const VeRect& r = m_shownRect;
    const float xs[4] = {r.origin.x, r.origin.x + r.size.width, r.origin.x, r.origin.x + r.size.width};
    const float ys[4] = {r.origin.y, r.origin.y, r.origin.y + r.size.height, r.origin.y + r.size.height};
    float px[4], py[4];
    for (int k = 0; k < 4; ++k) {
        kmVec4 in, out;
        kmVec4Fill(&in, xs[k], ys[k], 0, 1);
        kmVec4Transform(&out, &in, &mvp);
        // A corner at or behind the eye (w not above 0) has no pixel position. In that case no
        // picture is taken and visit draws directly.
        if (!(out.w > 0)) return false;
        // Converts clip space to frame buffer pixels. For example, viewport 0,0,800,600 with x/w =
        // 0.5 gives 0 + 1.5 x 0.5 x 800 = 600.
        px[k] = m_viewport[0] + (out.x / out.w + 1) * 0.5f * m_viewport[2];
        py[k] = m_viewport[1] + (out.y / out.w + 1) * 0.5f * m_viewport[3];
    }
    const float left = std::max(*std::min_element(px, px + 4), static_cast<float>(m_viewport[0]));
    const float bottom = std::max(*std::min_element(py, py + 4), static_cast<float>(m_viewport[1]));
    const float right = std::min(*std::max_element(px, px + 4), static_cast<float>(m_viewport[0] + m_viewport[2]));
    const float top = std::min(*std::max_element(py, py + 4), static_cast<float>(m_viewport[1] + m_viewport[3]));
    // A rectangle wholly outside the viewport is kept as an empty picture. Its size of 0 makes
    // showPicture draw nothing until the description changes.
    if (!(right > left && top > bottom)) {
        m_size[0] = m_size[1] = 0;
        m_kept.swap(m_next);
        keepTextures();
        m_bKept = true;
        return true;
    }
    // Bounds are widened to whole pixels. For example, left 10.3 and right 50.2 give origin 10 and
    // width 51 - 10 = 41.
    m_origin[0] = static_cast<GLint>(std::floor(left));
    m_origin[1] = static_cast<GLint>(std::floor(bottom));
    m_size[0] = static_cast<GLsizei>(std::ceil(right)) - m_origin[0];
    m_size[1] = static_cast<GLsizei>(std::ceil(top)) - m_origin[1];

    // The texture and frame buffer are rebuilt only when the pixel size changes. A failed attach
    // leaves nothing held and makes visit draw directly.
    if (!m_texture || m_textureSize[0] != m_size[0] || m_textureSize[1] != m_size[1]) {
        releaseGL();
        glGenTextures(1, &m_texture);
        veGLBindTexture2D(m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_size[0], m_size[1], 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &m_fbo);
        if (VeGrabber::attach(m_fbo, m_texture) != GL_FRAMEBUFFER_COMPLETE) {
            releaseGL();
            return false;
        }
        m_textureSize[0] = m_size[0];
        m_textureSize[1] = m_size[1];
    }

    // The children are drawn as on screen, moved so that the picture's origin is the frame
    // buffer's; a scissor box set above would cut them in the wrong place, and the shown quad
    // is cut by it instead.
    GLint oldFbo = 0;
    GLfloat oldClear[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFbo);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, oldClear);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    // Shifting the viewport by the origin maps screen pixel (origin x, origin y) to frame buffer
    // pixel 0,0, so the children land where they would on screen.
    glViewport(m_viewport[0] - m_origin[0], m_viewport[1] - m_origin[1], m_viewport[2], m_viewport[3]);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::uint64_t revision = veSceneRevision();
    VeNode::visit();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFbo));
    glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    glClearColor(oldClear[0], oldClear[1], oldClear[2], oldClear[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    ++m_uTaken;

    // Each corner's position within the picture: x 30.3 with origin 10 and width 41 gives 20.3 /
    // 41, about 0.495. Corners cut off by the viewport fall outside 0..1.
    for (int k = 0; k < 4; ++k) {
        m_texCoords[2 * k] = (px[k] - m_origin[0]) / m_size[0];
        m_texCoords[2 * k + 1] = (py[k] - m_origin[1]) / m_size[1];
    }
    // A child that changed while it was drawn (a label still decoding its colour glyphs) is
    // drawn again next frame.
    m_bKept = veSceneRevision() == revision;
    // When not kept, m_kept still holds the old description and m_bKept is false, so the next
    // visit takes the picture again.
    if (m_bKept) {
        m_kept.swap(m_next);
        keepTextures();
    }
    return true;
}

void VeKeptPicture::showPicture()
{
    if (m_size[0] <= 0 || m_size[1] <= 0) return;
    kmGLPushMatrix();
    transform();
    VeGLProgram* program = VeShaderCache::instance()->getProgram(kVeShader_PositionTexture);
    program->use();
    program->setBuiltinUniforms();
    // The picture was cleared to transparent black and drawn with premultiplied blending, so it is
    // blended the same way.
    veGLBlendFunc(kVeBlendFuncPremultiplied.src, kVeBlendFuncPremultiplied.dst);
    veGLBindTexture2D(m_texture);
    veGLEnableVertexAttribs(kVeVertexAttribFlag_Position | kVeVertexAttribFlag_TexCoords);
    const VeRect& r = m_shownRect;
    const GLfloat corners[8] = {r.origin.x, r.origin.y, r.origin.x + r.size.width, r.origin.y,
                                r.origin.x, r.origin.y + r.size.height, r.origin.x + r.size.width,
                                r.origin.y + r.size.height};
    // With no array buffer bound, the pointers read the local arrays. Corners and texture
    // coordinates share the strip order: bottom-left, bottom-right, top-left, top-right.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kVeVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glVertexAttribPointer(kVeVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, m_texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    veAddDrawCalls(1);
    kmGLPopMatrix();
}

void VeKeptPicture::visit()
{
    if (!m_bVisible) return;
    noteShown();
    if (!describe()) {
        m_bKept = false;
        VeNode::visit();
        return;
    }
    // A picture is taken when none is kept or the description changed; otherwise the kept texture
    // is shown as it is.
    if ((!m_bKept || m_next != m_kept) && !takePicture()) {
        VeNode::visit();
        return;
    }
    showPicture();
}

} // namespace ve
