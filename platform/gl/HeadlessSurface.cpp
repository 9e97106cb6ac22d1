/*
 * Makes an off-screen OpenGL ES 2.0 surface on EGL's surfaceless platform and tears it down again.
 * create() takes the shared display through a user count kept in gDisplayUsers, lists the pbuffer
 * configs, lets chooseConfig pick one by index, then makes the pbuffer and the context and binds
 * them, looking up the optional fence functions last. Every EGL handle lives in one Egl record,
 * which end() releases in reverse order and resets to its defaults, so the destructor undoes a
 * create() that failed halfway and a second end() does nothing. swapBuffers() paces the driver
 * with one fence per frame.
 */
#include "platform/gl/HeadlessSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/base/KeepLoaded.h"
#include "platform/gl/EglConfigChoice.h"

namespace ve::platform {

namespace {

// Reads eglGetError(), so it must be called straight after the failing EGL call, before any other
// EGL call replaces the error code.
std::string eglFailure(const char* what)
{
    char text[128];
    std::snprintf(text, sizeof text, "EGL: %s failed (error 0x%04X)", what,
                  static_cast<unsigned>(eglGetError()));
    return text;
}

// Matches whole space-separated words only. For example, with list "EGL_KHR_fence_sync_x
// EGL_KHR_fence_sync": the first hit is followed by '_' so it is no word, the search moves on by
// the name's length, and the second hit starts after a space and ends at '\0', so the result is
// true. A null list (a failed query) counts as no extension.
bool hasExtension(const char* list, const char* name)
{
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// eglTerminate ends every surface and context on a display, and the surfaceless platform
// hands every caller the same display: count the users so one surface's end cannot pull
// the display from under another.
std::mutex gDisplayMutex;
std::map<EGLDisplay, int> gDisplayUsers;

// The first user initialises the display and later users only raise the count. operator[] adds a
// zero entry, which is erased again when eglInitialize fails, so a failed start leaves no count
// behind.
bool acquireDisplay(EGLDisplay display, std::string& error)
{
    std::lock_guard<std::mutex> lock(gDisplayMutex);
    int& users = gDisplayUsers[display];
    if (users == 0) {
        // The driver EGL loads stays mapped until exit (platform/base/KeepLoaded.h says why).
        const std::set<std::string> before = loadedObjects();
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) {
            gDisplayUsers.erase(display);
            error = eglFailure("eglInitialize");
            return false;
        }
        keepLoadedSince(before);
    }
    ++users;
    return true;
}

// A display without an entry is ignored. The last user's release erases the entry and then
// terminates the display, so the next acquire initialises it afresh.
void releaseDisplay(EGLDisplay display)
{
    std::lock_guard<std::mutex> lock(gDisplayMutex);
    auto it = gDisplayUsers.find(display);
    if (it == gDisplayUsers.end()) return;
    if (--it->second == 0) {
        gDisplayUsers.erase(it);
        eglTerminate(display);
    }
}

// The first call only counts the matching configs and the second fills them in. Any failure gives
// an empty list, which reaches chooseConfig as no candidates.
std::vector<EGLConfig> pbufferConfigs(EGLDisplay display)
{
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, nullptr, 0, &count) || count <= 0) return {};
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    if (!eglChooseConfig(display, attributes, configs.data(), count, &count)) return {};
    // The second call may report fewer configs than the first, so the vector is cut to what was
    // written.
    configs.resize(static_cast<size_t>(count));
    return configs;
}

// `id` is the config's index in the pbufferConfigs vector, which is how create() gets the
// EGLConfig back from the choice. An attribute the driver cannot report stays 0.
ConfigCandidate describeConfig(EGLDisplay display, EGLConfig config, int id)
{
    auto attribute = [&](EGLint name) {
        EGLint value = 0;
        eglGetConfigAttrib(display, config, name, &value);
        return static_cast<int>(value);
    };
    ConfigCandidate c;
    c.id = id;
    c.red = attribute(EGL_RED_SIZE);
    c.green = attribute(EGL_GREEN_SIZE);
    c.blue = attribute(EGL_BLUE_SIZE);
    c.alpha = attribute(EGL_ALPHA_SIZE);
    c.depth = attribute(EGL_DEPTH_SIZE);
    c.stencil = attribute(EGL_STENCIL_SIZE);
    c.samples = attribute(EGL_SAMPLES);
    c.es2Renderable = (attribute(EGL_RENDERABLE_TYPE) & EGL_OPENGL_ES2_BIT) != 0;
    return c;
}

}  // namespace

struct HeadlessSurface::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    // Fences (EGL_KHR_fence_sync) that mark the end of the frame last presented.
    PFNEGLCREATESYNCKHRPROC createSync = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC clientWaitSync = nullptr;
    PFNEGLDESTROYSYNCKHRPROC destroySync = nullptr;
    // Fence of the previous frame, or EGL_NO_SYNC_KHR before the first swap. It is only ever set
    // while all three functions were found.
    EGLSyncKHR lastFrame = EGL_NO_SYNC_KHR;
};

HeadlessSurface::HeadlessSurface() : egl_(std::make_unique<Egl>()) {}

HeadlessSurface::~HeadlessSurface() { end(); }

