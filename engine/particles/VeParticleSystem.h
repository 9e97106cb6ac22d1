/*
 * Declares a particle record, the interface a shared batch offers for drawing, and the emitter
 * class that owns a pool of particle records. Spawn settings such as life, colour, size, spin,
 * angle and speed are copied into each particle when it spawns, so changing them affects only
 * later particles. Gravity, position type and emitter mode are read again every frame. The loaders
 * fill the same fields the setters use. Subclasses draw by overriding writeParticleQuad and
 * postUpdate, which update calls in that order.
 */
#pragma once
// The 2D particle emitter and simulator. Every frame it emits particles at a steady rate, then
// ages, moves, recolours, resizes and spins the live ones and hands each to writeParticleQuad.
// Gravity mode flings particles with a speed and direction under gravity, radial and
// tangential acceleration; radius mode circles them around the emitter. Concrete kinds supply
// the drawing (VeParticleSystemQuad). Live particles stay packed at the start of the array.

#include "engine/core/VeNode.h"
#include "engine/render/VeProtocols.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ve {

class VeDictionary;
class VeTexture2D;
class VeTextureAtlas;

// Each delta is a per-second rate applied by update, timeToLive counts down in seconds, and
// startPos is the reference point at spawn.
struct veParticle {
    VePoint pos;
    VePoint startPos;
    _veColor4F color;
    _veColor4F deltaColor;
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;
    // The quad slot within this system's range of the batch atlas; spawnParticle leaves it alone,
    // so it survives slot reuse.
    unsigned int atlasIndex;
    // Read only in gravity mode; dir is the velocity, integrated every frame.
    struct {
        VePoint dir;
        float radialAccel;
        float tangentialAccel;
    } modeA;
    // Read only in radius mode; angle and degreesPerSecond are in radians, and radius changes by
    // deltaRadius each second.
    struct {
        float angle;
        float degreesPerSecond;
        float radius;
        float deltaRadius;
    } modeB;
};

// What a node must offer for particle systems to draw through it: a texture, an atlas holding
// the systems' quads, and hiding one quad.
class ParticleQuadBatch {
public:
    virtual ~ParticleQuadBatch() = default;
    virtual VeTexture2D* getTexture() = 0;
    virtual VeTextureAtlas* getTextureAtlas() = 0;
    // index is absolute in the atlas: the system's atlas index plus the particle's.
    virtual void hideParticleQuad(unsigned int index) = 0;
};

enum {
    // Compared against float fields: a duration of -1 emits forever, an end size of -1 keeps the
    // size, and an end radius of -1 keeps the radius.
    kVeParticleDurationInfinity = -1,
    kVeParticleStartSizeEqualToEndSize = -1,
    kVeParticleStartRadiusEqualToEndRadius = -1,
};
// Free and Relative offset particles by how far the reference point has moved since their spawn;
// Grouped draws them in node space, so they move with the node.
enum { kVePositionTypeFree = 0, kVePositionTypeRelative = 1, kVePositionTypeGrouped = 2 };
// Selects which of modeA and modeB spawn and update read.
enum { kVeParticleModeGravity = 0, kVeParticleModeRadius = 1 };

class VeParticleSystem : public VeNode, public VeTextureProtocol {
public:
    // Most particles one system may hold: the reach of the renderer's 16-bit indices, and a
    // bound on what a particle file can make us allocate.
    static constexpr unsigned int kMaxParticles = 16384;

    // Raw draws in [0, 2^31); each spawn value takes r * 2^-31 * 2 - 1. Defaults to rand();
    // an empty function restores it.
    static void setRandomSource(std::function<std::uint32_t()> source);

    VeParticleSystem() = default;
    ~VeParticleSystem() override;

