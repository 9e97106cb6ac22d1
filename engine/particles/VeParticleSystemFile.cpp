// Configuring a particle system from a particle file: a property list with the emitter's
// parameters and, optionally, its image embedded as base64 text of zlib or gzip data.
#include "engine/core/VeDictionary.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeString.h"
#include "engine/particles/VeParticleSystem.h"
#include "engine/render/VeImage.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "engine/support/ZipUtils.h"
#include "engine/support/base64.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace ve {
namespace {

// Every scalar of the file reads as text; an absent key reads as the empty text.
class Keys {
public:
    // Holds the dictionary without retaining it, so the caller keeps it alive while Keys is in
    // use.
    explicit Keys(VeDictionary* dictionary) : m_pDict(dictionary) {}
    std::string text(const char* key) const
    {
        const VeString* value = m_pDict->valueForKey(key);
        // Returns a copy, so the text outlives the lookup.
        return value ? value->getCString() : std::string();
    }
    float f(const char* key) const { return VeString(text(key)).floatValue(); }
    int i(const char* key) const { return VeString(text(key)).intValue(); }
    bool b(const char* key) const { return VeString(text(key)).boolValue(); }
    // Builds key names from the prefix: "startColor" reads startColorRed, startColorGreen,
    // startColorBlue and startColorAlpha.
    _veColor4F colour(const char* prefix) const
    {
        const std::string p(prefix);
        return {f((p + "Red").c_str()), f((p + "Green").c_str()), f((p + "Blue").c_str()), f((p + "Alpha").c_str())};
    }

private:
    VeDictionary* m_pDict;
};

// Releases with std::free the buffers handed back by the decoding steps, on every return path.
struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};
using MallocBuffer = std::unique_ptr<unsigned char, FreeDeleter>;

}  // namespace

bool VeParticleSystem::initWithFile(const char* plistFile)
{
    if (plistFile == nullptr) return false;
    // The file is read by its full path, but the texture directory comes from the name as given.
    m_sPlistFile = VeFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    VeDictionary* dict = VeDictionary::createWithContentsOfFileRetained(m_sPlistFile.c_str());
    if (dict == nullptr) {
        std::fprintf(stderr, "particle system: cannot read %s\n", plistFile);
        return false;
    }
    const std::string path(plistFile);
    const size_t slash = path.rfind('/');
    // Keeps the trailing slash: "fx/fire.plist" gives "fx/", and a bare name gives the empty
    // string.
    const std::string dirname = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const bool ok = initWithDictionary(dict, dirname.c_str());
    // Released once every field is copied out; Keys keeps no reference beyond initWithDictionary.
    dict->release();
    return ok;
}

