#pragma once
// The GL view of this program: the design-resolution and touch logic of the protocol over a
// platform drawing surface (an off-screen buffer or a window).

#include "engine/input/VeEGLViewProtocol.h"

#include <memory>

namespace ve {

namespace platform {
class GLSurface;
}

class VeEGLView : public VeEGLViewProtocol {
public:
    explicit VeEGLView(std::unique_ptr<platform::GLSurface> surface);
    ~VeEGLView() override;

    void end() override;
    bool isOpenGLReady() override;
    void swapBuffers() override;
    void setIMEKeyboardState(bool bOpen) override;

    // Both scale factors at once; only before a design resolution is set.
    bool setContentScaleFactor(float contentScaleFactor);

    platform::GLSurface* getSurface() const { return m_surface.get(); }

private:
    std::unique_ptr<platform::GLSurface> m_surface;
};

} // namespace ve
