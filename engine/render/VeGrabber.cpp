/*
 * Owns one frame buffer object, created with the grabber and deleted with it, for drawing into a
 * texture. grab attaches the texture through attach. beforeRender saves the current frame buffer
 * binding and clear colour in members, then redirects and clears. afterRender restores both, so
 * each beforeRender must be followed by its afterRender before the same grabber starts again.
 */
#include "engine/render/VeGrabber.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/render/VeTexture2D.h"

#include <cstdio>

namespace ve {

VeGrabber::VeGrabber() { glGenFramebuffers(1, &m_fbo); }

VeGrabber::~VeGrabber()
{
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
}

GLenum VeGrabber::attach(GLuint fbo, GLuint name)
{
    GLint old = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(old));
    return status;
}

bool VeGrabber::grab(VeTexture2D* texture)
{
    // A null texture attaches name 0, which leaves no colour attachment. GL then reports the frame
    // buffer incomplete, and this returns false.
    const GLenum status = attach(m_fbo, texture ? texture->getName() : 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "grabber: frame buffer incomplete (0x%x)\n", status);
        return false;
    }
    return true;
}

void VeGrabber::beforeRender(VeTexture2D* texture)
{
    veSceneChanged();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_oldClearColor);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void VeGrabber::afterRender(VeTexture2D* texture)
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    glClearColor(m_oldClearColor[0], m_oldClearColor[1], m_oldClearColor[2], m_oldClearColor[3]);
}

}  // namespace ve
