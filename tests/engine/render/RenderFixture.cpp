/*
 * Prepares each rendering test and undoes its effects. SetUp runs the base GL set-up, reloads GL
 * limits if they were purged, points the engine's extension loader at this surface, drops the
 * engine's cached GL state, pushes an autorelease pool, and sets a pixel-exact projection.
 * TearDown pops that pool, purges the texture cache and file utilities, and deletes the temporary
 * directory. The helpers draw a textured quad, write fixture files and encode PNGs.
 */
#include "tests/engine/render/RenderFixture.h"

#include <GLES2/gl2.h>
#include <unistd.h>

#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeConfiguration.h"
#include "engine/core/VeFileUtils.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/render/VeGLExtensions.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "platform/image/Image.h"

namespace ve::test::render {

void RenderTest::SetUp()
{
    GLTest::SetUp();
    // A fatal failure in the base set-up leaves no usable context, so nothing more is configured.
    if (HasFatalFailure()) return;
    // A director's end purges the configuration; whatever ran before, this test reads the
    // GL limits of this context.
    if (VeConfiguration::sharedConfiguration()->getMaxTextureSize() <= 0)
        VeConfiguration::sharedConfiguration()->gatherGLCapabilities();
    platform::GLSurface* glSurface = &surface();
    veGLSetProcLoader([glSurface](const char* name) { return glSurface->procAddress(name); });
    // State recorded against an earlier test's context could make the cache skip calls this
    // context still needs.
    veGLInvalidateStateCache();
    // This is matched by the pop in TearDown, so everything autoreleased during the test is
    // released there.
    VePoolManager::sharedPoolManager()->push();

    kmMat4 ortho;
    // With left/right 0..width and bottom/top 0..height, one unit is one pixel with the origin at
    // the bottom left, which is what glRegion and pixelAt assume.
    kmMat4OrthographicProjection(&ortho, 0, static_cast<float>(glSurface->width()), 0,
                                 static_cast<float>(glSurface->height()), -1024, 1024);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMultMatrix(&ortho);
    // Modelview is left selected and set to identity, so node transforms start from nothing.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    clear();

    std::string pattern = (std::filesystem::temp_directory_path() / "velm-render-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place inside pattern's buffer. The trailing slash lets
    // writeFile append names directly. On failure tempDir_ stays empty and the assert fails.
    tempDir_ = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    ASSERT_FALSE(tempDir_.empty());
}

void RenderTest::TearDown()
{
    VePoolManager::sharedPoolManager()->pop();
    VeTextureCache::purge();
    VeFileUtils::purgeFileUtils();
    veGLDisableExtensions(false);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during teardown.
    if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_, ec);
}

void RenderTest::clear()
{
    // glClear honours the scissor box, so a test that leaves scissoring on would otherwise get
    // only part of the frame cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderTest::drawTexture(VeTexture2D* texture, float x, float y, float w, float h,
                             unsigned int blendSrc, unsigned int blendDst)
{
    VeGLProgram* program = VeShaderCache::instance()->getProgram(kVeShader_PositionTexture);
    // glUniform calls act on the current program, so use() must come before setBuiltinUniforms().
    program->use();
    program->setBuiltinUniforms();
    veGLBlendFunc(blendSrc, blendDst);
    veGLBindTexture2D(texture->getName());
    veGLEnableVertexAttribs(kVeVertexAttribFlag_Position | kVeVertexAttribFlag_TexCoords);
    // Strip order: top-left, bottom-left, top-right, bottom-right.
    const GLfloat vertices[] = {x, y + h, 0, x, y, 0, x + w, y + h, 0, x + w, y, 0};
    const GLfloat s = texture->getMaxS(), t = texture->getMaxT();
    // Row 0 of an image is its top: texture t = 0 goes to the top edge.
    const GLfloat coords[] = {0, 0, 0, t, s, 0, s, t};
    // With a buffer still bound, the pointers below would be read as offsets into it rather than
    // as client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kVeVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kVeVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

std::string RenderTest::writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = tempDir_ + name;
    // Parent directories are created so names may contain subdirectories.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<std::uint8_t> pngBytes(int width, int height, std::vector<std::uint8_t> rgba)
{
    std::vector<std::uint8_t> out;
    std::string error;
    // A failed encode is a non-fatal test failure that reports the encoder's message, and whatever
    // out holds is still returned.
    EXPECT_TRUE(platform::encodePng(rgba.data(), width, height, out, error)) << error;
    return out;
}

std::vector<std::uint8_t> solidPng(int width, int height, Rgba colour)
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    return pngBytes(width, height, std::move(rgba));
}

}  // namespace ve::test::render

