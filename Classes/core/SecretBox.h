#pragma once
// Sealing of small secrets kept in local stores: AES-256-GCM under a random per-install key
// held in its own file (mode 0600). The sealed form is Base64 text of nonce, cipher text and
// tag, so it fits in an XML attribute.
#include <string>

class SecretBox {
public:
    static constexpr size_t KEY_SIZE = 32;

    explicit SecretBox(std::string keyPath) : m_keyPath(std::move(keyPath)) {}

    // Seals with the install key, creating the key file when it is missing or unusable.
    // Empty on failure (then nothing is stored).
    std::string seal(const std::string& plain) const;
    // False when the key file is missing or unreadable, or the text was not sealed with it.
    bool open(const std::string& sealed, std::string& plain) const;

    const std::string& keyPath() const { return m_keyPath; }

private:
    bool readKey(std::string& key) const;
    bool createKey(std::string& key) const;

    std::string m_keyPath;
};
