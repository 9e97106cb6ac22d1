// bare_egl_shader_readback, the limit of the start-up benchmarks: the least a GLES2 program
// does to draw one frame of its own headless: a surfaceless EGL display and a 1024x614 pbuffer,
// one shader program compiled and linked, one clear and one triangle drawn, one pixel read back.
// Compiling and running a shader is what brings the driver's shader compiler into memory; the
// read-back makes sure the triangle was really drawn. With --hold it waits, after its line,
// until its standard input ends, so that the benchmark can read its memory while everything it
// made is still there.
#include "BareEgl.h"

#include <initializer_list>
#include <utility>

int main(int argc, char** argv)
{
    BareEgl egl;
    if (!egl.open()) return 1;
    const char* vs = "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fs = "precision mediump float; void main() { gl_FragColor = vec4(1.0, 0.5, 0.0, 1.0); }";
    GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vs}, {GL_FRAGMENT_SHADER, fs}}) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);
    const GLfloat triangle[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, triangle);
    glEnableVertexAttribArray(0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    eglSwapBuffers(egl.display, egl.surface);
    unsigned char pixel[4] = {};
    glReadPixels(512, 307, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    BareEgl::tellDrawn("bare_egl_shader_readback", argc, argv);
    return pixel[0] == 255 ? 0 : 2;
}
