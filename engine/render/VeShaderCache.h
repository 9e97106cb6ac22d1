#pragma once
// The built-in shader programs, made once and handed out by key.

#include "engine/core/VeObject.h"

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
    // Needs a current GL context the first time.
    static VeShaderCache* instance();
    static void purge();

    ~VeShaderCache() override;

    VeGLProgram* getProgram(const char* key);
    void addProgram(VeGLProgram* program, const char* key);

private:
    VeShaderCache();
    void loadDefaultShaders();

    VeDictionary* m_pPrograms;
};

} // namespace ve
