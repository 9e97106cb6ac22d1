// bare_egl_logo, the limit of the first-frame benchmark: the least a program does to put the
// game's first frame on screen headless, which is the studio logo over the whole screen. Beside
// what bare_egl_shader_readback does (surfaceless EGL, a 1024x614 pbuffer, a shader program
// compiled and linked, one frame drawn, one pixel read back), it reads the logo's JPEG file,
// decodes it with libjpeg straight to RGBA, uploads it as a texture with linear filtering and
// draws it as one quad with the sprites' own shaders, under the director's default projection
// (a 60-degree perspective whose plane z = 0 fills the window), blending off as for an opaque
// picture. Nothing else: no scene, no tables, no cache. The read-back checks the logo's pixel.
// With --hold it waits, after its line, until its standard input ends.
#include "BareEgl.h"

#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

std::vector<unsigned char> readFile(const char* path)
{
    std::vector<unsigned char> bytes;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return bytes;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return bytes;
}

// RGBA rows, top row first; empty when the file is no JPEG libjpeg reads.
std::vector<unsigned char> decodeRgba(const std::vector<unsigned char>& jpeg, int& width, int& height)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    std::vector<unsigned char> rgba;
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
        cinfo.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&cinfo);
        width = static_cast<int>(cinfo.output_width);
        height = static_cast<int>(cinfo.output_height);
        rgba.resize(static_cast<size_t>(width) * height * 4);
        while (cinfo.output_scanline < cinfo.output_height) {
            unsigned char* row = rgba.data() + static_cast<size_t>(cinfo.output_scanline) * width * 4;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
    return rgba;
}

// Column-major 4x4 matrices, as GL takes them.
struct Mat4 {
    float m[16] = {};
};

Mat4 multiply(const Mat4& a, const Mat4& b)
{
    Mat4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) r.m[col * 4 + row] += a.m[k * 4 + row] * b.m[col * 4 + k];
    return r;
}

Mat4 perspective(float fovyDegrees, float aspect, float zNear, float zFar)
{
    const float f = 1.0f / std::tan(fovyDegrees * 3.14159265f / 360.0f);
    Mat4 p;
    p.m[0] = f / aspect;
    p.m[5] = f;
    p.m[10] = (zFar + zNear) / (zNear - zFar);
    p.m[11] = -1.0f;
    p.m[14] = 2.0f * zFar * zNear / (zNear - zFar);
    return p;
}

Mat4 lookAt(const float eye[3], const float centre[3], const float up[3])
{
    auto normalise = [](float v[3]) {
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int i = 0; i < 3; ++i) v[i] /= length;
    };
    auto cross = [](const float a[3], const float b[3], float out[3]) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    float f[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
    normalise(f);
    float u0[3] = {up[0], up[1], up[2]};
    normalise(u0);
    float s[3], u[3];
    cross(f, u0, s);
    normalise(s);
    cross(s, f, u);
    Mat4 v;
    for (int i = 0; i < 3; ++i) {
        v.m[i * 4 + 0] = s[i];
        v.m[i * 4 + 1] = u[i];
        v.m[i * 4 + 2] = -f[i];
    }
    v.m[15] = 1.0f;
    Mat4 t;
    t.m[0] = t.m[5] = t.m[10] = t.m[15] = 1.0f;
    t.m[12] = -eye[0];
    t.m[13] = -eye[1];
    t.m[14] = -eye[2];
    return multiply(v, t);
}

// The sprites' shaders, after the default precision and the header every program of the
// engine gets.
const char kHeader[] =
    "uniform mat4 VE_PMatrix;\n"
    "uniform mat4 VE_MVMatrix;\n"
    "uniform mat4 VE_MVPMatrix;\n"
    "uniform vec4 VE_Time;\n"
    "uniform vec4 VE_SinTime;\n"
    "uniform vec4 VE_CosTime;\n"
    "uniform vec4 VE_Random01;\n";
const char kVertex[] = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = VE_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";
const char kFragment[] = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D VE_Texture0;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(VE_Texture0, v_texCoord);
}
)";

} // namespace

int main(int argc, char** argv)
{
    BareEgl egl;
    if (!egl.open()) return 1;
    int width = 0, height = 0;
    const std::vector<unsigned char> rgba = decodeRgba(readFile(BARE_LOGO_JPEG), width, height);
    if (rgba.empty()) return 3;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

    GLuint program = glCreateProgram();
    for (auto [type, body] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, kVertex}, {GL_FRAGMENT_SHADER, kFragment}}) {
        const char* sources[] = {
            type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n", kHeader, body};
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 3, sources, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    glUseProgram(program);

    // The director's default projection over the 1024 x 614 design: eye at height h / 1.1566.
    const float w = BareEgl::WIDTH, h = BareEgl::HEIGHT, z = h / 1.1566f;
    const float eye[3] = {w / 2, h / 2, z}, centre[3] = {w / 2, h / 2, 0}, up[3] = {0, 1, 0};
    const Mat4 mvp = multiply(perspective(60.0f, w / h, 0.1f, 2.0f * z), lookAt(eye, centre, up));
    glUniformMatrix4fv(glGetUniformLocation(program, "VE_MVPMatrix"), 1, GL_FALSE, mvp.m);
    glUniform1i(glGetUniformLocation(program, "VE_Texture0"), 0);

    // The logo anchored at the origin, its top row at the top of the screen.
    const GLfloat positions[] = {0, 0, 0, w, 0, 0, 0, h, 0, w, h, 0};
    const GLfloat texCoords[] = {0, 1, 1, 1, 0, 0, 1, 0};
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, positions);
    glEnableVertexAttribArray(0);
    glVertexAttrib4f(1, 1, 1, 1, 1);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glEnableVertexAttribArray(2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    eglSwapBuffers(egl.display, egl.surface);

    // The middle of the screen shows the middle of the picture (a 565 surface: within a few steps).
    unsigned char pixel[4] = {};
    glReadPixels(512, 307, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    const unsigned char* expected = rgba.data() + (static_cast<size_t>(height - 1 - 307) * width + 512) * 4;
    bool same = true;
    for (int i = 0; i < 3; ++i) same = same && std::abs(pixel[i] - expected[i]) <= 24;
    BareEgl::tellDrawn("bare_egl_logo", argc, argv);
    return same ? 0 : 2;
}
