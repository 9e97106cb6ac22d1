#include "engine/render/VeShaderCache.h"

#include "engine/core/VeDictionary.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeShaders.h"

namespace ve {

namespace {
VeShaderCache* s_sharedShaderCache = nullptr;

struct Attribute {
    const char* name;
    GLuint location;
};
} // namespace

VeShaderCache* VeShaderCache::instance()
{
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new VeShaderCache();
        s_sharedShaderCache->loadDefaultShaders();
    }
    return s_sharedShaderCache;
}

void VeShaderCache::purge()
{
    VE_SAFE_RELEASE_NULL(s_sharedShaderCache);
}

VeShaderCache::VeShaderCache() : m_pPrograms(new VeDictionary()) {}

VeShaderCache::~VeShaderCache()
{
    m_pPrograms->release();
}

VeGLProgram* VeShaderCache::getProgram(const char* key)
{
    return static_cast<VeGLProgram*>(m_pPrograms->objectForKey(key));
}

void VeShaderCache::addProgram(VeGLProgram* program, const char* key)
{
    m_pPrograms->setObject(program, key);
}

void VeShaderCache::loadDefaultShaders()
{
    const Attribute posColorTex[] = {{kVeAttributeNamePosition, kVeVertexAttrib_Position},
                                     {kVeAttributeNameColor, kVeVertexAttrib_Color},
                                     {kVeAttributeNameTexCoord, kVeVertexAttrib_TexCoords}};
    const Attribute posColor[] = {{kVeAttributeNamePosition, kVeVertexAttrib_Position},
                                  {kVeAttributeNameColor, kVeVertexAttrib_Color}};
    const Attribute posTex[] = {{kVeAttributeNamePosition, kVeVertexAttrib_Position},
                                {kVeAttributeNameTexCoord, kVeVertexAttrib_TexCoords}};
    const Attribute pos[] = {{kVeAttributeNamePosition, kVeVertexAttrib_Position}};
    const Attribute lengthTex[] = {{kVeAttributeNamePosition, kVeVertexAttrib_Position},
                                   {"a_texcoord", kVeVertexAttrib_TexCoords},
                                   {kVeAttributeNameColor, kVeVertexAttrib_Color}};
    struct Entry {
        const char* key;
        const char* vert;
        const char* frag;
        const Attribute* attributes;
        size_t count;
    };
    const Entry entries[] = {
        {kVeShader_PositionTextureColor, vePositionTextureColor_vert, vePositionTextureColor_frag, posColorTex, 3},
        {kVeShader_PositionTextureColorAlphaTest, vePositionTextureColor_vert,
         vePositionTextureColorAlphaTest_frag, posColorTex, 3},
        {kVeShader_PositionColor, vePositionColor_vert, vePositionColor_frag, posColor, 2},
        {kVeShader_PositionTexture, vePositionTexture_vert, vePositionTexture_frag, posTex, 2},
        {kVeShader_PositionTexture_uColor, vePositionTexture_uColor_vert, vePositionTexture_uColor_frag, posTex, 2},
        {kVeShader_PositionTextureA8Color, vePositionTextureColor_vert, vePositionTextureA8Color_frag, posColorTex, 3},
        {kVeShader_Position_uColor, vePosition_uColor_vert, vePosition_uColor_frag, pos, 1},
        {kVeShader_PositionLengthTexureColor, vePositionColorLengthTexture_vert,
         vePositionColorLengthTexture_frag, lengthTex, 3},
        {kVeShader_ControlSwitch, vePositionTextureColor_vert, veControlSwitch_frag, posColorTex, 3},
    };
    for (const auto& entry : entries) {
        auto* program = new VeGLProgram();
        program->initWithVertexShaderByteArray(entry.vert, entry.frag);
        for (size_t i = 0; i < entry.count; ++i)
            program->addAttribute(entry.attributes[i].name, entry.attributes[i].location);
        program->link();
        program->updateUniforms();
        m_pPrograms->setObject(program, entry.key);
        program->release();
    }
}

} // namespace ve
