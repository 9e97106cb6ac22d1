/*
 * Keeps GL programs by key. A table describes each built-in program: its sources and the attribute
 * locations to bind. getProgram compiles a built-in from that table the first time its key is
 * asked for. Programs live in a dictionary under their keys, and m_builtIns mirrors the ones held
 * under built-in keys by table index; addProgram keeps that mirror in step when a built-in key
 * gets a new program. The instance is created lazily by instance and dropped by purge.
 */
#include "engine/render/VeShaderCache.h"

#include "engine/core/VeDictionary.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeShaders.h"

#include <cstring>
#include <iterator>

namespace ve {

namespace {
// Created by instance on its first call, then released and nulled by purge. A later instance call
// builds a fresh, empty cache.
VeShaderCache* s_sharedShaderCache = nullptr;

struct Attribute {
    const char* name;
    GLuint location;
};

const Attribute kPosColorTex[] = {{kVeAttributeNamePosition, kVeVertexAttrib_Position},
                                  {kVeAttributeNameColor, kVeVertexAttrib_Color},
                                  {kVeAttributeNameTexCoord, kVeVertexAttrib_TexCoords}};
const Attribute kPosColor[] = {{kVeAttributeNamePosition, kVeVertexAttrib_Position},
                               {kVeAttributeNameColor, kVeVertexAttrib_Color}};
const Attribute kPosTex[] = {{kVeAttributeNamePosition, kVeVertexAttrib_Position},
                             {kVeAttributeNameTexCoord, kVeVertexAttrib_TexCoords}};
const Attribute kPos[] = {{kVeAttributeNamePosition, kVeVertexAttrib_Position}};
// The length-texture vertex source declares its coordinate attribute as a_texcoord, so that
// literal name is bound here in place of the shared constant.
const Attribute kLengthTex[] = {{kVeAttributeNamePosition, kVeVertexAttrib_Position},
                                {"a_texcoord", kVeVertexAttrib_TexCoords},
                                {kVeAttributeNameColor, kVeVertexAttrib_Color}};

// Each entry's count must equal the length of its attribute array. The entry's position in
// kBuiltIns is its index into m_builtIns.
struct BuiltIn {
    const char* key;
    const char* vert;
    const char* frag;
    const Attribute* attributes;
    size_t count;
};

const BuiltIn kBuiltIns[] = {
    {kVeShader_PositionTextureColor, vePositionTextureColor_vert, vePositionTextureColor_frag, kPosColorTex, 3},
    {kVeShader_PositionTextureColorAlphaTest, vePositionTextureColor_vert, vePositionTextureColorAlphaTest_frag,
     kPosColorTex, 3},
    {kVeShader_PositionColor, vePositionColor_vert, vePositionColor_frag, kPosColor, 2},
    {kVeShader_PositionTexture, vePositionTexture_vert, vePositionTexture_frag, kPosTex, 2},
    {kVeShader_PositionTexture_uColor, vePositionTexture_uColor_vert, vePositionTexture_uColor_frag, kPosTex, 2},
    {kVeShader_PositionTextureA8Color, vePositionTextureColor_vert, vePositionTextureA8Color_frag, kPosColorTex, 3},
    {kVeShader_Position_uColor, vePosition_uColor_vert, vePosition_uColor_frag, kPos, 1},
    {kVeShader_PositionLengthTexureColor, vePositionColorLengthTexture_vert, vePositionColorLengthTexture_frag,
     kLengthTex, 3},
    {kVeShader_ControlSwitch, vePositionTextureColor_vert, veControlSwitch_frag, kPosColorTex, 3},
};

} // namespace

VeShaderCache* VeShaderCache::instance()
{
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new VeShaderCache();
    }
    return s_sharedShaderCache;
}

void VeShaderCache::purge()
{
    VE_SAFE_RELEASE_NULL(s_sharedShaderCache);
}

VeShaderCache::VeShaderCache() : m_pPrograms(new VeDictionary()), m_builtIns(std::size(kBuiltIns), nullptr) {}

VeShaderCache::~VeShaderCache()
{
    m_pPrograms->release();
}

namespace {
// The index of a built-in key, or the count of built-ins.
size_t builtInIndex(const char* key)
{
    // Linear strcmp search. An unknown key returns std::size(kBuiltIns), which callers test
    // against the size.
    size_t i = 0;
    while (i < std::size(kBuiltIns) && std::strcmp(kBuiltIns[i].key, key) != 0) ++i;
    return i;
}
} // namespace

VeGLProgram* VeShaderCache::getProgram(const char* key)
{
    if (!key) return nullptr;
    const size_t builtIn = builtInIndex(key);
    if (builtIn < m_builtIns.size() && m_builtIns[builtIn]) return m_builtIns[builtIn];
    if (auto* program = static_cast<VeGLProgram*>(m_pPrograms->objectForKey(key)))
        return program;
    // Built-in programs are compiled when first asked for: a scene uses a few of them, and on a
    // software renderer each costs milliseconds to link.
    for (size_t i = 0; i < std::size(kBuiltIns); ++i)
        if (std::strcmp(kBuiltIns[i].key, key) == 0)
            return loadDefaultShader(i);
    return nullptr;
}

void VeShaderCache::addProgram(VeGLProgram* program, const char* key)
{
    m_pPrograms->setObject(program, key);
    // A null key is mapped past the end, so only the dictionary is touched. For a built-in key,
    // the slot is pointed at what the dictionary now holds, so getProgram's fast path returns the
    // replacement.
    const size_t builtIn = key ? builtInIndex(key) : m_builtIns.size();
    if (builtIn < m_builtIns.size())
        m_builtIns[builtIn] = static_cast<VeGLProgram*>(m_pPrograms->objectForKey(key));
}

void VeShaderCache::loadDefaultShaders()
{
    // Built-ins already in the dictionary are left as they are, whether made earlier or given by
    // addProgram.
    for (size_t i = 0; i < std::size(kBuiltIns); ++i)
        if (!m_pPrograms->objectForKey(kBuiltIns[i].key))
            loadDefaultShader(i);
}

VeGLProgram* VeShaderCache::loadDefaultShader(size_t index)
{
    const BuiltIn& builtIn = kBuiltIns[index];
    auto* program = new VeGLProgram();
    program->initWithVertexShaderByteArray(builtIn.vert, builtIn.frag);
    // Attribute locations are bound before link, because GL applies bound locations only when
    // linking.
    for (size_t i = 0; i < builtIn.count; ++i)
        program->addAttribute(builtIn.attributes[i].name, builtIn.attributes[i].location);
    program->link();
    program->updateUniforms();
    m_pPrograms->setObject(program, builtIn.key);
    m_builtIns[index] = program;
    // The dictionary holds the program from here on, so the returned pointer stays usable while
    // the cache keeps it.
    program->release();
    return program;
}

} // namespace ve