bool VeParticleSystem::initWithDictionary(VeDictionary* dictionary, const char* dirname)
{
    if (dictionary == nullptr) return false;
    const Keys k(dictionary);
    const std::string directory = dirname ? dirname : "";

    // Checked before the unsigned cast. initWithParticleCount resets blend, mode and position
    // type, so it must run before the fields below are read.
    const int maxParticles = k.i("maxParticles");
    if (maxParticles < 0 || !initWithParticleCount(static_cast<unsigned int>(maxParticles))) {
        std::fprintf(stderr, "particle system: cannot make room for %d particles\n", maxParticles);
        return false;
    }
    m_fAngle = k.f("angle");
    m_fAngleVar = k.f("angleVariance");
    m_fDuration = k.f("duration");
    // The raw pair from the file; setTexture below may still adjust it through updateBlendFunc.
    m_tBlendFunc.src = static_cast<GLenum>(k.i("blendFuncSource"));
    m_tBlendFunc.dst = static_cast<GLenum>(k.i("blendFuncDestination"));
    m_tStartColor = k.colour("startColor");
    m_tStartColorVar = k.colour("startColorVariance");
    m_tEndColor = k.colour("finishColor");
    m_tEndColorVar = k.colour("finishColorVariance");
    m_fStartSize = k.f("startParticleSize");
    m_fStartSizeVar = k.f("startParticleSizeVariance");
    m_fEndSize = k.f("finishParticleSize");
    m_fEndSizeVar = k.f("finishParticleSizeVariance");
    const float x = k.f("sourcePositionx");
    const float y = k.f("sourcePositiony");
    // The source position moves the node itself, not m_tSourcePosition.
    setPosition(VePoint(x, y));
    m_tPosVar = VePoint(k.f("sourcePositionVariancex"), k.f("sourcePositionVariancey"));
    m_fStartSpin = k.f("rotationStart");
    m_fStartSpinVar = k.f("rotationStartVariance");
    m_fEndSpin = k.f("rotationEnd");
    m_fEndSpinVar = k.f("rotationEndVariance");

    // Only the keys of the chosen mode are read; the other group keeps its earlier values.
    m_nEmitterMode = k.i("emitterType");
    if (m_nEmitterMode == kVeParticleModeGravity) {
        modeA.gravity = VePoint(k.f("gravityx"), k.f("gravityy"));
        modeA.speed = k.f("speed");
        modeA.speedVar = k.f("speedVariance");
        modeA.radialAccel = k.f("radialAcceleration");
        modeA.radialAccelVar = k.f("radialAccelVariance");
        modeA.tangentialAccel = k.f("tangentialAcceleration");
        modeA.tangentialAccelVar = k.f("tangentialAccelVariance");
        modeA.rotationIsDir = k.b("rotationIsDir");
    } else if (m_nEmitterMode == kVeParticleModeRadius) {
        modeB.startRadius = k.f("maxRadius");
        modeB.startRadiusVar = k.f("maxRadiusVariance");
        // The file's maxRadius becomes the start radius and minRadius the end radius; the end
        // radius gets no variance.
        modeB.endRadius = k.f("minRadius");
        modeB.endRadiusVar = 0;
        modeB.rotatePerSecond = k.f("rotatePerSecond");
        modeB.rotatePerSecondVar = k.f("rotatePerSecondVariance");
    } else {
        std::fprintf(stderr, "particle system: unknown emitter type %d\n", m_nEmitterMode);
        return false;
    }
    m_fLife = k.f("particleLifespan");
    m_fLifeVar = k.f("particleLifespanVariance");
    // Spends the whole pool once per lifespan: 100 particles living 2 s give 50 per second.
    m_fEmissionRate = static_cast<float>(m_uTotalParticles) / m_fLife;

    // A batched system takes no texture or opacity setting from the file.
    if (m_pBatchNode) return true;
    m_bOpacityModifyRGB = false;

    std::string textureName = k.text("textureFileName");
    const size_t slash = textureName.rfind('/');
    if (slash != std::string::npos) {
        // A directory other than the file's is replaced by the file's. With "fx/", both
        // "art/spark.png" and "spark.png" become "fx/spark.png".
        if (textureName.substr(0, slash + 1) != directory) textureName = directory + textureName.substr(slash + 1);
    } else {
        textureName = directory + textureName;
    }

    // A name that is only a directory names no image (and no cache key either).
    const bool named = !textureName.empty() && textureName.back() != '/';
    if (named) {
        VeFileUtils* files = VeFileUtils::sharedFileUtils();
        const bool notify = files->isNotifyMissingFile();
        // Notices for absent files are muted for this lookup and the previous setting restored, so
        // an absent image falls through quietly to the embedded data.
        files->setNotifyMissingFile(false);
        VeTexture2D* texture = VeTextureCache::instance()->addImage(textureName.c_str());
        files->setNotifyMissingFile(notify);
        if (texture) {
            setTexture(texture);
            return true;
        }
    }

    // Reached when there is no usable name or the named image did not load.
    const std::string data = k.text("textureImageData");
    if (data.empty()) return true;

    unsigned char* decodedRaw = nullptr;
    const int decodedLength =
        base64Decode(reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned int>(data.size()), &decodedRaw);
    MallocBuffer decoded(decodedRaw);
    if (!decoded || decodedLength <= 0) {
        std::fprintf(stderr, "particle system: embedded image of %s is not base64\n", m_sPlistFile.c_str());
        return false;
    }
    unsigned char* inflatedRaw = nullptr;
    const int inflatedLength = inflateMemory(decoded.get(), static_cast<unsigned int>(decodedLength), &inflatedRaw);
    MallocBuffer inflated(inflatedRaw);
    if (!inflated || inflatedLength <= 0) {
        std::fprintf(stderr, "particle system: embedded image of %s does not inflate\n", m_sPlistFile.c_str());
        return false;
    }
    auto* image = new VeImage();
    // The format is left for VeImage to detect from the data.
    if (!image->initWithImageData(inflated.get(), inflatedLength, VeImage::kFmtUnKnown, 0, 0, 8)) {
        image->release();
        std::fprintf(stderr, "particle system: embedded image of %s does not decode\n", m_sPlistFile.c_str());
        return false;
    }
    if (!named) {
        // Without a name there is no key that tells one embedded image from another: the
        // texture stays out of the cache and belongs to this system alone.
        VeTexture2D* texture = VeTextureCache::instance()->addImageWithKey(image, nullptr);
        image->release();
        setTexture(texture);
        // The reference from addImageWithKey is released once setTexture has assigned the texture.
        texture->release();
        return true;
    }
    VeTexture2D* texture = VeTextureCache::instance()->addImageWithKey(image, textureName.c_str());
    image->release();
    // A null texture still returns true, leaving the system without a texture.
    if (texture) setTexture(texture);
    return true;
}

}  // namespace ve
