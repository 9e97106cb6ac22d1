/*
 * Keeps up to capacity textured quads in CPU memory (owned storage or an array handed in through
 * setQuads), mirrors them into a vertex buffer sized for the full capacity, and pairs that with a
 * fixed index buffer. Edits mark the atlas dirty and, once it has been drawn, tell the scene it
 * changed; drawNumberOfQuads then sends only the quads in use before drawing. Draws go out in runs
 * of kQuadsPerDraw quads, with attribute pointers shifted for each later run. With the
 * vertex-array-object extension the attribute and index bindings are recorded once in a VAO;
 * otherwise they are set at every draw. initWithTexture must run before any edit or draw, since it
 * sizes the storage and makes the buffers.
 */
#include "engine/render/VeTextureAtlas.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/render/VeGLExtensions.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeRenderSupport.h"
#include "engine/render/VeTexture2D.h"
#include "platform/base/VeAssert.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace ve {

namespace {
// Vertices are interleaved, so every attribute steps over a whole vertex to reach the next one.
constexpr GLsizei kStride = sizeof(_veV3F_C4B_T2F);
}

VeTextureAtlas::~VeTextureAtlas()
{
    releaseBuffers();
    VE_SAFE_RELEASE(m_pTexture);
}

void VeTextureAtlas::releaseBuffers()
{
    if (m_pBuffersVBO[0] || m_pBuffersVBO[1]) glDeleteBuffers(2, m_pBuffersVBO);
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
    const VeGLExtensions& ext = veGLExtensions();
    // The VAO name exists only when the extension made it; binding 0 afterwards leaves no deleted
    // name bound.
    if (m_uVAOname && ext.vertexArrayObject) {
        ext.deleteVertexArrays(1, &m_uVAOname);
        veGLBindVAO(0);
    }
    m_uVAOname = 0;
}

VeTextureAtlas* VeTextureAtlas::create(VeTexture2D* texture, unsigned int capacity)
{
    auto* atlas = new VeTextureAtlas();
    if (atlas->initWithTexture(texture, capacity)) {
        atlas->autorelease();
        return atlas;
    }
    atlas->release();
    return nullptr;
}

bool VeTextureAtlas::initWithTexture(VeTexture2D* texture, unsigned int capacity)
{
    m_uTotalQuads = 0;
    m_uCapacity = capacity;
    // Retaining before releasing keeps the texture alive when the same one is passed again.
    VE_SAFE_RETAIN(texture);
    VE_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;

    m_quadStorage.assign(capacity, _veV3F_C4B_T2F_Quad{});
    // setupBuffers sends all capacity quads, so the upload count starts at full capacity.
    m_uUploadedQuads = capacity;
    m_pQuads = m_quadStorage.data();
    // Indices are built first because setupBuffers uploads them.
    setupIndices();
    setupBuffers();
    m_bDirty = true;
    markPictureChanged();
    return true;
}

void VeTextureAtlas::setTexture(VeTexture2D* texture)
{
    VE_SAFE_RETAIN(texture);
    VE_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    markPictureChanged();
}

_veV3F_C4B_T2F_Quad* VeTextureAtlas::getQuads()
{
    m_bDirty = true;
    markPictureChanged();
    return m_pQuads;
}

// The array is used in place, neither copied nor marked dirty; uploads read up to capacity quads
// from it, and resizeCapacity copies it into owned storage.
void VeTextureAtlas::setQuads(_veV3F_C4B_T2F_Quad* quads)
{
    m_pQuads = quads;
}

void VeTextureAtlas::setupIndices()
{
    // Quads past the first 16384 are drawn with shifted attribute pointers, so their indices
    // repeat the pattern of the first run.
    m_pIndices.resize(static_cast<size_t>(m_uCapacity) * 6);
    for (unsigned int i = 0; i < m_uCapacity; ++i) {
        // Each quad's four vertices make triangles (0,1,2) and (3,2,1). Example: quad 16385 gives
        // base (16385 % 16384) * 4 = 4; the largest base, 16383 * 4 = 65532, plus 3 still fits 16
        // bits.
        const auto base = static_cast<GLushort>((i % kQuadsPerDraw) * 4);
        GLushort* index = &m_pIndices[static_cast<size_t>(i) * 6];
        index[0] = base;
        index[1] = static_cast<GLushort>(base + 1);
        index[2] = static_cast<GLushort>(base + 2);
        index[3] = static_cast<GLushort>(base + 3);
        index[4] = static_cast<GLushort>(base + 2);
        index[5] = static_cast<GLushort>(base + 1);
    }
}

