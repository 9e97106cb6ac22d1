/*
 * Implements particle emission and simulation. Each update adds elapsed time to an emission
 * counter and calls emitOne for each whole interval; emitOne fills the next free slot through
 * spawnParticle. Update then ages and moves every live particle and hands it to writeParticleQuad
 * with its draw position. The first m_uParticleCount slots hold the live particles. A dead
 * particle is replaced by the last live one, and with a batch node its atlas slot moves with that
 * swap. initWithParticleCount must run first, because it sizes the array and schedules update;
 * every system draws from one shared random source.
 */
#include "engine/particles/VeParticleSystem.h"

#include "engine/render/VeTexture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace ve {
namespace {

// A function-local static, so every system in the process shares one source; while it is empty,
// draws fall back to std::rand().
std::function<std::uint32_t()>& randomSource()
{
    static std::function<std::uint32_t()> source;
    return source;
}

// One draw in [-1, 1).
float randomMinus1To1()
{
    const std::function<std::uint32_t()>& source = randomSource();
    const std::uint32_t r = source ? source() : static_cast<std::uint32_t>(std::rand());
    // The mask keeps the low 31 bits, so r / 2^31 lies in [0, 1) and the result in [-1, 1); for
    // example, r = 2^30 gives 0.5 * 2 - 1 = 0.
    return static_cast<float>(static_cast<double>(r & 0x7FFFFFFFu) / 2147483648.0 * 2.0 - 1.0);
}

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

void VeParticleSystem::setRandomSource(std::function<std::uint32_t()> source) { randomSource() = std::move(source); }

VeParticleSystem::~VeParticleSystem()
{
    // A system refused by its factory was scheduled by initialisation and never ran.
    unscheduleUpdate();
    VE_SAFE_RELEASE(m_pTexture);
}

bool VeParticleSystem::init() { return initWithParticleCount(150); }

bool VeParticleSystem::allocateParticles(unsigned int n)
{
    // Checked before any allocation, so a count read from a particle file cannot request a huge
    // array; when n is too large the array is left untouched.
    if (n > kMaxParticles) {
        std::fprintf(stderr, "particle system: %u particles asked, at most %u allowed\n", n, kMaxParticles);
        return false;
    }
    try {
        // Every slot becomes a value-initialised particle, whatever it held before.
        m_particles.assign(n, veParticle{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool VeParticleSystem::initWithParticleCount(unsigned int numberOfParticles)
{
    m_uTotalParticles = numberOfParticles;
    if (!allocateParticles(numberOfParticles)) return false;
    m_uAllocatedParticles = numberOfParticles;
    // With a batch node, slot i owns quad i of this system's range in the atlas; without one,
    // setBatchNode numbers the slots later.
    if (m_pBatchNode)
        for (unsigned int i = 0; i < m_uTotalParticles; ++i) m_particles[i].atlasIndex = i;
    m_bIsActive = true;
    m_tBlendFunc = kVeBlendFuncPremultiplied;
    m_ePositionType = kVePositionTypeFree;
    m_nEmitterMode = kVeParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    // From here on update runs every frame at priority 1.
    scheduleUpdateWithPriority(1);
    return true;
}

bool VeParticleSystem::emitOne()
{
    // Both bounds matter: setTotalParticles can raise m_uTotalParticles without growing the array,
    // so the array size is the hard cap.
    if (m_uParticleCount >= m_uTotalParticles || m_uParticleCount >= m_particles.size()) return false;
    // The slot keeps its atlasIndex because spawnParticle never writes it; update parks the freed
    // atlas index in exactly this slot.
    spawnParticle(&m_particles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

VePoint VeParticleSystem::referencePoint()
{
    // Free gives the node origin in world space, Relative gives the node position in its parent,
    // and Grouped gives (0, 0), which update ignores for that type.
    if (m_ePositionType == kVePositionTypeFree) return convertToWorldSpace(VePoint(0, 0));
    if (m_ePositionType == kVePositionTypeRelative) return m_obPosition;
    return VePoint(0, 0);
}

void VeParticleSystem::spawnParticle(veParticle* p)
{
    // Life is clamped at zero. Each delta below divides by it, giving a per-second rate that
    // reaches the end value just as timeToLive reaches zero.
    p->timeToLive = std::max(0.0f, m_fLife + m_fLifeVar * randomMinus1To1());
    p->pos.x = m_tSourcePosition.x + m_tPosVar.x * randomMinus1To1();
    p->pos.y = m_tSourcePosition.y + m_tPosVar.y * randomMinus1To1();

    // Each channel is clamped to [0, 1] after its variance is applied; the statements below draw
    // in r, g, b, a order, start colour before end colour.
    auto channel = [](float base, float variance) { return clampFloat(base + variance * randomMinus1To1(), 0, 1); };
    _veColor4F start;
    start.r = channel(m_tStartColor.r, m_tStartColorVar.r);
    start.g = channel(m_tStartColor.g, m_tStartColorVar.g);
    start.b = channel(m_tStartColor.b, m_tStartColorVar.b);
    start.a = channel(m_tStartColor.a, m_tStartColorVar.a);
    _veColor4F end;
    end.r = channel(m_tEndColor.r, m_tEndColorVar.r);
    end.g = channel(m_tEndColor.g, m_tEndColorVar.g);
    end.b = channel(m_tEndColor.b, m_tEndColorVar.b);
    end.a = channel(m_tEndColor.a, m_tEndColorVar.a);
    const float ttl = p->timeToLive;
    p->color = start;
    // Example: start alpha 1, end alpha 0 and a life of 2 s give deltaColor.a = -0.5 per second.
    p->deltaColor = {(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                     (end.a - start.a) / ttl};

    p->size = std::max(0.0f, m_fStartSize + m_fStartSizeVar * randomMinus1To1());
    // The -1 sentinel keeps the size constant and skips the end-size draw, so it changes how many
    // draws one spawn takes.
    if (m_fEndSize == kVeParticleStartSizeEqualToEndSize) {
        p->deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, m_fEndSize + m_fEndSizeVar * randomMinus1To1());
        p->deltaSize = (endSize - p->size) / ttl;
    }

    p->rotation = m_fStartSpin + m_fStartSpinVar * randomMinus1To1();
    const float endSpin = m_fEndSpin + m_fEndSpinVar * randomMinus1To1();
    p->deltaRotation = (endSpin - p->rotation) / ttl;

    // Grouped particles get no startPos here; update never reads it for that position type.
    if (m_ePositionType == kVePositionTypeFree)
        p->startPos = convertToWorldSpace(VePoint(0, 0));
    else if (m_ePositionType == kVePositionTypeRelative)
        p->startPos = m_obPosition;

    // The angle is configured in degrees and converted to radians for cos and sin.
    const float a = (m_fAngle + m_fAngleVar * randomMinus1To1()) * kDegreesToRadians;
    if (m_nEmitterMode == kVeParticleModeGravity) {
        const float speed = modeA.speed + modeA.speedVar * randomMinus1To1();
        // Example: angle 90 and speed 100 give dir close to (0, 100).
        p->modeA.dir = VePoint(std::cos(a), std::sin(a)) * speed;
        p->modeA.radialAccel = modeA.radialAccel + modeA.radialAccelVar * randomMinus1To1();
        p->modeA.tangentialAccel = modeA.tangentialAccel + modeA.tangentialAccelVar * randomMinus1To1();
        if (modeA.rotationIsDir) p->rotation = pointToAngle(p->modeA.dir) * -57.29578f;
    } else {
        p->modeB.radius = modeB.startRadius + modeB.startRadiusVar * randomMinus1To1();
        // Drawn before the sentinel test, so every radius-mode spawn takes the same number of
        // draws.
        const float endRadiusDraw = randomMinus1To1();
        if (modeB.endRadius == kVeParticleStartRadiusEqualToEndRadius)
            p->modeB.deltaRadius = 0;
        else
            p->modeB.deltaRadius = (modeB.endRadius + modeB.endRadiusVar * endRadiusDraw - p->modeB.radius) / ttl;
        // degreesPerSecond holds radians per second, because rotatePerSecond is scaled by the same
        // factor as the angle.
        p->modeB.angle = a;
        p->modeB.degreesPerSecond =
            (modeB.rotatePerSecond + modeB.rotatePerSecondVar * randomMinus1To1()) * kDegreesToRadians;
    }
}

void VeParticleSystem::resetSystem()
{
    markPictureChanged();  // a system that had ended starts emitting: its frames are drawn again
    m_bIsActive = true;
    m_fElapsed = 0;
    // Live particles are not removed here. With timeToLive at 0, the next update, even with dt 0,
    // finds them dead and frees their slots and atlas quads.
    for (unsigned int i = 0; i < m_uParticleCount; ++i) m_particles[i].timeToLive = 0;
}

void VeParticleSystem::update(float dt)
{
    // Emission stops when the system is inactive or the rate is zero; otherwise 1 / rate is the
    // number of seconds between particles.
    if (m_bIsActive && m_fEmissionRate != 0.0f) {
        const float rate = 1.0f / m_fEmissionRate;
        if (m_uParticleCount < m_uTotalParticles) {
            // Time accumulates only while the pool has room, so a full pool does not save up a
            // burst for later.
            m_fEmitCounter += dt;
            // Example: 10 per second means 0.1 s apart, so dt 0.25 emits two particles (0.25, then
            // 0.15, both over 0.1) and keeps 0.05.
            while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
                if (!emitOne()) break;
                m_fEmitCounter -= rate;
            }
        }
        m_fElapsed += dt;
        // Duration -1 never ends. Otherwise, once the duration passes, elapsed is clamped to it
        // and the counter is cleared, so a later reset starts with no leftover burst.
        if (m_fDuration != kVeParticleDurationInfinity && m_fDuration < m_fElapsed) {
            m_bIsActive = false;
            m_fElapsed = m_fDuration;
            m_fEmitCounter = 0;
        }
    }

    m_uParticleIdx = 0;
    // Taken once per frame, before the loop, so every particle is offset from the same point.
    const VePoint currentPosition = referencePoint();

    // An invisible system still emits, but it neither ages nor draws its particles.
    if (m_bVisible) {
        while (m_uParticleIdx < m_uParticleCount) {
            veParticle* p = &m_particles[m_uParticleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive > 0) {
                if (m_nEmitterMode == kVeParticleModeRadius) {
                    p->modeB.angle += p->modeB.degreesPerSecond * dt;
                    p->modeB.radius += p->modeB.deltaRadius * dt;
                    // Radius mode sets the position from angle and radius alone; the minus signs
                    // put angle 0 at radius 50 at (-50, 0).
                    p->pos.x = -std::cos(p->modeB.angle) * p->modeB.radius;
                    p->pos.y = -std::sin(p->modeB.angle) * p->modeB.radius;
                } else {
                    VePoint radial(0, 0);
                    // radial is the unit vector from the emitter origin to the particle, and the
                    // test keeps normalizePoint off the zero vector. tangential is that vector
                    // turned a quarter turn counter-clockwise.
                    if (p->pos.x != 0.0f || p->pos.y != 0.0f) radial = normalizePoint(p->pos);
                    VePoint tangential(-radial.y, radial.x);
                    radial = radial * p->modeA.radialAccel;
                    tangential = tangential * p->modeA.tangentialAccel;
                    // Velocity is updated before position, so this frame's acceleration already
                    // moves the particle.
                    const VePoint step = (radial + tangential + modeA.gravity) * dt;
                    p->modeA.dir = p->modeA.dir + step;
                    p->pos = p->pos + p->modeA.dir * dt;
                }
                p->color.r += p->deltaColor.r * dt;
                p->color.g += p->deltaColor.g * dt;
                p->color.b += p->deltaColor.b * dt;
                p->color.a += p->deltaColor.a * dt;
                p->size = std::max(0.0f, p->size + p->deltaSize * dt);
                p->rotation += p->deltaRotation * dt;

                VePoint newPos = p->pos;
                // Non-grouped particles are shifted back by how far the reference point has moved
                // since they spawned, so they stay where they were emitted. If the emitter moved
                // (10, 0), the particle is drawn 10 units further left relative to it.
                if (m_ePositionType != kVePositionTypeGrouped)
                    newPos = p->pos - (currentPosition - p->startPos);
                // In a batch the quad is placed in the batch's space, so the node position is
                // added.
                if (m_pBatchNode) newPos = newPos + m_obPosition;
                writeParticleQuad(p, newPos);
                ++m_uParticleIdx;
            } else {
                const unsigned int deadAtlasIndex = p->atlasIndex;
                // The last live particle moves into the hole, keeping the live range packed. It
                // has not been aged yet this frame, and the index does not advance, so it is aged
                // once when this slot is examined again.
                if (m_uParticleIdx != m_uParticleCount - 1) m_particles[m_uParticleIdx] = m_particles[m_uParticleCount - 1];
                if (m_pBatchNode) {
                    m_pBatchNode->hideParticleQuad(m_uAtlasIndex + deadAtlasIndex);
                    // The freed atlas index moves to the slot just past the live range, where
                    // emitOne spawns next, so the next particle reuses the quad hidden above.
                    m_particles[m_uParticleCount - 1].atlasIndex = deadAtlasIndex;
                }
                --m_uParticleCount;
                // Removal happens only when the last particle dies, not when emission ends.
                if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish) {
                    unscheduleUpdate();
                    // The parent may hold the last reference: nothing of this node is used after.
                    if (m_pParent) m_pParent->removeChild(this, true);
                    return;
                }
            }
        }
    }
    // A standalone system gets postUpdate once all its quads are written; a batched system does
    // not.
    if (!m_pBatchNode) postUpdate();
}

void VeParticleSystem::setTexture(VeTexture2D* texture)
{
    // For the same texture, the blend function is not recomputed either.
    if (m_pTexture == texture) return;
    veAssignRetained(m_pTexture, texture);
    updateBlendFunc();
}

void VeParticleSystem::updateBlendFunc()
{
    if (!m_pTexture) return;
    // Only the pair ONE, ONE_MINUS_SRC_ALPHA is adjusted. It is kept, with opacity-modified RGB,
    // for a premultiplied texture, and replaced by kVeBlendFuncStraight otherwise; any other pair
    // leaves opacity modification off.
    m_bOpacityModifyRGB = false;
    if (m_tBlendFunc.src == GL_ONE && m_tBlendFunc.dst == GL_ONE_MINUS_SRC_ALPHA) {
        if (m_pTexture->hasPremultipliedAlpha())
            m_bOpacityModifyRGB = true;
        else
            m_tBlendFunc = kVeBlendFuncStraight;
    }
}

void VeParticleSystem::setBlendFunc(_veBlendFunc blendFunc)
{
    // An unchanged pair skips updateBlendFunc, so m_bOpacityModifyRGB keeps its value.
    if (m_tBlendFunc.src != blendFunc.src || m_tBlendFunc.dst != blendFunc.dst) {
        m_tBlendFunc = blendFunc;
        updateBlendFunc();
    }
}

bool VeParticleSystem::isBlendAdditive()
{
    // Additive means exactly the pair SRC_ALPHA, ONE, which is what setBlendAdditive(true) stores.
    return m_tBlendFunc.src == GL_SRC_ALPHA && m_tBlendFunc.dst == GL_ONE;
}

void VeParticleSystem::setBlendAdditive(bool additive)
{
    // Turning additive off picks premultiplied when there is no texture yet or the texture is
    // premultiplied, and straight otherwise; updateBlendFunc is not called here.
    if (additive)
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE};
    else if (!m_pTexture || m_pTexture->hasPremultipliedAlpha())
        m_tBlendFunc = kVeBlendFuncPremultiplied;
    else
        m_tBlendFunc = kVeBlendFuncStraight;
}

void VeParticleSystem::setBatchNode(ParticleQuadBatch* batchNode)
{
    // A new batch numbers slot i to quad i; setting null keeps the old indices.
    if (m_pBatchNode == batchNode) return;
    m_pBatchNode = batchNode;
    if (batchNode)
        for (unsigned int i = 0; i < m_uTotalParticles && i < m_particles.size(); ++i) m_particles[i].atlasIndex = i;
}

}  // namespace ve
