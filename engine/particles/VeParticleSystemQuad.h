#pragma once
// The particle system the game creates: each live particle is drawn as one textured,
// coloured, optionally rotated square, all in one draw from the system's own quad atlas
// (refilled every frame), or through a particle batch's atlas when it has one.

#include "engine/particles/VeParticleSystem.h"

namespace ve {

class VeParticleSystemQuad : public VeParticleSystem {
public:
    VeParticleSystemQuad() = default;
    ~VeParticleSystemQuad() override;
    // Null when the particle file cannot be used.
    static VeParticleSystemQuad* create(const char* plistFile);

    bool initWithParticleCount(unsigned int numberOfParticles) override;
    void setTextureWithRect(VeTexture2D* texture, const VeRect& rect);
    void setTexture(VeTexture2D* texture) override;
    void setTotalParticles(unsigned int total) override;
    void setBatchNode(ParticleQuadBatch* batchNode) override;
    void writeParticleQuad(veParticle* particle, const VePoint& newPosition) override;
    void postUpdate() override;
    void draw() override;

    // The system's own quads (null inside a particle batch).
    VeTextureAtlas* getOwnAtlas() { return m_pAtlas; }

private:
    bool allocateBuffers();
    void setTexCoordsFromRect(const VeRect& rect);

    VeTextureAtlas* m_pAtlas = nullptr;
    VeRect m_tTextureRect;
};

}  // namespace ve
