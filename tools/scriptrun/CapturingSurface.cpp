/*
 * Wraps a GL surface so that one frame can be grabbed on request. When m_want is set, swapBuffers
 * reads the framebuffer before presenting the frame, and takeCapture hands those pixels over;
 * keyboard notices from the inner surface are passed on through this surface.
 */
#include "tools/scriptrun/CapturingSurface.h"

#include "platform/gl/FrameCapture.h"

namespace scriptrun {

CapturingSurface::CapturingSurface(std::unique_ptr<ve::platform::GLSurface> inner) : m_inner(std::move(inner))
{
    m_inner->setKeyboardListener([this](ve::platform::KeyboardNotice notice) { notifyKeyboard(notice); });
}

bool CapturingSurface::swapBuffers()
{
    if (m_want) {
        m_pixels = ve::platform::readFramebuffer(width(), height());
        m_want = false;
        m_have = true;
    }
    return m_inner->swapBuffers();
}

std::vector<std::uint8_t> CapturingSurface::takeCapture()
{
    m_have = false;
    return std::move(m_pixels);
}

} // namespace scriptrun
