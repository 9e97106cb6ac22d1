#pragma once
// The game servers a player can choose from, parsed once at start from the server-list XML
// the update server publishes. Looking up an unknown name gives the default entry, whose
// address cannot be connected to. The list arrives on the update's worker thread while the
// screens may already read it, so every access takes the lock.
#include <map>
#include <mutex>
#include <string>
#include <vector>

class XmlServerListMap {
public:
    struct ServerInfo {
        std::string name = "error";
        bool open = false;
        int state = 0;
        int distId = 0;
        std::string host = "0.0.0.0";
        unsigned short port = 0xFFFF;
        unsigned int version = 0;
    };

    static XmlServerListMap& instance();
    virtual ~XmlServerListMap() = default;

    // False, adding nothing, for an empty text or one that is not XML (the reason is logged).
    bool parse(const std::string& text);
    ServerInfo getServerInfo(const std::string& name) const;
    std::vector<ServerInfo> getServerList() const;
    ServerInfo getLastServer() const;

    std::string getLoginHost() const;
    unsigned short getLoginPort() const;

    void clear();

private:
    mutable std::mutex m_mutex;
    std::map<std::string, ServerInfo> m_byName;
    std::vector<ServerInfo> m_list;
    ServerInfo m_default;
    std::string m_loginHost;
    unsigned short m_loginPort = 0;
};
