#pragma once
// What both bare programs do around their frame: a surfaceless EGL display, a 1024x614 pbuffer
// (RGB565, depth 24, stencil 8, as velm asks for) with a GLES2 context made current, and, with
// --hold, waiting after their line until standard input ends, so that the benchmark can read
// their memory while everything they made is still there. Header only: each program stays one
// small file with nothing but EGL and GLES2 linked.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

struct BareEgl {
    static constexpr int WIDTH = 1024, HEIGHT = 614;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;

    bool open()
    {
        // The driver EGL loads stays mapped until exit, as velm keeps it: unloaded by
        // eglTerminate, what it made on first use is left where the leak checker can no longer
        // tell whose it is.
        const std::set<std::string> before = loadedObjects();
        const bool opened = openDisplay();
        for (const std::string& name : loadedObjects()) {
            if (before.count(name)) continue;
            if (void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
        }
        return opened;
    }

    static std::set<std::string> loadedObjects()
    {
        std::set<std::string> names;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                if (info->dlpi_name && *info->dlpi_name) static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
                return 0;
            },
            &names);
        return names;
    }

    bool openDisplay()
    {
        display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                           EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5, EGL_DEPTH_SIZE, 24,
                                           EGL_STENCIL_SIZE, 8, EGL_NONE};
        EGLConfig config;
        EGLint count = 0;
        if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) return false;
        const EGLint surfaceAttributes[] = {EGL_WIDTH, WIDTH, EGL_HEIGHT, HEIGHT, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT) return false;
        if (!eglMakeCurrent(display, surface, surface, context)) return false;
        glViewport(0, 0, WIDTH, HEIGHT);
        return true;
    }

    // Prints the line the benchmark waits for, then holds when asked to.
    static void tellDrawn(const char* name, int argc, char** argv)
    {
        std::printf("%s: 1 frames drawn\n", name);
        std::fflush(stdout);
        if (argc > 1 && std::strcmp(argv[1], "--hold") == 0)
            while (std::fgetc(stdin) != EOF) {
            }
    }

    ~BareEgl()
    {
        if (display == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglTerminate(display);
    }
};