    // Uses a pool of 150 particles.
    bool init() override;
    // Sizes the pool, resets blend, position type, mode and auto-removal, and schedules update; on
    // a false return nothing has been scheduled.
    virtual bool initWithParticleCount(unsigned int numberOfParticles);
    // Loading from a particle file (a property list); false when it cannot be used.
    bool initWithFile(const char* plistFile);
    // dirname prefixes the texture file name and may be null.
    bool initWithDictionary(VeDictionary* dictionary, const char* dirname);

    void update(float dt) override;
    // Runs a frame with dt 0: nothing moves, but every quad is rewritten and particles whose life
    // is already zero are removed.
    virtual void updateWithoutTime() { update(0.0f); }
    // Restarts emission and kills every live particle at its next update.
    void resetSystem();
    // Spawns into the next free slot; returns false when the pool is at m_uTotalParticles or at
    // the array size.
    bool emitOne();
    // Fills every field except atlasIndex from the configuration plus a random variance.
    void spawnParticle(veParticle* particle);

    // Accessors.
    virtual ParticleQuadBatch* getBatchNode() { return m_pBatchNode; }
    virtual void setBatchNode(ParticleQuadBatch* batchNode);
    // Offset of this system's first quad in the batch atlas.
    virtual unsigned int getAtlasIndex() { return m_uAtlasIndex; }
    virtual void setAtlasIndex(unsigned int index) { m_uAtlasIndex = index; }
    // The number of live particles, which are the first entries of getParticles().
    virtual unsigned int getParticleCount() { return m_uParticleCount; }
    virtual float getDuration() { return m_fDuration; }
    virtual void setDuration(float v) { m_fDuration = v; }
    virtual const VePoint& getSourcePosition() { return m_tSourcePosition; }
    // Centre of emission; each spawn adds up to plus or minus the variance on each axis.
    virtual void setSourcePosition(const VePoint& v) { m_tSourcePosition = v; }
    virtual const VePoint& getSourcePositionVariance() { return m_tPosVar; }
    virtual void setSourcePositionVariance(const VePoint& v) { m_tPosVar = v; }
    virtual float getLifespan() { return m_fLife; }
    // In seconds; each particle's life is clamped at zero.
    virtual void setLifespan(float v) { m_fLife = v; }
    virtual float getLifespanVariance() { return m_fLifeVar; }
    virtual void setLifespanVariance(float v) { m_fLifeVar = v; }
    virtual float getAngle() { return m_fAngle; }
    // In degrees; converted to radians at spawn.
    virtual void setAngle(float v) { m_fAngle = v; }
    virtual float getAngleVariance() { return m_fAngleVar; }
    virtual void setAngleVariance(float v) { m_fAngleVar = v; }
    virtual const VePoint& getGravity() { return modeA.gravity; }
    // Read every frame, so a change also affects particles already alive.
    virtual void setGravity(const VePoint& v) { modeA.gravity = v; }
    virtual float getSpeed() { return modeA.speed; }
    virtual void setSpeed(float v) { modeA.speed = v; }
    virtual float getSpeedVariance() { return modeA.speedVar; }
    virtual void setSpeedVariance(float v) { modeA.speedVar = v; }
    virtual float getTangentialAccel() { return modeA.tangentialAccel; }
    virtual void setTangentialAccel(float v) { modeA.tangentialAccel = v; }
    virtual float getTangentialAccelVariance() { return modeA.tangentialAccelVar; }
    virtual void setTangentialAccelVariance(float v) { modeA.tangentialAccelVar = v; }
    virtual float getRadialAccel() { return modeA.radialAccel; }
    virtual void setRadialAccel(float v) { modeA.radialAccel = v; }
    virtual float getRadialAccelVariance() { return modeA.radialAccelVar; }
    virtual void setRadialAccelVariance(float v) { modeA.radialAccelVar = v; }
    virtual bool getRotationIsDir() { return modeA.rotationIsDir; }
    // When true, the spawn rotation follows the velocity direction and replaces the drawn spin.
    virtual void setRotationIsDir(bool v) { modeA.rotationIsDir = v; }
    virtual float getStartRadius() { return modeB.startRadius; }
    virtual void setStartRadius(float v) { modeB.startRadius = v; }
    virtual float getStartRadiusVariance() { return modeB.startRadiusVar; }
    virtual void setStartRadiusVariance(float v) { modeB.startRadiusVar = v; }
    virtual float getEndRadius() { return modeB.endRadius; }
    virtual void setEndRadius(float v) { modeB.endRadius = v; }
    virtual float getEndRadiusVariance() { return modeB.endRadiusVar; }
    virtual void setEndRadiusVariance(float v) { modeB.endRadiusVar = v; }
    virtual float getRotatePerSecond() { return modeB.rotatePerSecond; }
    // Degrees per second; each particle stores it in radians.
    virtual void setRotatePerSecond(float v) { modeB.rotatePerSecond = v; }
    virtual float getRotatePerSecondVariance() { return modeB.rotatePerSecondVar; }
    virtual void setRotatePerSecondVariance(float v) { modeB.rotatePerSecondVar = v; }
    virtual bool isActive() { return m_bIsActive; }
    virtual bool isBlendAdditive();
    // Does not call updateBlendFunc.
    virtual void setBlendAdditive(bool additive);
    virtual float getStartSize() { return m_fStartSize; }
    virtual void setStartSize(float v) { m_fStartSize = v; }
    virtual float getStartSizeVariance() { return m_fStartSizeVar; }
    virtual void setStartSizeVariance(float v) { m_fStartSizeVar = v; }
    virtual float getEndSize() { return m_fEndSize; }
    // -1 keeps the size constant.
    virtual void setEndSize(float v) { m_fEndSize = v; }
    virtual float getEndSizeVariance() { return m_fEndSizeVar; }
    virtual void setEndSizeVariance(float v) { m_fEndSizeVar = v; }
    virtual const _veColor4F& getStartColor() { return m_tStartColor; }
    virtual void setStartColor(const _veColor4F& v) { m_tStartColor = v; }
    virtual const _veColor4F& getStartColorVariance() { return m_tStartColorVar; }
    virtual void setStartColorVariance(const _veColor4F& v) { m_tStartColorVar = v; }
    virtual const _veColor4F& getEndColor() { return m_tEndColor; }
    virtual void setEndColor(const _veColor4F& v) { m_tEndColor = v; }
    virtual const _veColor4F& getEndColorVariance() { return m_tEndColorVar; }
    virtual void setEndColorVariance(const _veColor4F& v) { m_tEndColorVar = v; }
    virtual float getStartSpin() { return m_fStartSpin; }
    virtual void setStartSpin(float v) { m_fStartSpin = v; }
    virtual float getStartSpinVariance() { return m_fStartSpinVar; }
    virtual void setStartSpinVariance(float v) { m_fStartSpinVar = v; }
    virtual float getEndSpin() { return m_fEndSpin; }
    virtual void setEndSpin(float v) { m_fEndSpin = v; }
    virtual float getEndSpinVariance() { return m_fEndSpinVar; }
    virtual void setEndSpinVariance(float v) { m_fEndSpinVar = v; }
    virtual float getEmissionRate() { return m_fEmissionRate; }
    virtual void setEmissionRate(float v)
    {
        if (v != m_fEmissionRate) markPictureChanged();  // a system without particles may start emitting
        m_fEmissionRate = v;
    }
    virtual unsigned int getTotalParticles() { return m_uTotalParticles; }
    // Does not resize the array; emitOne never goes past the array's size, so values above the
    // allocated count take effect only after reallocation.
    virtual void setTotalParticles(unsigned int v) { m_uTotalParticles = v; }
    VeTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(VeTexture2D* texture) override;
    _veBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(_veBlendFunc blendFunc) override;
    virtual bool getOpacityModifyRGB() { return m_bOpacityModifyRGB; }
    virtual void setOpacityModifyRGB(bool v) { m_bOpacityModifyRGB = v; }
    virtual int getPositionType() { return m_ePositionType; }
    // One of the kVePositionType values; read every frame.
    virtual void setPositionType(int v) { m_ePositionType = v; }
    virtual bool isAutoRemoveOnFinish() { return m_bIsAutoRemoveOnFinish; }
    // When set, the system unschedules itself and leaves its parent once its last particle dies.
    virtual void setAutoRemoveOnFinish(bool v) { m_bIsAutoRemoveOnFinish = v; }
    virtual int getEmitterMode() { return m_nEmitterMode; }
    virtual void setEmitterMode(int v) { m_nEmitterMode = v; }

