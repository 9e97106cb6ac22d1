#include "Classes/core/XmlMap.h"

#include "Classes/core/GameLogLayer.h"
#include "platform/base/VeAssert.h"
#include "platform/files/FileSystem.h"
#include "platform/files/RenameNoReplace.h"

#include <tinyxml2.h>

#include <cstdint>
#include <vector>

XmlMap::~XmlMap() { close(); }

bool XmlMap::open(const std::string& path, bool readOnly)
{
    m_strError.clear();
    if (path.empty()) {
        m_strError = "a store with no file name";
        return false;
    }
    m_strPath = path;
    m_pairs.clear();
    m_repeated.clear();
    m_bChanged = false;
    // A store in the writable directory is the program's own: only a regular file at that very
    // name is read or written, never what a link there points at, and a FIFO is never waited on.
    const ve::platform::NameKind kind = ve::platform::nameKind(path);
    if (!readOnly && kind == ve::platform::NameKind::Other)
        return refuse(path + " is not a regular file: not used");
    std::vector<std::uint8_t> bytes;
    std::string error;
    bool tooLarge = false;
    const bool read = readOnly ? ve::platform::readFile(path, bytes, error, MAX_FILE_BYTES, &tooLarge)
                               : ve::platform::readFileNotLinked(path, bytes, error, MAX_FILE_BYTES, &tooLarge);
    // Read as empty, the next save would replace it: left as it is.
    if (tooLarge)
        return refuse(path + " is larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MiB: not used");
    // Taken as empty, the next save would replace what it holds.
    if (!read && kind == ve::platform::NameKind::RegularFile && !readOnly)
        return refuse(path + " cannot be read (" + error + "): not used");
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLError parsed =
        read ? doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) : tinyxml2::XML_SUCCESS;
    // An empty file holds nothing to lose; anything else that does not parse is damage.
    if (read && parsed != tinyxml2::XML_SUCCESS && parsed != tinyxml2::XML_ERROR_EMPTY_DOCUMENT) {
        // Only the error's name and line: the file's own text may hold a secret (a receipt).
        const std::string why = std::string(doc.ErrorName()) + " at line " + std::to_string(doc.ErrorLineNum());
        if (readOnly)
            GAME_LOG("%s cannot be read (%s): read as empty", path.c_str(), why.c_str());
        else if (!setAside(why))
            return false;
    } else if (read && parsed == tinyxml2::XML_SUCCESS) {
        for (const tinyxml2::XMLElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) {
            // An element without a key says nothing; a missing value reads as empty.
            const char* key = e->Attribute("key");
            const char* value = e->Attribute("value");
            if (!key)
                continue;
            const auto [it, added] = m_pairs.try_emplace(key, value ? value : "");
            if (added)
                continue;
            if (m_repeatedKeys == RepeatedKeys::SetAside)
                m_repeated.emplace_back(key, value ? value : "");
            else
                it->second = value ? value : "";
        }
    }
    if (readOnly) {
        m_bReadOnly = true;
        m_bOpen = false;
        return true;
    }
    if (!ve::platform::canWriteFile(path))
        return refuse("cannot write " + path + " (is its directory writable?)");
    m_bReadOnly = false;
    m_bOpen = true;
    // A new store exists on disk from the start. It is empty, so nothing waits for the disk:
    // lost in a crash, it reads as empty and is made again.
    if (ve::platform::nameKind(path) == ve::platform::NameKind::Missing)
        return doSave(Durability::MayBeLost);
    if (!ve::platform::setFileMode(path, m_fileMode, error))
        GAME_LOG("cannot restrict the permissions of %s: %s", path.c_str(), error.c_str());
    return true;
}

std::string XmlMap::setAsideName(const std::string& path, int n)
{
    return path + SET_ASIDE_SUFFIX + (n > 0 ? "." + std::to_string(n) : std::string());
}

// The damaged file goes to the first free name of path.bad, path.bad.1, ...: an older damaged
// copy is never written over, and the store starts anew at its own name.
bool XmlMap::setAside(const std::string& why)
{
    for (int n = 0; n < MAX_SET_ASIDE; ++n) {
        const std::string aside = setAsideName(m_strPath, n);
        std::string error;
        bool taken = false;
        if (ve::platform::renameNoReplace(m_strPath, aside, error, &taken)) {
            GAME_LOG("%s cannot be read (%s): kept as %s, and a new one started", m_strPath.c_str(), why.c_str(),
                     aside.c_str());
            return true;
        }
        if (!taken)
            return refuse(m_strPath + " cannot be read (" + why + ") nor kept aside (" + error + "): not used");
    }
    return refuse(m_strPath + " cannot be read (" + why + ") nor kept aside: every name for a damaged copy, " +
                  setAsideName(m_strPath, 0) + " to " + setAsideName(m_strPath, MAX_SET_ASIDE - 1) +
                  ", is taken (move them away to start a new one): not used");
}

bool XmlMap::refuse(const std::string& why)
{
    GAME_LOG("%s", why.c_str());
    m_strError = why;
    return false;
}

void XmlMap::close()
{
    if (!m_bReadOnly && m_bOpen && m_bChanged)
        doSave();
    m_bOpen = false;
}

std::string XmlMap::getValue(const std::string& key) const
{
    const auto it = m_pairs.find(key);
    return it == m_pairs.end() ? std::string() : it->second;
}

void XmlMap::setValue(const std::string& key, const std::string& value)
{
    VE_ASSERT(!m_bReadOnly, "a read-only store cannot be changed");
    auto [it, added] = m_pairs.try_emplace(key, value);
    if (!added && it->second != value) {
        it->second = value;
        m_bChanged = true;
    }
    m_bChanged |= added;
}

void XmlMap::removeValue(const std::string& key)
{
    VE_ASSERT(!m_bReadOnly, "a read-only store cannot be changed");
    m_bChanged |= m_pairs.erase(key) > 0;
}

namespace {
// Attribute text that reads back as written: the markup characters as entities, and control
// characters as character references, since a parser turns a raw CR (or CR LF) into LF.
void appendEscaped(std::string& out, const std::string& text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
            else
                out += c;
        }
    }
}
} // namespace

std::string XmlMap::format(const std::map<std::string, std::string>& pairs)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    for (const auto& [key, value] : pairs) {
        out += "<element key=\"";
        appendEscaped(out, key);
        out += "\" value=\"";
        appendEscaped(out, value);
        out += "\"/>\n";
    }
    return out;
}

bool XmlMap::doSave() { return doSave(Durability::Durable); }

bool XmlMap::doSave(Durability durability)
{
    VE_ASSERT(!m_bReadOnly && m_bOpen, "only an open writable store can be saved");
    std::string error;
    if (!ve::platform::writeFileAtomically(m_strPath, format(m_pairs), error, m_fileMode,
                                           durability == Durability::Durable))
        return refuse("saving the store failed: " + error);
    m_bChanged = false;
    return true;
}
