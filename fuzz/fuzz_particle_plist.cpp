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
#include "platform/gl/HeadlessSurface.h"

namespace {

struct ScratchFile {
    std::string path = "/tmp/fuzz_particle_plist_" + std::to_string(getpid()) + ".plist";
    ~ScratchFile() { std::remove(path.c_str()); }
};

// Textures and buffers need a current context; one surface serves the whole run.
bool glReady()
{
    static const bool ready = [] {
        std::string error;
        auto* surface = ve::platform::HeadlessSurface::create(ve::platform::HeadlessOptions{}, error).release();
        if (!surface) return false;
        surface->makeCurrent();
        ve::VeConfiguration::sharedConfiguration()->gatherGLCapabilities();
        ve::veGLSetProcLoader([surface](const char* name) { return surface->procAddress(name); });
        return true;
    }();
    return ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFile scratch;
    if (!glReady()) return 0;
    std::FILE* f = std::fopen(scratch.path.c_str(), "wb");
    if (f == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::uint32_t seed = 12345;
    ve::VeParticleSystem::setRandomSource([&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed & 0x7FFFFFFFu;
    });
    if (ve::VeParticleSystemQuad* system = ve::VeParticleSystemQuad::create(scratch.path.c_str())) {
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
