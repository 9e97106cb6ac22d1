/*
 * Builds convex polygons into a CPU-side array of 20-byte vertices and draws the whole array as
 * triangles in one call. drawPolygon appends vertices through ensureCapacity and push and sets
 * m_bDirty. draw sends the array to the GL buffer through upload only when that flag is set, then
 * either binds the vertex array object made in init or sets the attribute pointers again. clear
 * only resets the count, so the capacity and the GL buffer stay. init must run first, since it
 * creates the buffer and sizes the array.
 */
#include "engine/effects/VeDrawNode.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/render/VeGLExtensions.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeRenderSupport.h"
#include "engine/render/VeShaderCache.h"

#include <algorithm>
#include <cstddef>

namespace ve {
namespace {

// Truncates rather than rounds: a channel of 0.5 gives 127 (127.5 cut down), and 1.0 gives 255.
_veColor4B toBytes(const _veColor4F& c)
{
    return {static_cast<GLubyte>(c.r * 255), static_cast<GLubyte>(c.g * 255), static_cast<GLubyte>(c.b * 255),
            static_cast<GLubyte>(c.a * 255)};
}

VePoint perpendicular(const VePoint& v) { return VePoint(-v.y, v.x); }

float dot(const VePoint& a, const VePoint& b) { return a.x * b.x + a.y * b.y; }

}  // namespace

// Returns an autoreleased node, or deletes it and returns null when init fails.
VeDrawNode* VeDrawNode::create()
{
    auto* node = new VeDrawNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

VeDrawNode::~VeDrawNode()
{
    if (m_uVbo) glDeleteBuffers(1, &m_uVbo);
    const VeGLExtensions& ext = veGLExtensions();
    if (m_uVao && ext.vertexArrayObject) ext.deleteVertexArrays(1, &m_uVao);
    veGLBindVAO(0);
}

bool VeDrawNode::init()
{
    m_sBlendFunc = kVeBlendFuncPremultiplied;
    setShaderProgram(VeShaderCache::instance()->getProgram(kVeShader_PositionLengthTexureColor));
    // Sizes the CPU array before the GL buffer exists, so the first glBufferData below allocates
    // 512 vertices, which is 10240 bytes.
    ensureCapacity(kInitialCapacity);

    const VeGLExtensions& ext = veGLExtensions();
    if (ext.vertexArrayObject) {
        ext.genVertexArrays(1, &m_uVao);
        veGLBindVAO(m_uVao);
    }
    glGenBuffers(1, &m_uVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(_veV2F_C4B_T2F) * m_nBufferCapacity),
                 m_buffer.data(), GL_STREAM_DRAW);
    // With a vertex array object, the attribute layout is recorded once here while the buffer is
    // bound; without one, draw must point the attributes on every call.
    if (m_uVao) {
        glEnableVertexAttribArray(kVeVertexAttrib_Position);
        glEnableVertexAttribArray(kVeVertexAttrib_Color);
        glEnableVertexAttribArray(kVeVertexAttrib_TexCoords);
        pointAttributes();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (m_uVao) veGLBindVAO(0);
    m_bDirty = true;
    markPictureChanged();
    return true;
}

void VeDrawNode::pointAttributes()
{
    constexpr GLsizei kStride = sizeof(_veV2F_C4B_T2F);
    glVertexAttribPointer(kVeVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(_veV2F_C4B_T2F, x)));
    glVertexAttribPointer(kVeVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          reinterpret_cast<const void*>(offsetof(_veV2F_C4B_T2F, colors)));
    glVertexAttribPointer(kVeVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(_veV2F_C4B_T2F, texCoords)));
}

void VeDrawNode::ensureCapacity(unsigned int count)
{
    // Growing by the larger of the capacity and the request always fits the request, because
    // m_nBufferCount never exceeds capacity: from 512 with 500 used, a request of 600 grows it to
    // 1112, which holds 1100.
    if (m_nBufferCount + count <= m_nBufferCapacity) return;
    m_nBufferCapacity += std::max(m_nBufferCapacity, count);
    m_buffer.resize(m_nBufferCapacity);
}

void VeDrawNode::push(const VePoint& p, const _veColor4B& colour, const VePoint& tex)
{
    m_buffer[m_nBufferCount++] = {p.x, p.y, colour, {tex.x, tex.y}};
}

