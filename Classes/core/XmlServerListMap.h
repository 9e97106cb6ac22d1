#pragma once
// The game servers a player can choose from, parsed once at start from the server-list XML
// the update server publishes. Looking up an unknown name gives the default entry, whose
// address cannot be connected to.
#include <map>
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

    // False only for an empty text; a text that is not XML adds nothing.
    bool parse(const std::string& text);
    ServerInfo getServerInfo(const std::string& name) const;
    std::vector<ServerInfo> getServerList() const { return m_list; }
    ServerInfo getLastServer() const;

    const std::string& getLoginHost() const { return m_loginHost; }
    unsigned short getLoginPort() const { return m_loginPort; }

    void clear();

private:
    std::map<std::string, ServerInfo> m_byName;
    std::vector<ServerInfo> m_list;
    ServerInfo m_default;
    std::string m_loginHost;
    unsigned short m_loginPort = 0;
};
