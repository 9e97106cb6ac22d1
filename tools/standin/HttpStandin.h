#pragma once
// Loopback stand-in for the update server: answers HTTP GET requests on 127.0.0.1 from a table
// of paths, one request per connection, each on its own thread. Unknown paths get 404.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace standin {

class HttpStandin {
public:
    struct Response {
        int status = 200;
        std::string body;
        // Faults: the connection closes after this many body bytes (the length header still
        // promises all of them), or waits stallMs after them before going on (held: until
        // release() or stop()), or sends the body one byte every trickleMs.
        size_t cutAfter = std::string::npos;
        size_t stallAfter = std::string::npos;
        int stallMs = 0;
        bool held = false;
        int trickleMs = 0;
        std::string headers{};   // extra header lines, each ending in CR LF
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
    // Lets every held answer go on.
    void release();

    // The server list naming open game servers at 127.0.0.1:gamePort: "S1" (busy) and, with
    // more, "S2" (full), "S3" (idle) and so on.
    static std::string serverList(uint16_t loginPort, uint16_t gamePort, int gameServers = 1);
    // "path,crc,size" of a file with these bytes, as the update manifest lists it.
    static std::string manifestLine(const std::string& path, const std::string& bytes);
    // Serves a current version note and a manifest of a few sample files (a few MiB in all).
    void offerSampleUpdate();

private:
    void run();
    void serve(int fd);

    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::vector<std::thread> m_connections;   // one per request, joined at stop
    std::atomic<bool> m_running{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_bReleased = false;
    std::map<std::string, Response> m_routes;
    std::map<std::string, int> m_hits;
};

} // namespace standin
