#pragma once
// Renders into a texture: while active, drawing goes to a frame buffer whose colour
// attachment is the grid's texture, cleared to transparent black first.

#include "engine/core/VeObject.h"

#include <GLES2/gl2.h>

namespace ve {

class VeTexture2D;

class VeGrabber : public VeObject {
public:
    VeGrabber();
    ~VeGrabber() override;
    // Attaches the texture as the frame buffer's colour; false when GL finds it incomplete.
    bool grab(VeTexture2D* texture);
    // Attaches texture `name` as frame buffer `fbo`'s colour, leaving the bound frame buffer as
    // it was: GL's status for it (GL_FRAMEBUFFER_COMPLETE when it can be drawn into).
    static GLenum attach(GLuint fbo, GLuint name);
    void beforeRender(VeTexture2D* texture);
    void afterRender(VeTexture2D* texture);

private:
    GLuint m_fbo = 0;
    GLint m_oldFBO = 0;
    GLfloat m_oldClearColor[4] = {0, 0, 0, 0};
};

}  // namespace ve
