#include "engine/input/VeEGLView.h"

#include "platform/gl/GLSurface.h"

namespace ve {

VeEGLView::VeEGLView(std::unique_ptr<platform::GLSurface> surface) : m_surface(std::move(surface))
{
    if (m_surface) setFrameSize(static_cast<float>(m_surface->width()), static_cast<float>(m_surface->height()));
}

VeEGLView::~VeEGLView() = default;

void VeEGLView::end()
{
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
    if (m_eResolutionPolicy != kResolutionUnKnown) return false;
    m_fScaleX = m_fScaleY = contentScaleFactor;
    return true;
}

} // namespace ve
