/*
 * Brackets a node's drawing in a fixed order. beforeDraw saves the director's projection and sets
 * a pixel projection before the grabber redirects drawing. afterDraw undoes them in reverse order,
 * then binds the texture and calls blit.
 */
#include "engine/render/VeGridBase.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/core/VeDirector.h"
#include "engine/core/VeNode.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeGrabber.h"
#include "engine/render/VeTexture2D.h"

#include <GLES2/gl2.h>

namespace ve {

VeGridBase::~VeGridBase()
{
    VE_SAFE_RELEASE(m_pTexture);
    VE_SAFE_RELEASE(m_pGrabber);
}

void VeGridBase::set2DProjection()
{
    // For example, a 960x640 pixel window gives a 960x640 viewport and an orthographic projection
    // over 0..960 and 0..640, so one unit is one pixel.
    const VeSize size = VeDirector::sharedDirector()->getWinSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1, 1);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    veNotifyProjectionChanged(kVeDirectorProjection2D);
}

void VeGridBase::beforeDraw()
{
    veSceneChanged();  // grid vertices change under grid actions without telling: drawn each frame
    m_directorProjection = VeDirector::sharedDirector()->getProjection();
    set2DProjection();
    if (m_pGrabber) m_pGrabber->beforeRender(m_pTexture);
}

void VeGridBase::afterDraw(VeNode* pTarget)
{
    if (m_pGrabber) m_pGrabber->afterRender(m_pTexture);
    VeDirector::sharedDirector()->setProjection(static_cast<VeDirectorProjection>(m_directorProjection));
    VeCamera* camera = pTarget->getCamera();
    // Moving to the target's anchor point, applying the camera and moving back makes the camera
    // turn about the anchor rather than the node's origin.
    if (camera->isDirty()) {
        const VePoint& offset = pTarget->getAnchorPointInPoints();
        kmGLTranslatef(offset.x, offset.y, 0);
        camera->applyViewMatrix();
        kmGLTranslatef(-offset.x, -offset.y, 0);
    }
    veGLBindTexture2D(m_pTexture ? m_pTexture->getName() : 0);
    blit();
}

} // namespace ve
