// Arbitrary bytes as a particle file: loading fails cleanly or gives a system that simulates
// a few frames (draws from a fixed random sequence) and resizes without fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeConfiguration.h"
#include "engine/particles/VeParticleSystemQuad.h"
#include "engine/render/VeGLExtensions.h"
#include "engine/render/VeTextureCache.h"
#include "fuzz/FuzzSurface.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFile scratch("fuzz_particle_plist", ".plist");
    if (!fuzzGLContext() || !scratch.write(data, size)) return 0;

    std::uint32_t seed = 12345;
    ve::VeParticleSystem::setRandomSource([&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed & 0x7FFFFFFFu;
    });
    if (ve::VeParticleSystemQuad* system = ve::VeParticleSystemQuad::create(scratch.path().c_str())) {
        for (int i = 0; i < 3; ++i) system->update(0.1f);
        system->setTotalParticles(system->getTotalParticles() + 1);
        system->update(0.1f);
        if (system->getParticleCount() > system->getTotalParticles()) __builtin_trap();
    }
    ve::VeParticleSystem::setRandomSource(nullptr);
    ve::VePoolManager::sharedPoolManager()->pop();
    ve::VeTextureCache::instance()->removeAllTextures();
    return 0;
}
