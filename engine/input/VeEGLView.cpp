/*
 * Wraps an owned platform GL surface as the engine's view. The constructor sizes the frame from
 * the surface and routes its keyboard notices to the IME dispatcher. If the surface's context can
 * be made current, it also installs a GL proc loader that looks names up through the surface. The
 * other overrides forward to the surface and do nothing when it is null.
 */
#include "engine/input/VeEGLView.h"

#include "engine/input/VeInputBridge.h"
#include "engine/render/VeGLExtensions.h"
#include "platform/gl/GLSurface.h"

namespace ve {

VeEGLView::VeEGLView(std::unique_ptr<platform::GLSurface> surface) : m_surface(std::move(surface))
{
    if (!m_surface) return;
    setFrameSize(static_cast<float>(m_surface->width()), static_cast<float>(m_surface->height()));
    veConnectKeyboardNotices(*m_surface);
    // The renderer's vertex-array and buffer-mapping entry points come from this surface.
    platform::GLSurface* glSurface = m_surface.get();
    if (glSurface->makeCurrent())
        veGLSetProcLoader([glSurface](const char* name) { return glSurface->procAddress(name); });
}

VeEGLView::~VeEGLView() = default;

void VeEGLView::end()
{
    // The installed loader captures a raw pointer to the surface, so it is removed before the
    // surface is ended.
    veGLSetProcLoader(nullptr);
    if (m_surface) m_surface->end();
}

bool VeEGLView::isOpenGLReady()
{
    return m_surface && m_surface->isReady();
}

void VeEGLView::swapBuffers()
{
    if (m_surface) m_surface->swapBuffers();
}

void VeEGLView::setIMEKeyboardState(bool bOpen)
{
    if (m_surface) m_surface->setIMEKeyboardState(bOpen);
}

bool VeEGLView::setContentScaleFactor(float contentScaleFactor)
{
    // Once any design resolution has been set, the scales are owned by setDesignResolutionSize and
    // this call is refused.
    if (m_eResolutionPolicy != kResolutionUnKnown) return false;
    m_fScaleX = m_fScaleY = contentScaleFactor;
    return true;
}

} // namespace ve