    // Called by update for each live particle with its final draw position; the default draws
    // nothing.
    virtual void writeParticleQuad(veParticle* particle, const VePoint& newPosition) {}
    // Called at the end of update, only when there is no batch node.
    virtual void postUpdate() {}
    // Called by setTexture and by setBlendFunc when the pair changes.
    virtual void updateBlendFunc();

    const std::string& getPlistFile() const { return m_sPlistFile; }
    // Live particles processed by the last update (what the renderer draws).
    unsigned int getParticleIndex() const { return m_uParticleIdx; }
    // The first getParticleCount() entries are live; the pointer becomes invalid whenever the
    // array is reallocated.
    const veParticle* getParticles() const { return m_particles.data(); }
    // Seconds since emission started, clamped to the duration once emission ends.
    float getElapsed() const { return m_fElapsed; }

protected:
    // Grows or shrinks the particle array; false when it cannot hold n particles.
    bool allocateParticles(unsigned int n);
    // The point that particle offsets are measured against, chosen by position type.
    VePoint referencePoint();

    // Full path of the loaded file, set by initWithFile.
    std::string m_sPlistFile;
    float m_fElapsed = 0;
    struct {
        VePoint gravity;
        float speed = 0, speedVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
        bool rotationIsDir = false;
    } modeA;
    struct {
        float startRadius = 0, startRadiusVar = 0;
        float endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
    } modeB;
    std::vector<veParticle> m_particles;
    // Seconds of emission not yet turned into particles.
    float m_fEmitCounter = 0;
    // Live particles drawn by the last update.
    unsigned int m_uParticleIdx = 0;
    // Not released by the destructor.
    ParticleQuadBatch* m_pBatchNode = nullptr;
    unsigned int m_uAtlasIndex = 0;
    unsigned int m_uAllocatedParticles = 0;
    // True while emitting; cleared when the duration runs out and set again by resetSystem.
    bool m_bIsActive = true;
    unsigned int m_uParticleCount = 0;
    float m_fDuration = 0;
    VePoint m_tSourcePosition;
    VePoint m_tPosVar;
    float m_fLife = 0, m_fLifeVar = 0;
    float m_fAngle = 0, m_fAngleVar = 0;
    float m_fStartSize = 0, m_fStartSizeVar = 0;
    float m_fEndSize = 0, m_fEndSizeVar = 0;
    _veColor4F m_tStartColor{}, m_tStartColorVar{}, m_tEndColor{}, m_tEndColorVar{};
    float m_fStartSpin = 0, m_fStartSpinVar = 0;
    float m_fEndSpin = 0, m_fEndSpinVar = 0;
    float m_fEmissionRate = 0;
    // The emission cap; it can sit below the array size, or above it through setTotalParticles.
    unsigned int m_uTotalParticles = 0;
    // Assigned through setTexture and released in the destructor.
    VeTexture2D* m_pTexture = nullptr;
    _veBlendFunc m_tBlendFunc = kVeBlendFuncPremultiplied;
    bool m_bOpacityModifyRGB = false;
    int m_ePositionType = kVePositionTypeFree;
    bool m_bIsAutoRemoveOnFinish = false;
    int m_nEmitterMode = kVeParticleModeGravity;
};

}  // namespace ve