void VeTextureAtlas::pointAttributes(unsigned int firstQuad)
{
    // Offsets are byte positions in the bound array buffer: firstQuad 16384 starts every attribute
    // 16384 quads further in, so indices counting from 0 reach those quads.
    const size_t base = static_cast<size_t>(firstQuad) * sizeof(_veV3F_C4B_T2F_Quad);
    glVertexAttribPointer(kVeVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(base + offsetof(_veV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kVeVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          reinterpret_cast<const void*>(base + offsetof(_veV3F_C4B_T2F, colors)));
    glVertexAttribPointer(kVeVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(base + offsetof(_veV3F_C4B_T2F, texCoords)));
}

void VeTextureAtlas::setupBuffers()
{
    // Releasing first lets initWithTexture run again without leaving the old buffers behind.
    releaseBuffers();
    const VeGLExtensions& ext = veGLExtensions();
    if (ext.vertexArrayObject) {
        ext.genVertexArrays(1, &m_uVAOname);
        veGLBindVAO(m_uVAOname);
    }
    glGenBuffers(2, m_pBuffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(_veV3F_C4B_T2F_Quad) * m_uCapacity),
                 m_pQuads, GL_DYNAMIC_DRAW);
    if (ext.vertexArrayObject) {
        glEnableVertexAttribArray(kVeVertexAttrib_Position);
        glEnableVertexAttribArray(kVeVertexAttrib_Color);
        glEnableVertexAttribArray(kVeVertexAttrib_TexCoords);
        // Recorded in the VAO while it is bound; without the extension drawNumberOfQuads points
        // them at every draw.
        pointAttributes(0);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_pIndices.size() * sizeof(GLushort)),
                 m_pIndices.data(), GL_STATIC_DRAW);
    // The VAO is unbound before the element buffer so that unbinding it does not clear the VAO's
    // recorded index buffer.
    if (ext.vertexArrayObject) veGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void VeTextureAtlas::uploadBuffers()
{
    // With the VAO unbound, rebinding the element buffer here cannot change what the VAO recorded.
    // The buffers keep their names, so the VAO's pointers still reach the reallocated storage.
    if (veGLExtensions().vertexArrayObject) veGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(_veV3F_C4B_T2F_Quad) * m_uCapacity),
                 m_pQuads, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_pIndices.size() * sizeof(GLushort)),
                 m_pIndices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void VeTextureAtlas::updateQuad(const _veV3F_C4B_T2F_Quad* quad, unsigned int index)
{
    VE_ASSERT(index < m_uCapacity, "quad index beyond the atlas capacity");
    // Total grows to cover the index: total 3 and index 7 give 8, and quads 3 to 6 keep whatever
    // storage holds.
    m_uTotalQuads = std::max(index + 1, m_uTotalQuads);
    m_pQuads[index] = *quad;
    m_bDirty = true;
    markPictureChanged();
}

