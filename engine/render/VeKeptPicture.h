#pragma once
// A node whose children are drawn once into a picture kept in a texture and, while nothing they
// draw has changed, shown from it: one textured quad over the shown rectangle instead of a draw
// per child. The software renderer (llvmpipe) copies its fragment state into its frame's memory
// for every draw that changes the texture or the uniforms, a 64 KiB block a draw, and frees the
// blocks once the frame is rasterised: a panel of many labels drawn each frame had it allocate
// and free megabytes every frame, which the C library could hand back to the system and fault
// in again the next. Only what lies inside the shown rectangle is shown.
//
// The picture is taken again when anything its children draw changed (what each sprite draws,
// where, how it blends, the frame buffer's viewport and the matrices the node is drawn under);
// a subtree holding any node that draws by other means than a sprite's quad (or a sprite that
// does not blend premultiplied) is drawn directly, as a plain node draws it.

#include "engine/core/VeGeometry.h"
#include "engine/core/VeNode.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

namespace ve {

class VeTexture2D;

class VeKeptPicture : public VeNode {
public:
    static VeKeptPicture* create();
    ~VeKeptPicture() override;

    // The part of the node's space the picture shows.
    void setShownRect(const VeRect& rect);

    void visit() override;

    // How many times the picture was taken, for tests.
    unsigned int getPicturesTaken() const { return m_uTaken; }

protected:
    // Children drawn from the picture are in the frame as this node is.
    bool visitsChildren() const override { return false; }

private:
    // What the children draw under the current matrices, into m_next; false when some of it
    // cannot be drawn from a picture.
    bool describe();
    bool describeChildren(VeNode* node);
    void addFloats(const float* values, std::size_t count);
    // Draws the children into the texture; false when no frame buffer could be had.
    bool takePicture();
    void showPicture();
    void releaseGL();
    void keepTextures();
    void releaseTextures();

    VeRect m_shownRect;
    std::vector<std::uint32_t> m_kept;
    std::vector<std::uint32_t> m_next;
    // The textures the kept picture was drawn from, held so that none of them is freed and its
    // name or address given to another while the picture stands.
    std::vector<VeTexture2D*> m_keptTextures;
    std::vector<VeTexture2D*> m_nextTextures;
    bool m_bKept = false;
    GLuint m_fbo = 0;
    GLuint m_texture = 0;
    GLint m_viewport[4] = {0, 0, 0, 0};
    // The picture's origin and size in frame buffer pixels.
    GLint m_origin[2] = {0, 0};
    GLsizei m_size[2] = {0, 0};
    GLsizei m_textureSize[2] = {0, 0};
    GLfloat m_texCoords[8] = {};
    unsigned int m_uTaken = 0;
};

} // namespace ve
