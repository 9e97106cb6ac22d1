/*
 * Draws each live particle as one textured, coloured square by writing its four corners into a
 * quad array and sending that array in a single draw. The base particle system calls
 * writeParticleQuad for each particle it moves; draw then sends the quads that were filled. A
 * system outside a batch writes into its own atlas. Inside a batch it writes into the batch's
 * atlas from m_uAtlasIndex on, holds no atlas of its own and does not draw itself. setBatchNode
 * moves the quads between the two atlases, and the texture rectangle is reapplied whenever the
 * quads are replaced.
 */
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeRenderSupport.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"

#include <algorithm>
#include <cmath>

namespace ve {
namespace {

// Turns a colour channel in 0..1 into a byte: 0.5 gives 127, since 127.5 is truncated.
GLubyte toByte(float channel)
{
    // Colours drift a little past their end values between frames; bytes stay in range.
    if (!(channel > 0.0f)) return 0;
    // The upper clamp matters: 1.02 would give 260, which does not fit in a byte.
    return static_cast<GLubyte>(std::min(channel * 255.0f, 255.0f));
}

}  // namespace

// On success the system is autoreleased and goes back unretained. On failure it is deleted and the
// caller gets null.
VeParticleSystemQuad* VeParticleSystemQuad::create(const char* plistFile)
{
    auto* system = new VeParticleSystemQuad();
    if (system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

VeParticleSystemQuad::~VeParticleSystemQuad() { VE_SAFE_RELEASE(m_pAtlas); }

bool VeParticleSystemQuad::allocateBuffers()
{
    // Any earlier atlas is released first, so repeated calls never keep two of them.
    VE_SAFE_RELEASE_NULL(m_pAtlas);
    m_pAtlas = new VeTextureAtlas();
    // The atlas holds one quad per particle of m_uTotalParticles and uses the current texture. On
    // failure m_pAtlas is left null, and draw then shows nothing.
    if (!m_pAtlas->initWithTexture(m_pTexture, m_uTotalParticles)) {
        VE_SAFE_RELEASE_NULL(m_pAtlas);
        return false;
    }
    return true;
}

bool VeParticleSystemQuad::initWithParticleCount(unsigned int numberOfParticles)
{
    // The base class has to run first: the atlas is sized from the particle total it sets.
    if (!VeParticleSystem::initWithParticleCount(numberOfParticles)) return false;
    if (!allocateBuffers()) return false;
    setShaderProgram(VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColor));
    return true;
}

void VeParticleSystemQuad::setTexture(VeTexture2D* texture)
{
    // With a null texture only the base system's texture is cleared; the atlas and the texture
    // coordinates stay as they are.
    if (!texture) {
        VeParticleSystem::setTexture(nullptr);
        return;
    }
    const VeSize size = texture->getContentSize();
    setTextureWithRect(texture, VeRect(0, 0, size.width, size.height));
}

void VeParticleSystemQuad::setTextureWithRect(VeTexture2D* texture, const VeRect& rect)
{
    // Textures are compared by GL name, so handing in the same texture again changes only the
    // rectangle and not the atlas.
    if (!m_pTexture || !texture || texture->getName() != m_pTexture->getName()) {
        VeParticleSystem::setTexture(texture);
        if (m_pAtlas) m_pAtlas->setTexture(texture);
    }
    setTexCoordsFromRect(rect);
}

// The rectangle is kept in points so it can be applied again later. Its coordinates are scaled to
// pixels and divided by the texture's pixel size: at scale 2, a 32-point-wide rectangle on a
// 64-pixel texture gives right = 1.
void VeParticleSystemQuad::setTexCoordsFromRect(const VeRect& pointRect)
{
    m_tTextureRect = pointRect;
    const float s = veContentScaleFactor();
    const VeRect rect(pointRect.origin.x * s, pointRect.origin.y * s, pointRect.size.width * s,
                      pointRect.size.height * s);
    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    if (m_pTexture) {
        wide = static_cast<float>(m_pTexture->getPixelsWide());
        high = static_cast<float>(m_pTexture->getPixelsHigh());
    }
    const float left = rect.origin.x / wide;
    const float top = rect.origin.y / high;
    const float right = left + rect.size.width / wide;
    const float bottom = top + rect.size.height / high;

    _veV3F_C4B_T2F_Quad* quads = nullptr;
    unsigned int count = m_uTotalParticles;
    // Inside a batch the quads start at m_uAtlasIndex, and the count is clipped so it cannot run
    // past the batch atlas's end.
    if (m_pBatchNode) {
        VeTextureAtlas* atlas = m_pBatchNode->getTextureAtlas();
        if (m_uAtlasIndex >= atlas->getCapacity()) return;
        quads = atlas->getQuads() + m_uAtlasIndex;
        count = std::min(count, atlas->getCapacity() - m_uAtlasIndex);
    } else if (m_pAtlas) {
        quads = m_pAtlas->getQuads();
        count = std::min(count, m_pAtlas->getCapacity());
    }
    // With no atlas at all, quads stays null and nothing is written.
    for (unsigned int i = 0; quads && i < count; ++i) {
        quads[i].tl.texCoords = {left, top};
        quads[i].tr.texCoords = {right, top};
        quads[i].bl.texCoords = {left, bottom};
        quads[i].br.texCoords = {right, bottom};
    }
}

// Fills the quad of one particle: colour, then the corners around newPosition. In a batch its slot
// is the system's base index plus the particle's own atlasIndex. Otherwise it is m_uParticleIdx in
// the system's own atlas. A slot beyond capacity is skipped.
void VeParticleSystemQuad::writeParticleQuad(veParticle* p, const VePoint& newPosition)
{
    _veV3F_C4B_T2F_Quad* quad = nullptr;
    if (m_pBatchNode) {
        VeTextureAtlas* atlas = m_pBatchNode->getTextureAtlas();
        const unsigned int index = m_uAtlasIndex + p->atlasIndex;
        if (index >= atlas->getCapacity()) return;
        quad = atlas->getQuads() + index;
    } else {
        if (!m_pAtlas || m_uParticleIdx >= m_pAtlas->getCapacity()) return;
        quad = m_pAtlas->getQuads() + m_uParticleIdx;
    }

    _veColor4B colour;
    // With opacity-modifying RGB the colour is premultiplied: r = 1 and a = 0.5 give r = 127.
    if (m_bOpacityModifyRGB)
        colour = {toByte(p->color.r * p->color.a), toByte(p->color.g * p->color.a), toByte(p->color.b * p->color.a),
                  toByte(p->color.a)};
    else
        colour = {toByte(p->color.r), toByte(p->color.g), toByte(p->color.b), toByte(p->color.a)};
    quad->bl.colors = quad->br.colors = quad->tl.colors = quad->tr.colors = colour;

    const float h = p->size / 2;
    const float x = newPosition.x;
    const float y = newPosition.y;
    // Converts degrees to radians. Taking sin(-r) turns the square clockwise: at 90°, the corner
    // (h, h) lands at (x + h, y - h).
    if (p->rotation != 0.0f) {
        const float r = p->rotation * 0.017453292f;
        const float c = std::cos(r);
        const float n = std::sin(-r);
        auto place = [&](_veV3F_C4B_T2F& v, float cx, float cy) {
            v.vertices.x = x + cx * c - cy * n;
            v.vertices.y = y + cx * n + cy * c;
        };
        place(quad->bl, -h, -h);
        place(quad->br, h, -h);
        place(quad->tr, h, h);
        place(quad->tl, -h, h);
    } else {
        quad->bl.vertices.x = x - h;
        quad->bl.vertices.y = y - h;
        quad->br.vertices.x = x + h;
        quad->br.vertices.y = y - h;
        quad->tl.vertices.x = x - h;
        quad->tl.vertices.y = y + h;
        quad->tr.vertices.x = x + h;
        quad->tr.vertices.y = y + h;
    }
}

// Nothing to do here. The quads already sit in the atlas, and drawNumberOfQuads sends them.
void VeParticleSystemQuad::postUpdate()
{
    // The atlas sends the written quads at the next draw.
}

void VeParticleSystemQuad::draw()
{
    // A running simulation: while it has particles, or will emit some, every frame is drawn.
    // One with neither shows nothing, and nothing changes until it is reset.
    if (m_uParticleCount > 0 || (m_bIsActive && m_fEmissionRate != 0.0f)) veSceneChanged();
    // A batched system has no atlas of its own, so it returns here. Otherwise it draws the first
    // m_uParticleIdx quads.
    if (!m_pTexture || !m_pAtlas) return;
    veGLEnableServerState(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setBuiltinUniforms();
    veGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    m_pAtlas->drawNumberOfQuads(m_uParticleIdx);
}

void VeParticleSystemQuad::setTotalParticles(unsigned int total)
{
    // Only growing reallocates; a smaller total keeps the larger buffers and just lowers the
    // limit.
    if (total > m_uAllocatedParticles) {
        if (!allocateParticles(total)) return;
        // If the atlas cannot grow, the particle array is put back to its old size so the two
        // capacities still match.
        if (m_pAtlas && !m_pAtlas->resizeCapacity(total)) {
            allocateParticles(m_uAllocatedParticles);
            return;
        }
        // Every quad is cleared and the particle count dropped to 0, because the old quads no
        // longer match any particle.
        if (m_pAtlas) std::fill_n(m_pAtlas->getQuads(), total, _veV3F_C4B_T2F_Quad{});
        m_uParticleCount = 0;
        m_uAllocatedParticles = m_uTotalParticles = total;
        // In a batch, each particle's slot is its own index from the system's base index on.
        if (m_pBatchNode)
            for (unsigned int i = 0; i < total; ++i) m_particles[i].atlasIndex = i;
        // Cleared quads would show texel (0, 0): the texture rectangle goes back on.
        if (m_pTexture) setTexCoordsFromRect(m_tTextureRect);
    } else {
        m_uTotalParticles = total;
    }
    // Runs after either branch, so even shrinking restarts the emission.
    resetSystem();
}

void VeParticleSystemQuad::setBatchNode(ParticleQuadBatch* batchNode)
{
    // Setting the same batch again does nothing, so its quads are not copied a second time.
    if (m_pBatchNode == batchNode) return;
    ParticleQuadBatch* oldBatch = m_pBatchNode;
    VeParticleSystem::setBatchNode(batchNode);
    // On leaving a batch, the system builds its own atlas again and takes over the texture the old
    // batch drew with.
    if (!batchNode) {
        VeTexture2D* texture = oldBatch ? oldBatch->getTexture() : nullptr;
        allocateBuffers();
        setTexture(texture);
    } else if (!oldBatch) {
        VeTextureAtlas* atlas = batchNode->getTextureAtlas();
        if (m_pAtlas && m_uAtlasIndex < atlas->getCapacity()) {
            const unsigned int count = std::min(m_uTotalParticles, atlas->getCapacity() - m_uAtlasIndex);
            std::copy_n(m_pAtlas->getQuads(), std::min(count, m_pAtlas->getCapacity()), atlas->getQuads() + m_uAtlasIndex);
        }
        VE_SAFE_RELEASE_NULL(m_pAtlas);
    }
}

}  // namespace ve
