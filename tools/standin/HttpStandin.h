#pragma once
// Loopback stand-in for the update server: answers HTTP GET requests on 127.0.0.1 from a table
// of paths, one request per connection. Unknown paths get 404.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace standin {

class HttpStandin {
public:
    struct Response {
        int status = 200;
        std::string body;
    };

    HttpStandin() = default;
    ~HttpStandin();
    HttpStandin(const HttpStandin&) = delete;
    HttpStandin& operator=(const HttpStandin&) = delete;

    bool start(uint16_t port = 0);
    void stop();
    uint16_t port() const { return m_port; }

    void route(const std::string& path, Response response);
    int hits(const std::string& path) const;

    // The server list naming one open game server at 127.0.0.1:gamePort.
    static std::string serverList(uint16_t loginPort, uint16_t gamePort);

private:
    void run();
    void serve(int fd);

    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    mutable std::mutex m_mutex;
    std::map<std::string, Response> m_routes;
    std::map<std::string, int> m_hits;
};

} // namespace standin
