/*
 * Holds engine and GL facts as key-value pairs in a VeDictionary. init adds the engine entries
 * when the shared instance is created. gatherGLCapabilities must run with a current GL context; it
 * adds the gl.* entries and caches the capability fields. The getters read an entry with type
 * conversion and fall back to the caller's default when the key is missing or of another type.
 */
#include "engine/core/VeConfiguration.h"

#include "engine/core/VeDataVisitor.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeInteger.h"
#include "engine/core/VeString.h"
#include "engine/core/VeVersion.h"

#include <GLES2/gl2.h>

namespace ve {

namespace {
VeConfiguration* s_pSharedConfiguration = nullptr;
constexpr GLenum kGLMaxSamplesApple = 0x8D57;

// A new value starts with one reference. The dictionary takes its own, and releasing here leaves
// the dictionary as the owner.
void putObject(VeDictionary* dict, VeObject* value, const char* key)
{
    dict->setObject(value, key);
    value->release();
}

std::string glText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    // glGetString can return null, and building a std::string from null is undefined, so null
    // becomes an empty string.
    return text ? reinterpret_cast<const char*>(text) : "";
}
} // namespace

VeConfiguration::VeConfiguration() : m_pValueDict(new VeDictionary()) {}

VeConfiguration::~VeConfiguration()
{
    m_pValueDict->release();
}

VeConfiguration* VeConfiguration::sharedConfiguration()
{
    if (!s_pSharedConfiguration) {
        s_pSharedConfiguration = new VeConfiguration();
        // init runs on first access only, so the engine entries exist before any getter reads
        // them.
        s_pSharedConfiguration->init();
    }
    return s_pSharedConfiguration;
}

void VeConfiguration::purgeConfiguration()
{
    VE_SAFE_RELEASE_NULL(s_pSharedConfiguration);
}

bool VeConfiguration::init()
{
    putObject(m_pValueDict, new VeString(engineVersion()), "ve.version");
    putObject(m_pValueDict, new VeBool(false), "ve.compiled_with_profiler");
    putObject(m_pValueDict, new VeBool(true), "ve.compiled_with_gl_state_cache");
    return true;
}

bool VeConfiguration::checkForGLExtension(const std::string& searchName) const
{
    // A plain substring search. Worked example: "vertex_array_object" matches any extension name
    // containing that text, such as GL_OES_vertex_array_object.
    return !m_sGLExtensions.empty() && m_sGLExtensions.find(searchName) != std::string::npos;
}

void VeConfiguration::gatherGLCapabilities()
{
    putObject(m_pValueDict, new VeString(glText(GL_VENDOR)), "gl.vendor");
    putObject(m_pValueDict, new VeString(glText(GL_RENDERER)), "gl.renderer");
    putObject(m_pValueDict, new VeString(glText(GL_VERSION)), "gl.version");
    m_sGLExtensions = glText(GL_EXTENSIONS);

    // glGetIntegerv writes straight into the cached fields, which are then mirrored into the
    // dictionary.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_nMaxTextureSize);
    putObject(m_pValueDict, new VeInteger(m_nMaxTextureSize), "gl.max_texture_size");
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &m_nMaxTextureUnits);
    putObject(m_pValueDict, new VeInteger(m_nMaxTextureUnits), "gl.max_texture_units");

    // The multisample limit is an Apple extension; a plain ES 2 driver rejects the query.
    m_nMaxSamplesAllowed = 0;
    if (checkForGLExtension("GL_APPLE_framebuffer_multisample")) glGetIntegerv(kGLMaxSamplesApple, &m_nMaxSamplesAllowed);
    // Every pending GL error is drained here, so a rejected query does not show up at a later
    // glGetError check.
    while (glGetError() != GL_NO_ERROR) {
    }
    putObject(m_pValueDict, new VeInteger(m_nMaxSamplesAllowed), "gl.max_samples_allowed");

    m_bSupportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    putObject(m_pValueDict, new VeBool(m_bSupportsPVRTC), "gl.supports_PVRTC");
    // Stored as true without any query.
    m_bSupportsNPOT = true;
    putObject(m_pValueDict, new VeBool(m_bSupportsNPOT), "gl.supports_NPOT");
    m_bSupportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    putObject(m_pValueDict, new VeBool(m_bSupportsBGRA8888), "gl.supports_BGRA8888");
    m_bSupportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    putObject(m_pValueDict, new VeBool(m_bSupportsDiscardFramebuffer), "gl.supports_discard_framebuffer");
    m_bSupportsShareableVAO = checkForGLExtension("vertex_array_object");
    putObject(m_pValueDict, new VeBool(m_bSupportsShareableVAO), "gl.supports_vertex_array_object");
}

std::string VeConfiguration::dumpInfo() const
{
    // The pretty printer walks the dictionary through double dispatch and builds the text.
    VePrettyPrinter visitor(0);
    m_pValueDict->acceptVisitor(visitor);
    return visitor.getResult();
}

const char* VeConfiguration::getCString(const char* key, const char* default_value) const
{
    // Only VeString entries count here; an entry of any other type returns the default.
    if (auto* str = dynamic_cast<VeString*>(m_pValueDict->objectForKey(key))) return str->getCString();
    return default_value;
}

bool VeConfiguration::getBool(const char* key, bool default_value) const
{
    VeObject* ret = m_pValueDict->objectForKey(key);
    if (auto* b = dynamic_cast<VeBool*>(ret)) return b->getValue();
    // A string entry is converted through boolValue.
    if (auto* s = dynamic_cast<VeString*>(ret)) return s->boolValue();
    return default_value;
}

double VeConfiguration::getNumber(const char* key, double default_value) const
{
    VeObject* ret = m_pValueDict->objectForKey(key);
    // Types are tried in the order double, integer, string, and the first match gives the value.
    if (auto* d = dynamic_cast<VeDouble*>(ret)) return d->getValue();
    if (auto* i = dynamic_cast<VeInteger*>(ret)) return i->getValue();
    if (auto* s = dynamic_cast<VeString*>(ret)) return s->doubleValue();
    return default_value;
}

void VeConfiguration::setObject(const char* key, VeObject* value)
{
    // An existing key is overwritten. The dictionary takes its own reference, and the caller keeps
    // whatever reference it held.
    m_pValueDict->setObject(value, key);
}

} // namespace ve
