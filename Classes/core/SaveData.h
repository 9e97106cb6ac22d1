#pragma once
// The user's settings and remembered login, kept in save.xml in the writable directory. The
// remembered password ("loginpw") is sealed with the install key in save.key beside it and is
// never written in the clear; without a readable key it reads as empty.
#include "Classes/core/KeptFiles.h"
#include "Classes/core/SecretBox.h"
#include "Classes/core/ValueOpt.h"
#include "Classes/core/XmlMap.h"

#include <memory>
#include <string>

class SaveData {
public:
    static constexpr const char* FILE_NAME = KeptFiles::SAVE;
    static constexpr const char* KEY_FILE_NAME = KeptFiles::INSTALL_KEY;
    static constexpr const char* SECRET_KEY = "loginpw";

    static SaveData& instance();

    // Opens <writable directory>/save.xml as a writable store.
    bool init();
    // Opens the store in the given directory (ending in '/').
    bool initIn(const std::string& directory);
    // Saves and forgets the file (the next init opens it again).
    void close();

    std::string getValue(const std::string& key) const;
    void setStringValue(const std::string& key, const std::string& value);
    // Both keep only the first white-space-delimited word of the value's text form.
    void setValue(const std::string& key, const char* value);
    void setValue(const std::string& key, int value);
    bool save();

    const XmlMap& store() const { return m_map; }

private:
    SaveData() = default;

    XmlMap m_map;
    std::unique_ptr<SecretBox> m_secrets;
};

// Configuration read at start; read-only.
class ConfigData {
public:
    static ConfigData& instance();
    // Opens "config.xml" as the file utilities resolve it.
    bool init();
    std::string getValue(const std::string& key) const { return m_map.getValue(key); }

private:
    ConfigData() = default;
    XmlMap m_map;
};
