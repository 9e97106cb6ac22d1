#pragma once
// A flat key-value store kept as an XML file: one element per pair, attributes "key" and
// "value". A read-only store is only read; a writable one is written back whole on save,
// atomically (a crash during a save leaves the previous file as it was).
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

class XmlMap {
public:
    XmlMap() = default;
    virtual ~XmlMap();
    XmlMap(const XmlMap&) = delete;
    XmlMap& operator=(const XmlMap&) = delete;

    // Larger files are no store this program wrote: never read, nor replaced.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t(64) << 20;

    // A writable store's file that does not parse is moved to the first free name of
    // PATH.bad, PATH.bad.1 ... (this many of them at most) and never written over.
    static constexpr const char* SET_ASIDE_SUFFIX = ".bad";
    static constexpr int MAX_SET_ASIDE = 100;
    static std::string setAsideName(const std::string& path, int n);

    // How an element whose key an earlier element of the file holds is read: in place of it
    // (the default), or set aside in repeated() while the first keeps the key, for a store
    // whose owner keeps every element under a key of its own.
    enum class RepeatedKeys { LaterWins, SetAside };
    void setRepeatedKeys(RepeatedKeys how) { m_repeatedKeys = how; }
    // The elements set aside by the last open, in file order: their key and value.
    const std::vector<std::pair<std::string, std::string>>& repeated() const { return m_repeated; }

    // Loads the file; a missing or empty file gives an empty store, and so does a malformed
    // one (logged), which a writable store first sets aside as above. False for an empty
    // path, a file past MAX_FILE_BYTES, when a writable store's file cannot be read, set aside
    // or written, or when its name holds anything but a regular file (a symbolic link, a FIFO),
    // which is then neither read nor written through.
    bool open(const std::string& path, bool readOnly);
    // Why the last open or save failed (as logged, naming the file); empty after an open that
    // succeeded.
    const std::string& error() const { return m_strError; }
    // The permission bits of a writable store's file (0644 unless set before open); a store
    // that holds ids or secrets uses 0600. Also applied to a file opened with wider ones.
    void setFileMode(unsigned mode) { m_fileMode = mode; }
    // Saves a writable store that changed since it was read or last saved, and forgets its file.
    void close();

    std::string getValue(const std::string& key) const;
    // In memory only; a read-only store refuses (programmer error).
    void setValue(const std::string& key, const std::string& value);
    // In memory only, like setValue.
    void removeValue(const std::string& key);
    // Writes the whole store now; false (logged) when the file could not be replaced.
    bool doSave();

    bool isReadOnly() const { return m_bReadOnly; }
    const std::string& getPath() const { return m_strPath; }
    const std::map<std::string, std::string>& pairs() const { return m_pairs; }

    // The file form of the pairs, in key order.
    static std::string format(const std::map<std::string, std::string>& pairs);

private:
    enum class Durability { Durable, MayBeLost };
    bool doSave(Durability durability);
    bool setAside(const std::string& why);
    // Logs `why`, keeps it as error() and returns false.
    bool refuse(const std::string& why);

    std::map<std::string, std::string> m_pairs;
    std::vector<std::pair<std::string, std::string>> m_repeated;
    RepeatedKeys m_repeatedKeys = RepeatedKeys::LaterWins;
    std::string m_strPath;
    std::string m_strError;
    bool m_bReadOnly = true;
    bool m_bOpen = false;
    bool m_bChanged = false;  // pairs differ from what the file holds
    unsigned m_fileMode = 0644;
};
