#pragma once
// Process-wide store of engine facts and settings: the engine version entries and the GL
// driver's capabilities, probed once the director has a GL view. Every other setting read from it
// falls back to the caller's default.

#include "engine/core/VeObject.h"

#include <string>

namespace ve {

class VeDictionary;

class VeConfiguration : public VeObject {
public:
    static VeConfiguration* sharedConfiguration();
    static void purgeConfiguration();

    ~VeConfiguration() override;

    // Needs a current GL context.
    void gatherGLCapabilities();
    std::string dumpInfo() const;

    int getMaxTextureSize() const { return m_nMaxTextureSize; }
    int getMaxTextureUnits() const { return m_nMaxTextureUnits; }
    int getMaxSamplesAllowed() const { return m_nMaxSamplesAllowed; }
    bool supportsNPOT() const { return m_bSupportsNPOT; }
    bool supportsPVRTC() const { return m_bSupportsPVRTC; }
    bool supportsBGRA8888() const { return m_bSupportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return m_bSupportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return m_bSupportsShareableVAO; }
    bool checkForGLExtension(const std::string& searchName) const;

    const char* getCString(const char* key, const char* default_value = nullptr) const;
    bool getBool(const char* key, bool default_value = false) const;
    double getNumber(const char* key, double default_value = 0.0) const;
    void setObject(const char* key, VeObject* value);

private:
    VeConfiguration();
    bool init();

    int m_nMaxTextureSize = 0;
    bool m_bSupportsPVRTC = false;
    bool m_bSupportsNPOT = false;
    bool m_bSupportsBGRA8888 = false;
    bool m_bSupportsDiscardFramebuffer = false;
    bool m_bSupportsShareableVAO = false;
    int m_nMaxSamplesAllowed = 0;
    int m_nMaxTextureUnits = 0;
    std::string m_sGLExtensions;
    VeDictionary* m_pValueDict;
};

} // namespace ve
