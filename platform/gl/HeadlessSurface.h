#pragma once
// Off-screen surface: an EGL pbuffer on Mesa's surfaceless platform. Needs no display server,
// so it is what tests, screenshots and headless runs draw into.

#include <memory>
#include <string>

#include "platform/gl/GLSurface.h"

namespace ve::platform {

struct HeadlessOptions {
    int width = kDefaultSurfaceWidth;
    int height = kDefaultSurfaceHeight;
};

class HeadlessSurface final : public GLSurface {
public:
    // A ready surface whose context is current on the calling thread, or nullptr with the
    // reason in error. Several surfaces may live at once; they share one EGL display, which
    // is terminated when the last of them ends.
    static std::unique_ptr<HeadlessSurface> create(const HeadlessOptions& options,
                                                   std::string& error);
    ~HeadlessSurface() override;

    bool makeCurrent() override;
    bool swapBuffers() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    bool isReady() const override;
    void end() override;
    // No keyboard to show: the state and its notices only.
    void setIMEKeyboardState(bool open) override;
    bool isIMEKeyboardOpen() const override { return imeOpen_; }
    void* procAddress(const char* name) const override;
    const SurfaceFormat& format() const override { return format_; }

private:
    struct Egl;
    HeadlessSurface();

    std::unique_ptr<Egl> egl_;
    int width_ = 0;
    int height_ = 0;
    bool imeOpen_ = false;
    SurfaceFormat format_;
};

}  // namespace ve::platform
