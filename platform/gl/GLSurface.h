#pragma once
// The drawing surface the engine renders into: an OpenGL ES 2.0 context bound to something
// that can show (or just hold) a frame. The director presents through it once per frame;
// nothing above platform/ knows whether it is a window or an off-screen buffer.

#include <functional>
#include <string>

namespace ve::platform {

// The design resolution doubles as the default frame size of the headless surface.
constexpr int kDefaultSurfaceWidth = 1024;
constexpr int kDefaultSurfaceHeight = 614;

// Colour/depth/stencil layouts in the order they are tried. The first is what the game was
// made for; the others keep the program running on drivers that lack it.
enum class ConfigTier {
    Rgb565Depth24Stencil8,
    Rgb565Depth16,
    Rgb888Stencil8,
    AnyEs2,
};

const char* configTierName(ConfigTier tier);

// What a surface ended up with, for logs and for tests that depend on the colour depth.
struct SurfaceFormat {
    ConfigTier tier = ConfigTier::AnyEs2;
    int red = 0, green = 0, blue = 0, alpha = 0;
    int depth = 0, stencil = 0, samples = 0;

    std::string describe() const;
};

// What the text-entry keyboard reports around showing and hiding, in this order: WillShow,
// DidShow when it opens; WillHide, DidHide when it closes.
enum class KeyboardNotice { WillShow, DidShow, WillHide, DidHide };

class GLSurface {
public:
    GLSurface() = default;
    GLSurface(const GLSurface&) = delete;
    GLSurface& operator=(const GLSurface&) = delete;
    virtual ~GLSurface() = default;

    // Binds the context to the calling thread. False once the surface has ended.
    virtual bool makeCurrent() = 0;
    // Presents the frame drawn since the last call (a no-op for an off-screen buffer).
    virtual bool swapBuffers() = 0;
    // Frame size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // True from successful creation until end().
    virtual bool isReady() const = 0;
    // Releases context, surface and display early; the destructor does the same. Idempotent.
    virtual void end() = 0;
    // Shows or hides text entry (the on-screen keyboard on a phone). A change of state is
    // reported to the keyboard listener; asking for the current state reports nothing.
    virtual void setIMEKeyboardState(bool open) = 0;
    // Who hears the keyboard notices (the engine's input bridge); empty for nobody.
    void setKeyboardListener(std::function<void(KeyboardNotice)> listener) { keyboardListener_ = std::move(listener); }
    virtual bool isIMEKeyboardOpen() const = 0;
    // Entry point of a GL extension function. Check the extension string first: some
    // drivers hand out a stub for any name, so a non-null result proves nothing.
    virtual void* procAddress(const char* name) const = 0;

    virtual const SurfaceFormat& format() const = 0;

protected:
    void notifyKeyboard(KeyboardNotice notice) const
    {
        if (keyboardListener_) keyboardListener_(notice);
    }

private:
    std::function<void(KeyboardNotice)> keyboardListener_;
};

}  // namespace ve::platform
