#pragma once
// Interfaces of textured nodes: a blend function, and a texture.

#include "engine/render/VeTypes.h"

namespace ve {

class VeTexture2D;

class VeBlendProtocol {
public:
    virtual ~VeBlendProtocol() = default;
    virtual void setBlendFunc(_veBlendFunc blendFunc) = 0;
    virtual _veBlendFunc getBlendFunc() = 0;
};

class VeTextureProtocol : public VeBlendProtocol {
public:
    virtual VeTexture2D* getTexture() = 0;
    virtual void setTexture(VeTexture2D* texture) = 0;
};

class VeLabelProtocol {
public:
    virtual ~VeLabelProtocol() = default;
    virtual void setString(const char* label) = 0;
    virtual const char* getString() = 0;
};

} // namespace ve
