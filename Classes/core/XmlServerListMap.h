#pragma once
// Game-server entries of the server list.
#include <string>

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
};
