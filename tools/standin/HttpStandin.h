#pragma once
// Loopback stand-in for the update server: answers HTTP GET requests on 127.0.0.1 from a table
// of paths, one request per connection, each on its own thread. Unknown paths get 404. Anyone
// on the machine may connect: a connection's thread is joined as soon as it has finished, and
// past a bound on open connections a new one is answered 503 at once and closed. Every wait on
// a client is bounded: its request must come whole within kRequestBound, and a client that
// keeps its answer waiting (reads it slowly or not at all) for kSendBound in all is dropped, so
// no client holds a thread for long; stop() closes the connections still open.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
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

    // Connections served at once unless setMaxConnections says otherwise.
    static constexpr size_t kMaxConnections = 64;
    // How long a client may take to send its whole request.
    static constexpr std::chrono::seconds kRequestBound{10};
    // How long, in all, an answer may wait for its client to take it (the answer's own pauses,
    // stallMs and trickleMs, aside) unless setSendBound says otherwise.
    static constexpr std::chrono::milliseconds kSendBound{30000};

    // Takes effect at the next start; 1 to 4096.
    void setMaxConnections(size_t max) { m_maxConnections = std::clamp<size_t>(max, 1, 4096); }
    // Takes effect at the next start; at least 1 ms.
    void setSendBound(std::chrono::milliseconds bound) { m_sendBound = std::max(bound, std::chrono::milliseconds(1)); }
    bool start(uint16_t port = 0);
    void stop();
    uint16_t port() const { return m_port; }

    void route(const std::string& path, Response response);
    int hits(const std::string& path) const;
    // Connections answered 503 because the bound was reached (or no thread could be started).
    int refused() const { return m_refused; }
    // Connection threads started and not joined yet: never more than the bound.
    size_t threadsHeld() const { return m_threadsHeld; }
    // Connections dropped because their client did not take its answer within the send bound.
    int dropped() const { return m_dropped; }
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
    // A connection's thread, and whether it has finished (then the accept loop joins it).
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void run();
    void joinFinished();
    void refuse(int fd, const std::string& why);
    void serve(int fd);
    // Sends all of `bytes`, waiting on the client no longer than `budget` allows (what it waits
    // is taken from it); false when the client is gone, the budget is spent (the connection is
    // then dropped: counted and told) or the stand-in stops.
    bool sendAll(int fd, const std::string& bytes, const std::string& path, std::chrono::milliseconds& budget);
    void tellDropped(const std::string& path);
    // A connection's socket, closed under the lock so that stop() never shuts down a number
    // the system has given to something else meanwhile.
    void closeConnection(int fd);

    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::vector<Worker> m_connections;   // accept thread only; joined once finished, all at stop
    size_t m_maxConnections = kMaxConnections;
    std::chrono::milliseconds m_sendBound = kSendBound;
    std::chrono::milliseconds m_connectionSendBound = kSendBound;   // as started
    std::atomic<size_t> m_threadsHeld{0};
    std::atomic<int> m_refused{0};
    std::atomic<int> m_dropped{0};
    int m_refusedUntold = 0;   // accept thread only: refusals since the last line about them
    std::chrono::steady_clock::time_point m_refusalTold{};
    std::atomic<bool> m_running{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_bReleased = false;
    // Shared with the connections that answer from them: a large body is never copied per client.
    std::map<std::string, std::shared_ptr<const Response>> m_routes;
    std::map<std::string, int> m_hits;
    std::set<int> m_open;   // the sockets of connections being served; stop() shuts them down
    int m_droppedUntold = 0;   // drops since the last line about them
    std::chrono::steady_clock::time_point m_dropTold{};
};

} // namespace standin
