// bare_egl_idle, the limit of the idle-screen rows: a surfaceless EGL display, a 1024x614 pbuffer,
// one picture drawn, its line printed, then ARG seconds (default 3) of ticks at 60 per second
// with nothing to draw: the least a program that keeps a still picture on screen and wakes for
// every frame of a 60 Hz display can spend. Its last line gives the CPU time of the ticks alone,
// on the thread that ran them, as velm_script gives its idle step's: neither the set-up nor the
// exit (EGL's teardown) is counted.
#include "BareEgl.h"

#include <cstdio>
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
    timespec next{}, cpu0{}, cpu1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (long i = 0; i < ticks; ++i) {
        next.tv_nsec += 1000000000L / 60;
        if (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
    std::printf("bare_egl_idle: %ld ticks, %.3f ms of CPU\n", ticks,
                (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6);
    return 0;
}