void VeTextureAtlas::fillQuad(const _veV3F_C4B_T2F_Quad* quad, unsigned int index)
{
    VE_ASSERT(index < m_uCapacity, "quad index beyond the atlas capacity");
    m_uTotalQuads = std::max(index + 1, m_uTotalQuads);
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void VeTextureAtlas::insertQuad(const _veV3F_C4B_T2F_Quad* quad, unsigned int index)
{
    VE_ASSERT(index < m_uCapacity && m_uTotalQuads < m_uCapacity, "no room for another quad");
    const unsigned int oldTotal = m_uTotalQuads++;
    // Shifts the quads from index up one slot: total 5, inserting at 2 moves quads 2..4 to 3..5.
    if (index < oldTotal)
        std::memmove(&m_pQuads[index + 1], &m_pQuads[index], sizeof(m_pQuads[0]) * (oldTotal - index));
    m_pQuads[index] = *quad;
    m_bDirty = true;
    markPictureChanged();
}

void VeTextureAtlas::removeQuadAtIndex(unsigned int index)
{
    VE_ASSERT(index < m_uTotalQuads, "removing a quad that is not in use");
    // Example: total 5, removing quad 1 moves the 3 quads after it down one slot.
    const unsigned int remaining = m_uTotalQuads - index - 1;
    if (remaining) std::memmove(&m_pQuads[index], &m_pQuads[index + 1], sizeof(m_pQuads[0]) * remaining);
    --m_uTotalQuads;
    m_bDirty = true;
    markPictureChanged();
}

void VeTextureAtlas::increaseTotalQuadsWith(unsigned int amount)
{
    // Not marked dirty: a later draw of more quads than were last sent sends them anyway.
    m_uTotalQuads = std::min(m_uTotalQuads + amount, m_uCapacity);
    markPictureChanged();
}

bool VeTextureAtlas::resizeCapacity(unsigned int newCapacity)
{
    if (newCapacity == m_uCapacity) return true;
    m_uTotalQuads = std::min(m_uTotalQuads, newCapacity);
    const bool ownStorage = m_pQuads == m_quadStorage.data();
    if (!ownStorage) {
        // Quads handed in through setQuads are copied into storage of our own first.
        std::vector<_veV3F_C4B_T2F_Quad> copy(m_pQuads, m_pQuads + std::min(m_uCapacity, newCapacity));
        m_quadStorage.swap(copy);
    }
    // Growing zero-fills the new quads; shrinking drops the ones past the new capacity.
    m_quadStorage.resize(newCapacity, _veV3F_C4B_T2F_Quad{});
    m_pQuads = m_quadStorage.data();
    m_uCapacity = newCapacity;
    // Indices are rebuilt before uploadBuffers sends them, and the buffers are reallocated at the
    // new size, so the whole capacity counts as uploaded.
    setupIndices();
    uploadBuffers();
    m_uUploadedQuads = newCapacity;
    m_bDirty = true;
    markPictureChanged();
    return true;
}

void VeTextureAtlas::drawQuads()
{
    drawNumberOfQuads(m_uTotalQuads);
}

void VeTextureAtlas::drawNumberOfQuads(unsigned int n)
{
    // Set even when nothing is drawn, so later edits report a picture change.
    m_bEverDrawn = true;
    n = std::min(n, m_uCapacity);
    if (n == 0) return;
    veGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);
    const VeGLExtensions& ext = veGLExtensions();

    // A longer run than the last upload sent needs its quads sent too.
    if (m_bDirty || n > m_uUploadedQuads) {
        // Example: with 10 quads sent and the atlas clean, a draw of 12 sends all 12.
        const auto bytes = static_cast<GLsizeiptr>(sizeof(_veV3F_C4B_T2F_Quad) * n);
        if (ext.vertexArrayObject) veGLBindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        // Only the quads in use, into the storage made at full capacity: giving the buffer new
        // storage every frame (or mapping it) makes the driver allocate and clear all of it.
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_pQuads);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        m_uUploadedBytes += static_cast<unsigned long>(bytes);
        m_uUploadedQuads = n;
        m_bDirty = false;
    }

    if (ext.vertexArrayObject) {
        veGLBindVAO(m_uVAOname);
    } else {
        veGLEnableVertexAttribs(kVeVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    }
    // pointAttributes takes its offsets relative to this bound buffer.
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    unsigned int drawCalls = 0;
    // Example: n = 40000 draws 16384 quads from 0, 16384 from 16384, then 7232 from 32768: three
    // calls. Each call reads from the head of the index buffer, whose pattern repeats.
    for (unsigned int first = 0; first < n; first += kQuadsPerDraw) {
        const unsigned int count = std::min(kQuadsPerDraw, n - first);
        // Without a VAO even the first run needs its pointers set; with one, the first run uses
        // those recorded at setup.
        if (first > 0 || !ext.vertexArrayObject) pointAttributes(first);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls;
    }
    // The vertex array object keeps the pointers of the first run for the next draw.
    if (drawCalls > 1 && ext.vertexArrayObject) pointAttributes(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // With a VAO the element buffer belongs to its state and stays bound there.
    if (!ext.vertexArrayObject) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    veAddDrawCalls(drawCalls);
}

} // namespace ve
