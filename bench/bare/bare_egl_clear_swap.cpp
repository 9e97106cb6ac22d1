// bare_egl_clear_swap, reported beside the start-up limit: a surfaceless EGL display, a 1024x614
// pbuffer, one clear and a swap. It compiles no shader, so the driver's shader compiler never
// runs: a program that draws anything textured cannot be this small, which is why the limit is
// bare_egl_shader_readback. With --hold it waits, after its line, until its standard input ends.
#include "BareEgl.h"

int main(int argc, char** argv)
{
    BareEgl egl;
    if (!egl.open()) return 1;
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    eglSwapBuffers(egl.display, egl.surface);
    BareEgl::tellDrawn("bare_egl_clear_swap", argc, argv);
    return 0;
}
