// GL state cache and shader programs against the real driver: the cache must skip redundant
// calls without ever leaving GL in a state other than the one it believes in.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "engine/math/kmGLMatrix.h"
#include "engine/render/VeGLExtensions.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeShaderCache.h"

#include <string>
#include "tests/engine/render/RenderFixture.h"

namespace ve {
namespace {

using test::Rgba;
using test::render::RenderTest;

class GLStateTest : public RenderTest {};

TEST_F(GLStateTest, BlendFuncTogglesBlendingOnlyOnChange)
{
    veGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glEnable(GL_BLEND);  // behind the cache's back: the same pair must not reach GL again
    veGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    veGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(GLStateTest, DeletedTextureIsForgottenSoTheNextBindReachesGL)
{
    GLuint names[2];
    glGenTextures(2, names);
    veGLBindTexture2D(names[0]);
    veGLDeleteTexture(names[0]);
    glBindTexture(GL_TEXTURE_2D, names[1]);
    veGLBindTexture2D(names[0]);  // same name as before the delete: must still be sent
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), names[0]);

    // Deleting a texture recorded on another unit forgets it there too.
    veGLBindTexture2DN(1, names[1]);
    veGLDeleteTexture(names[1]);
    glGenTextures(1, &names[1]);  // the driver may hand the same name out again
    veGLBindTexture2DN(1, names[1]);
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLuint>(bound), names[1]);
    glDeleteTextures(2, names);
}

TEST_F(GLStateTest, EnablingAttributesUnbindsTheVertexArrayFirst)
{
    const VeGLExtensions& ext = veGLExtensions();
    if (!ext.vertexArrayObject) GTEST_SKIP() << "driver without vertex array objects";
    GLuint vao = 0;
    ext.genVertexArrays(1, &vao);
    veGLBindVAO(vao);
    veGLEnableVertexAttribs(kVeVertexAttribFlag_Position | kVeVertexAttribFlag_Color);
    GLint binding = -1;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &binding);
    EXPECT_EQ(binding, 0);
    GLint enabled[3] = {};
    for (GLuint i = 0; i < 3; ++i) glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled[i]);
    EXPECT_EQ(enabled[0], GL_TRUE);
    EXPECT_EQ(enabled[1], GL_TRUE);
    EXPECT_EQ(enabled[2], GL_FALSE);
    veGLEnableVertexAttribs(kVeVertexAttribFlag_TexCoords);
    for (GLuint i = 0; i < 3; ++i) glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled[i]);
    EXPECT_EQ(enabled[0], GL_FALSE);
    EXPECT_EQ(enabled[2], GL_TRUE);
    ext.deleteVertexArrays(1, &vao);
}

TEST_F(GLStateTest, BuiltinProgramsLinkAndPositionColorDraws)
{
    const char* keys[] = {
        kVeShader_PositionTextureColor, kVeShader_PositionTextureColorAlphaTest,
        kVeShader_PositionColor, kVeShader_PositionTexture, kVeShader_PositionTexture_uColor,
        kVeShader_PositionTextureA8Color, kVeShader_Position_uColor,
        kVeShader_PositionLengthTexureColor, kVeShader_ControlSwitch,
    };
    for (const char* key : keys) {
        VeGLProgram* program = VeShaderCache::instance()->getProgram(key);
        ASSERT_NE(program, nullptr) << key;
        GLint linked = 0;
        glGetProgramiv(program->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << key;
    }
    EXPECT_EQ(VeShaderCache::instance()->getProgram("NoSuchShader"), nullptr);

    // Built once on first request, then handed out again.
    VeGLProgram* program = VeShaderCache::instance()->getProgram(kVeShader_PositionColor);
    EXPECT_EQ(VeShaderCache::instance()->getProgram(kVeShader_PositionColor), program);
    program->use();
    program->setBuiltinUniforms();
    veGLBlendFunc(GL_ONE, GL_ZERO);
    veGLEnableVertexAttribs(kVeVertexAttribFlag_Position | kVeVertexAttribFlag_Color);
    const GLfloat vertices[] = {100, 150, 0, 100, 100, 0, 200, 150, 0, 200, 100, 0};
    const GLubyte colours[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    glVertexAttribPointer(kVeVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kVeVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colours);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const auto frame = readBack();
    EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 101, 101, 98, 48), Rgba{255, 0, 0, 255}, 1));
    EXPECT_TRUE(test::regionMatches(frame, glRegion(frame, 210, 100, 20, 50), Rgba{0, 0, 0, 255}, 1));

    // A program added under a built-in key (a name spelt in another buffer) is the one handed
    // out from then on.
    VeGLProgram* replacement = VeShaderCache::instance()->getProgram(kVeShader_PositionTexture);
    const std::string key = kVeShader_PositionTextureColorAlphaTest;
    VeShaderCache::instance()->addProgram(replacement, key.c_str());
    EXPECT_EQ(VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColorAlphaTest), replacement);
    EXPECT_EQ(VeShaderCache::instance()->getProgram(key.c_str()), replacement);
    VeShaderCache::purge();  // later tests get the built-in program again
}

TEST_F(GLStateTest, UnchangedUniformsAreNotSentAgain)
{
    VeGLProgram* program = VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColor);
    program->use();
    program->setBuiltinUniforms();
    const unsigned int afterFirst = program->getUniformSendCount();
    program->setBuiltinUniforms();
    EXPECT_EQ(program->getUniformSendCount(), afterFirst);
    // The program only reads VE_MVPMatrix (the driver drops the other matrices), so a new
    // model-view sends exactly one value.
    kmGLTranslatef(5, 0, 0);
    program->setBuiltinUniforms();
    EXPECT_EQ(program->getUniformSendCount(), afterFirst + 1);
    program->setUniformLocationWith1f(-1, 3.0f);  // absent uniform
    EXPECT_EQ(program->getUniformSendCount(), afterFirst + 1);
}

}  // namespace
}  // namespace ve
