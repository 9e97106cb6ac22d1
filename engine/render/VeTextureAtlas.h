#pragma once
// An array of textured quads sharing one texture, mirrored into GL buffers and drawn with one
// indexed draw call per 16384 quads (the reach of 16-bit indices).

#include "engine/core/VeObject.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/render/VeTypes.h"

#include <GLES2/gl2.h>

#include <vector>

namespace ve {

class VeTexture2D;

class VeTextureAtlas : public VeObject {
public:
    // Quads one draw call can address with 16-bit indices.
    static constexpr unsigned int kQuadsPerDraw = 16384;

    VeTextureAtlas() = default;
    ~VeTextureAtlas() override;

    static VeTextureAtlas* create(VeTexture2D* texture, unsigned int capacity);
    bool initWithTexture(VeTexture2D* texture, unsigned int capacity);

    virtual unsigned int getTotalQuads() { return m_uTotalQuads; }
    virtual unsigned int getCapacity() { return m_uCapacity; }
    virtual VeTexture2D* getTexture() { return m_pTexture; }
    virtual void setTexture(VeTexture2D* texture);
    // Marks the atlas dirty: the caller is about to write into the quads.
    virtual _veV3F_C4B_T2F_Quad* getQuads();
    virtual void setQuads(_veV3F_C4B_T2F_Quad* quads);

    // Indices must stay below the capacity (insertQuad: total quads below it; removeQuadAtIndex:
    // below total quads). Out-of-range indices are programmer errors.
    void updateQuad(const _veV3F_C4B_T2F_Quad* quad, unsigned int index);
    // Writes a quad as part of drawing it (a node that fills its atlas again at every draw, as an
    // armature's skins do): no change by itself; the node tells when what it drew changed.
    void fillQuad(const _veV3F_C4B_T2F_Quad* quad, unsigned int index);
    void insertQuad(const _veV3F_C4B_T2F_Quad* quad, unsigned int index);
    void removeQuadAtIndex(unsigned int index);
    void removeAllQuads() { m_uTotalQuads = 0; }
    bool resizeCapacity(unsigned int newCapacity);
    void increaseTotalQuadsWith(unsigned int amount);

    void drawQuads();
    void drawNumberOfQuads(unsigned int n);

    // The quad at `index` for writing in place (index below total quads); call markDirty()
    // after writing so the next draw sends it.
    bool holdsQuad(unsigned int index) const { return index < m_uTotalQuads; }
    _veV3F_C4B_T2F_Quad& quadAt(unsigned int index) { return m_pQuads[index]; }
    void markDirty()
    {
        m_bDirty = true;
        markPictureChanged();
    }

    bool isDirty() const { return m_bDirty; }
    // A change to the quads or texture: the picture changes when the atlas has been drawn.
    void markPictureChanged() const
    {
        if (m_bEverDrawn) veSceneChanged();
    }
    // Bytes of vertex data sent to GL so far; lets tests see that clean atlases send nothing.
    unsigned long getUploadedBytes() const { return m_uUploadedBytes; }

private:
    void setupIndices();
    void setupBuffers();
    void uploadBuffers();
    void pointAttributes(unsigned int firstQuad);
    void releaseBuffers();

    std::vector<GLushort> m_pIndices;
    GLuint m_uVAOname = 0;
    GLuint m_pBuffersVBO[2] = {0, 0};
    bool m_bDirty = false;
    // Set once the atlas is first drawn: until then its quads are on no picture, and changing
    // them changes nothing on screen (a node showing it enters the scene first, which counts).
    bool m_bEverDrawn = false;
    unsigned int m_uTotalQuads = 0;
    unsigned int m_uCapacity = 0;
    VeTexture2D* m_pTexture = nullptr;
    std::vector<_veV3F_C4B_T2F_Quad> m_quadStorage;
    _veV3F_C4B_T2F_Quad* m_pQuads = nullptr;
    unsigned long m_uUploadedBytes = 0;
    unsigned int m_uUploadedQuads = 0;
};

} // namespace ve