std::unique_ptr<HeadlessSurface> HeadlessSurface::create(const HeadlessOptions& options,
                                                         std::string& error)
{
    // Rejected before any EGL call, so there is nothing to release yet.
    if (options.width <= 0 || options.height <= 0) {
        char text[96];
        std::snprintf(text, sizeof text, "EGL: invalid surface size %dx%d", options.width,
                      options.height);
        error = text;
        return nullptr;
    }
    // Asked of EGL_NO_DISPLAY, which lists the client extensions: the platform has to be known
    // before a display can be requested from it.
    if (!hasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS),
                      "EGL_MESA_platform_surfaceless")) {
        error = "EGL: the surfaceless platform (EGL_MESA_platform_surfaceless) is not available";
        return nullptr;
    }

    // From here on, any early return destroys self, and the destructor's end() undoes whatever was
    // made so far.
    std::unique_ptr<HeadlessSurface> self(new HeadlessSurface());
    Egl& egl = *self->egl_;
    EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        error = eglFailure("eglGetPlatformDisplay");
        return nullptr;
    }
    if (!acquireDisplay(display, error)) return nullptr;
    egl.display = display;  // from here on end() releases whatever was made

    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = eglFailure("eglBindAPI");
        return nullptr;
    }

    const std::vector<EGLConfig> configs = pbufferConfigs(display);
    std::vector<ConfigCandidate> candidates;
    candidates.reserve(configs.size());
    for (size_t i = 0; i < configs.size(); ++i)
        candidates.push_back(describeConfig(display, configs[i], static_cast<int>(i)));
    const std::optional<ConfigChoice> choice = chooseConfig(candidates);
    if (!choice) {
        error = "EGL: no pbuffer config can render OpenGL ES 2.0";
        return nullptr;
    }
    // The choice's id is an index into configs, as set by describeConfig above.
    EGLConfig config = configs[static_cast<size_t>(choice->id)];
    self->format_ = choice->format;

    const EGLint surfaceAttributes[] = {EGL_WIDTH, options.width, EGL_HEIGHT, options.height,
                                        EGL_NONE};
    egl.surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (egl.surface == EGL_NO_SURFACE) {
        error = eglFailure("eglCreatePbufferSurface");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    egl.context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (egl.context == EGL_NO_CONTEXT) {
        error = eglFailure("eglCreateContext");
        return nullptr;
    }
    if (!eglMakeCurrent(display, egl.surface, egl.surface, egl.context)) {
        error = eglFailure("eglMakeCurrent");
        return nullptr;
    }
    if (hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_fence_sync")) {
        egl.createSync = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
        egl.clientWaitSync = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
        egl.destroySync = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
        // If any of the three is missing, clearing createSync turns off the fence path, and
        // swapBuffers() falls back to glFinish(). Only createSync is checked there.
        if (!egl.createSync || !egl.clientWaitSync || !egl.destroySync) egl.createSync = nullptr;
    }
    // The size is read back from the pbuffer, so width() and height() report what EGL made, not
    // what was asked for.
    EGLint w = 0, h = 0;
    eglQuerySurface(display, egl.surface, EGL_WIDTH, &w);
    eglQuerySurface(display, egl.surface, EGL_HEIGHT, &h);
    self->width_ = w;
    self->height_ = h;
    return self;
}

bool HeadlessSurface::makeCurrent()
{
    if (!isReady()) return false;
    return eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context) == EGL_TRUE;
}

bool HeadlessSurface::swapBuffers()
{
    if (!isReady()) return false;
    // Swapping a pbuffer presents nothing and flushes nothing: the driver would queue the
    // drawing of frame after frame, its memory climbing until it ran them. So the frame is sent
    // off, and the one before it waited for: at most one frame is drawn while the next is made,
    // as with a display's double buffer.
    Egl& egl = *egl_;
    // Trace: at swap 1, fence A is made and flushed, with nothing to wait for; at swap 2, fence B
    // is made, the wait is for A and A is destroyed; at swap 3, the wait is for B. The fence is
    // created before glFlush() so that it is sent off with the frame.
    if (egl.createSync) {
        const EGLSyncKHR frame = egl.createSync(egl.display, EGL_SYNC_FENCE_KHR, nullptr);
        glFlush();
        if (egl.lastFrame != EGL_NO_SYNC_KHR) {
            egl.clientWaitSync(egl.display, egl.lastFrame, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
            egl.destroySync(egl.display, egl.lastFrame);
        }
        egl.lastFrame = frame;
    } else {
        glFinish();
    }
    return eglSwapBuffers(egl.display, egl.surface) == EGL_TRUE;
}

// end() resets the context handle, so this is false both after end() and after a create() that
// failed.
bool HeadlessSurface::isReady() const { return egl_->context != EGL_NO_CONTEXT; }

void HeadlessSurface::end()
{
    Egl& egl = *egl_;
    if (egl.display == EGL_NO_DISPLAY) return;
    // The fence goes first, while the display still stands. It can only exist if destroySync was
    // found.
    if (egl.lastFrame != EGL_NO_SYNC_KHR) egl.destroySync(egl.display, egl.lastFrame);
    // Unbinds only when the calling thread has this context current, so that the destroy below is
    // not left pending on a bound context.
    if (egl.context != EGL_NO_CONTEXT && eglGetCurrentContext() == egl.context)
        eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (egl.context != EGL_NO_CONTEXT) eglDestroyContext(egl.display, egl.context);
    if (egl.surface != EGL_NO_SURFACE) eglDestroySurface(egl.display, egl.surface);
    // The display is released last, since terminating it would end the surface and context with
    // it. Resetting the record makes later end() calls return at the first check and makes
    // isReady() false.
    releaseDisplay(egl.display);
    egl = Egl{};
}

void* HeadlessSurface::procAddress(const char* name) const
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

void HeadlessSurface::setIMEKeyboardState(bool open)
{
    // The state changes between the two notices, so a listener sees the old state at Will… and the
    // new one at Did….
    if (open == imeOpen_) return;
    notifyKeyboard(open ? KeyboardNotice::WillShow : KeyboardNotice::WillHide);
    imeOpen_ = open;
    notifyKeyboard(open ? KeyboardNotice::DidShow : KeyboardNotice::DidHide);
}

}  // namespace ve::platform
