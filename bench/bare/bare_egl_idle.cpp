// bare_egl_idle, the limit of the idle-screen rows: a surfaceless EGL display, a 1024x614 pbuffer,
// one picture drawn, its line printed, then ARG seconds (default 3) of ticks at 60 per second
// with nothing to draw: the least a program that keeps a still picture on screen and wakes for
// every frame of a 60 Hz display can spend.
#include "BareEgl.h"

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    BareEgl egl;
    if (!egl.open()) return 1;
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    eglSwapBuffers(egl.display, egl.surface);
    std::printf("bare_egl_idle drawn\n");
    std::fflush(stdout);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const long ticks = static_cast<long>(seconds * 60);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (long i = 0; i < ticks; ++i) {
        next.tv_nsec += 1000000000L / 60;
        if (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    return 0;
}
