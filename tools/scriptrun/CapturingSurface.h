#pragma once
// Wraps the drawing surface so that a frame can be read back just before it is presented:
// after presenting, a window's back buffer holds nothing reliable.
#include "platform/gl/GLSurface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace scriptrun {

class CapturingSurface final : public ve::platform::GLSurface {
public:
    explicit CapturingSurface(std::unique_ptr<ve::platform::GLSurface> inner);

    // The next presented frame is kept (RGBA, row 0 at the top).
    void captureNextFrame() { m_want = true; }
    bool hasCapture() const { return m_have; }
    // Hands the kept frame over and forgets it.
    std::vector<std::uint8_t> takeCapture();

    bool makeCurrent() override { return m_inner->makeCurrent(); }
    bool swapBuffers() override;
    int width() const override { return m_inner->width(); }
    int height() const override { return m_inner->height(); }
    bool isReady() const override { return m_inner->isReady(); }
    void end() override { m_inner->end(); }
    void setIMEKeyboardState(bool open) override { m_inner->setIMEKeyboardState(open); }
    bool isIMEKeyboardOpen() const override { return m_inner->isIMEKeyboardOpen(); }
    void* procAddress(const char* name) const override { return m_inner->procAddress(name); }
    const ve::platform::SurfaceFormat& format() const override { return m_inner->format(); }

private:
    std::unique_ptr<ve::platform::GLSurface> m_inner;
    bool m_want = false;
    bool m_have = false;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace scriptrun
