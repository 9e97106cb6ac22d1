#pragma once
// A node that collects filled convex polygons, optionally bordered, as triangles in one vertex
// buffer and draws them all with one call. Edges get a half-unit band whose texture
// coordinates carry the edge normal, which the shader uses to smooth them.

#include "engine/core/VeNode.h"
#include "engine/render/VeTypes.h"

#include <vector>

namespace ve {

// One vertex of 20 bytes: position, colour, texture coordinates (the edge normal here).
struct _veV2F_C4B_T2F {
    GLfloat x, y;
    _veColor4B colors;
    _veTex2F texCoords;
};
static_assert(sizeof(_veV2F_C4B_T2F) == 20, "vertex layout is shared with GL");

class VeDrawNode : public VeNode {
public:
    static constexpr unsigned int kInitialCapacity = 512;

    VeDrawNode() = default;
    ~VeDrawNode() override;
    static VeDrawNode* create();
    bool init() override;

    // At least two vertices; the fill is a fan from the first vertex, so it must be convex.
    void drawPolygon(const VePoint* vertices, unsigned int count, const _veColor4F& fillColour,
                     float borderWidth, const _veColor4F& borderColour);
    void clear();
    void draw() override;

    unsigned int getBufferCount() const { return m_nBufferCount; }
    unsigned int getBufferCapacity() const { return m_nBufferCapacity; }
    const _veV2F_C4B_T2F* getBuffer() const { return m_buffer.data(); }
    // Bytes sent to GL so far (the buffer goes again only after a change).
    unsigned long getUploadedBytes() const { return m_uUploadedBytes; }

private:
    void ensureCapacity(unsigned int count);
    void upload();
    void pointAttributes();
    void push(const VePoint& p, const _veColor4B& colour, const VePoint& tex);

    GLuint m_uVao = 0;
    GLuint m_uVbo = 0;
    unsigned int m_nBufferCapacity = 0;
    unsigned int m_nBufferCount = 0;
    std::vector<_veV2F_C4B_T2F> m_buffer;
    _veBlendFunc m_sBlendFunc = kVeBlendFuncPremultiplied;
    bool m_bDirty = false;
    unsigned long m_uUploadedBytes = 0;
};

}  // namespace ve
