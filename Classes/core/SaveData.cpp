/*
 * Keeps settings in save.xml through an XmlMap and seals the one secret key with a SecretBox;
 * every other key passes straight through. Until initIn succeeds in making the box, the secret
 * reads as empty and is stored as empty. ConfigData opens config.xml the same way, read-only.
 */
#include "Classes/core/SaveData.h"

#include "engine/core/VeFileUtils.h"

SaveData& SaveData::instance()
{
    static SaveData s_instance;
    return s_instance;
}

bool SaveData::init() { return initIn(ve::VeFileUtils::sharedFileUtils()->getWritablePath()); }

bool SaveData::initIn(const std::string& directory)
{
    if (directory.empty())
        return false;
    // The key box is made before the map opens, so it exists even if opening then fails.
    m_secrets = std::make_unique<SecretBox>(directory + KEY_FILE_NAME);
    // It holds the anonymous account's id: for this user's eyes only.
    m_map.setFileMode(0600);
    return m_map.open(directory + FILE_NAME, false);
}

void SaveData::close() { m_map.close(); }

std::string SaveData::getValue(const std::string& key) const
{
    std::string value = m_map.getValue(key);
    if (key != SECRET_KEY || value.empty())
        return value;
    std::string plain;
    // A sealed value that fails to open reads as empty, the same as a missing one.
    return m_secrets && m_secrets->open(value, plain) ? plain : std::string();
}

void SaveData::setStringValue(const std::string& key, const std::string& value)
{
    if (key == SECRET_KEY && !value.empty()) {
        // With no key box, the password is stored as an empty string and never in the clear.
        m_map.setValue(key, m_secrets ? m_secrets->seal(value) : std::string());
        return;
    }
    m_map.setValue(key, value);
}

void SaveData::setValue(const std::string& key, const char* value)
{
    // A null pointer is treated as an empty string.
    setStringValue(key, ValueOpt::convert<std::string>(std::string(value ? value : "")));
}

void SaveData::setValue(const std::string& key, int value) { setStringValue(key, ValueOpt::convert<std::string>(value)); }

bool SaveData::save() { return m_map.doSave(); }

ConfigData& ConfigData::instance()
{
    static ConfigData s_instance;
    return s_instance;
}

bool ConfigData::init()
{
    return m_map.open(ve::VeFileUtils::sharedFileUtils()->fullPathForFilename("config.xml"), true);
}
