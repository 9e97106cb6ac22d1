#pragma once
// The built-in shader programs, each made the first time it is asked for and handed out by key.

#include "engine/core/VeObject.h"

#include <cstddef>
#include <vector>

namespace ve {

class VeDictionary;
class VeGLProgram;

#define kVeShader_PositionTextureColor "ShaderPositionTextureColor"
#define kVeShader_PositionTextureColorAlphaTest "ShaderPositionTextureColorAlphaTest"
#define kVeShader_PositionColor "ShaderPositionColor"
#define kVeShader_PositionTexture "ShaderPositionTexture"
#define kVeShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kVeShader_PositionTextureA8Color "ShaderPositionTextureA8Color"
#define kVeShader_Position_uColor "ShaderPosition_uColor"
#define kVeShader_PositionLengthTexureColor "ShaderPositionLengthTextureColor"
#define kVeShader_ControlSwitch "Shader_ControlSwitch"

class VeShaderCache : public VeObject {
public:
    // Asking for a built-in program the first time needs a current GL context.
    static VeShaderCache* instance();
    static void purge();

    ~VeShaderCache() override;

    VeGLProgram* getProgram(const char* key);
    void addProgram(VeGLProgram* program, const char* key);

    // Makes every built-in program not made yet.
    void loadDefaultShaders();

private:
    VeShaderCache();
    VeGLProgram* loadDefaultShader(std::size_t index);  // index in the built-in list

    VeDictionary* m_pPrograms;
    // The programs kept under the built-in keys (held by m_pPrograms), by built-in index: every
    // sprite asks for one when it is made, and a lookup by name would build a string each time.
    std::vector<VeGLProgram*> m_builtIns;
};

} // namespace ve