void VeDrawNode::drawPolygon(const VePoint* verts, unsigned int count, const _veColor4F& fillColour,
                             float borderWidth, const _veColor4F& borderColour)
{
    // Fewer than two points make neither a fill nor an edge.
    if (verts == nullptr || count < 2) return;
    std::vector<VePoint> offsets(count);
    std::vector<VePoint> normals(count);
    // n1 and n2 are unit normals of the incoming and outgoing edges. The offset (n1+n2)/(1+n1·n2)
    // has unit length along each normal. For the square (0,0),(1,0),(1,1),(0,1), vertex (1,0) has
    // n1=(0,1) and n2=(-1,0), dot 0, so its offset is (-1,1). Which side the normals face follows
    // the winding.
    for (unsigned int i = 0; i < count; ++i) {
        const VePoint v0 = verts[(i + count - 1) % count];
        const VePoint v1 = verts[i];
        const VePoint v2 = verts[(i + 1) % count];
        const VePoint n1 = perpendicular(v1 - v0).normalize();
        const VePoint n2 = perpendicular(v2 - v1).normalize();
        const double factor = 1.0 / (static_cast<double>(dot(n1, n2)) + 1.0);
        offsets[i] = (n1 + n2) * static_cast<float>(factor);
        normals[i] = n2;
    }
    // Without a visible border, the fill is pulled in by half an offset and a half-unit band in
    // the fill colour covers the edge; with a border, the fill keeps the exact vertices.
    const bool outline = borderWidth > 0.0f && borderColour.a > 0.0f;
    const float inset = outline ? 0.0f : 0.5f;

    // A polygon needs 3(count-2) fill vertices plus 6 per edge, 9count-6 in all, so a triangle
    // takes 21.
    ensureCapacity(3 * (3 * count - 2));
    const _veColor4B fill = toBytes(fillColour);
    const VePoint zero(0.0f, 0.0f);
    for (unsigned int i = 0; i + 2 < count; ++i) {
        push(verts[0] - offsets[0] * inset, fill, zero);
        push(verts[i + 1] - offsets[i + 1] * inset, fill, zero);
        push(verts[i + 2] - offsets[i + 2] * inset, fill, zero);
    }
    const float w = outline ? borderWidth : 0.5f;
    const _veColor4B edge = outline ? toBytes(borderColour) : fill;
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int j = (i + 1) % count;
        const VePoint n = normals[i];
        // When outlined, inner vertices carry -n and outer ones carry n, so the interpolated
        // coordinate runs across the band; an unbordered band leaves the inner side at zero.
        const VePoint innerTex = outline ? -n : zero;
        const VePoint inner0 = verts[i] - offsets[i] * w;
        const VePoint inner1 = verts[j] - offsets[j] * w;
        const VePoint outer0 = verts[i] + offsets[i] * w;
        const VePoint outer1 = verts[j] + offsets[j] * w;
        // Each edge is two triangles: inner0-inner1-outer1 and inner0-outer0-outer1.
        push(inner0, edge, innerTex);
        push(inner1, edge, innerTex);
        push(outer1, edge, n);
        push(inner0, edge, innerTex);
        push(outer0, edge, n);
        push(outer1, edge, n);
    }
    m_bDirty = true;
    markPictureChanged();
}

void VeDrawNode::clear()
{
    m_nBufferCount = 0;
    m_bDirty = true;
    markPictureChanged();
}

void VeDrawNode::upload()
{
    // Sends the full capacity, not just m_nBufferCount vertices, so the GL buffer grows with the
    // array; each call adds capacity times 20 bytes to the counter.
    glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(_veV2F_C4B_T2F) * m_nBufferCapacity),
                 m_buffer.data(), GL_STREAM_DRAW);
    m_uUploadedBytes += sizeof(_veV2F_C4B_T2F) * m_nBufferCapacity;
    m_bDirty = false;
}

void VeDrawNode::draw()
{
    veGLEnableServerState(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setBuiltinUniforms();
    veGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    // upload binds the array buffer itself, and the vertex array object already holds the
    // attribute pointers.
    if (m_uVao) {
        if (m_bDirty) upload();
        veGLBindVAO(m_uVao);
    } else {
        veGLEnableVertexAttribs(kVeVertexAttribFlag_PosColorTex);
        // pointAttributes reads from whichever array buffer is bound, so the buffer must be bound
        // first, either by upload or here.
        if (m_bDirty)
            upload();
        else
            glBindBuffer(GL_ARRAY_BUFFER, m_uVbo);
        pointAttributes();
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_nBufferCount));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    veAddDrawCalls(1);
}

}  // namespace ve
