/*
 * Holds one process-wide server list behind a mutex. parse reads the XML into a name map, an
 * ordered list and a login address, and every getter returns a copy under the same lock, so a
 * reader on another thread never sees a half-filled entry. A failed parse changes nothing. A
 * successful one adds its servers to those of earlier parses, and clear empties everything.
 */
#include "Classes/core/XmlServerListMap.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/core/ValueOpt.h"

#include <tinyxml2.h>

XmlServerListMap& XmlServerListMap::instance()
{
    // A function-local static, so it is built on first use, and C++11 makes that construction
    // thread-safe.
    static XmlServerListMap s_instance;
    return s_instance;
}

namespace {
std::string attribute(const tinyxml2::XMLElement* e, const char* name)
{
    // A missing attribute reads as an empty string.
    const char* value = e->Attribute(name);
    return value ? value : "";
}

// host:port; the part after a second colon is ignored, a missing port reads as 0.
void splitAddress(const std::string& text, std::string& host, unsigned short& port)
{
    const std::vector<std::string> pieces = ValueOpt::split(text, ":");
    // "h:7000:9" gives host "h" and the port converted from "7000"; an empty text gives an empty
    // host and port 0.
    host = pieces.empty() ? std::string() : pieces[0];
    port = pieces.size() > 1 ? ValueOpt::convert<unsigned short>(pieces[1]) : 0;
}
} // namespace

bool XmlServerListMap::parse(const std::string& text)
{
    if (text.empty())
        return false;
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // A page that is not XML (an error page, a proxy's notice) is no list of zero servers.
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        GAME_LOG("the server list is not XML: %s", doc.ErrorStr());
        return false;
    }
    if (!doc.FirstChildElement()) {
        GAME_LOG("the server list is not XML: it holds no element");
        return false;
    }
    // The lock is taken only after the text has proved to be XML, so a failed parse leaves every
    // member as it was.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loginPort = 0;
    // The entries are the document's top-level elements themselves, the first one included;
    // children of an element are never looked at.
    for (const tinyxml2::XMLElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) {
        // Only the first loginserver that yields a nonzero port sets the login address. While the
        // port read is 0, a later one replaces it. Once it is set, a later loginserver element
        // falls through and is read as a server entry.
        if (e->Attribute("loginserver") && m_loginPort == 0) {
            splitAddress(attribute(e, "loginserver"), m_loginHost, m_loginPort);
            continue;
        }
        ServerInfo info;
        info.distId = ValueOpt::convert<int>(attribute(e, "distid"));
        info.name = attribute(e, "name");
        splitAddress(attribute(e, "gameserver"), info.host, info.port);
        info.version = ValueOpt::convert<unsigned int>(attribute(e, "version"));
        // Status: open digit then state digit; a short status reads as closed and idle.
        const std::string status = attribute(e, "status");
        info.open = !status.empty() && status[0] != '0';
        // "12" gives open with state 1, "0" gives closed with state 0, and "1" gives open with
        // state 0.
        info.state = status.size() > 1 ? status[1] - '0' : 0;
        // For a repeated name the map keeps the later entry while the list keeps both in file
        // order, and getLastServer reads the list from its end.
        m_byName[info.name] = info;
        m_list.push_back(info);
    }
    return true;
}

XmlServerListMap::ServerInfo XmlServerListMap::getServerInfo(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_byName.find(name);
    // An unknown name returns a copy of m_default.
    return it == m_byName.end() ? m_default : it->second;
}

std::vector<XmlServerListMap::ServerInfo> XmlServerListMap::getServerList() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_list;
}

std::string XmlServerListMap::getLoginHost() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loginHost;
}

unsigned short XmlServerListMap::getLoginPort() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loginPort;
}

XmlServerListMap::ServerInfo XmlServerListMap::getLastServer() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_list.empty() ? m_default : m_list.back();
}

void XmlServerListMap::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_byName.clear();
    m_list.clear();
    m_loginHost.clear();
    m_loginPort = 0;
}
