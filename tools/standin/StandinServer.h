#pragma once
// Loopback stand-in for the login and game servers, for tests and local runs. It listens on
// 127.0.0.1 only, takes connections from its own user's programs only (LoopbackPeer.h), records
// every frame the client sends, answers through a script and injects faults on demand. All
// socket work happens on its own thread; the calls below only queue commands or read what was
// recorded.
#include "platform/net/LoopbackEnds.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace standin {

enum class Port { Login = 0, Game = 1 };

// One client-to-server frame: message id, request sequence number and serialized request.
struct Request {
    uint16_t id = 0;
    uint16_t seq = 0;
    std::string body;
    std::string raw;   // the whole frame as it came over the wire, length field included
};

// A non-blocking listening socket on 127.0.0.1 (port 0 picks a free one), with the system's
// largest backlog; -1 on failure.
int listenLoopback(uint16_t port, uint16_t& bound);

// Builds server-to-client frames.
std::string frame(uint16_t id, const std::string& body);
std::string compressedFrame(uint16_t id, const std::string& body);   // bit 15 set, LZ4 block
std::string lengthOnly(uint16_t length, const std::string& rest = std::string());

class Script;

class StandinServer {
public:
    struct Options {
        uint16_t loginPort = 0;   // 0 picks a free port
        uint16_t gamePort = 0;
        // For a client in this process that calls settle() between its frames (scripted runs):
        // the connections are served only inside settle(), never while a frame runs, so what
        // the client finds within a frame does not depend on how fast this thread ran beside
        // it. Commands still run when queued.
        bool onlyInSettle = false;
        // A connection whose client takes none of the bytes waiting for it for this long is
        // dropped (logged), as is one whose client has gone.
        std::chrono::milliseconds sendBound{30000};
    };

    explicit StandinServer(std::shared_ptr<Script> script);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // False, with the reason in startError(), when a port cannot be had or when this process's
    // user cannot be told from others (it would take any user's connection for its own user's).
    bool start(const Options& options);
    bool start() { return start(Options{}); }
    const std::string& startError() const { return m_startError; }
    void stop();
    uint16_t port(Port p) const { return m_ports[static_cast<int>(p)]; }

    // Commands for the newest client connection of a port, run in order on the server thread.
    void sendBytes(Port p, std::string bytes);
    void sendFrame(Port p, uint16_t id, const std::string& body) { sendBytes(p, frame(id, body)); }
    void drip(Port p, std::string bytes);   // one byte per pass of the server loop
    void closeOrderly(Port p);              // FIN
    void reset(Port p);                     // RST: linger 0, then close

    // Blocks until every queued command has run (or the server stopped).
    void sync();
    // For a client in this process (tests, scripted runs) that does nothing meanwhile: blocks
    // until every exchange between its loopback connections and this server has come to rest,
    // however busy the machine. The commands queued so far have run; every connect of the
    // client is accepted here (and the kernel has told the client) or refused; every byte the
    // client wrote was read and answered here, every byte written here is at the client; every
    // close or reset of either side has reached the other. A client that reads afterwards finds
    // there exactly what its requests and the commands brought. The kernel is asked, not the
    // clock (LoopbackEnds.h): when nothing changed since the last call that came to rest, it
    // returns at once. False after `boundMs` of real time without rest (unsettledReason() says
    // what was still on its way), a safety net that a working machine never reaches.
    bool settle(int boundMs = 10000);
    std::string unsettledReason() const;

    std::vector<Request> requests(Port p) const;
    int accepted(Port p) const;
    // Connections refused because their peer belongs to another user or cannot be told (each
    // logged); a refused connection is counted before it is closed.
    int refused(Port p) const;
    int openConnections(Port p) const;
    // Waits (bounded) until the predicate over the requests of a port holds.
    bool waitFor(Port p, const std::function<bool(const std::vector<Request>&)>& pred,
                 int timeoutMs = 5000) const;

private:
    struct Conn;
    struct Command {
        Port port;
        enum Kind { Bytes, Drip, Close, Reset } kind;
        std::string bytes;
    };
    // Queued for the server loop, which it wakes.
    void enqueue(Command command);

    void run();
    void acceptOn(int index);
    void readFrom(Conn& conn);
    static bool sendSome(Conn& conn, std::string& bytes, bool oneByte);
    void writePending(Conn& conn);
    void runCommands();
    Conn* newest(Port p);
    void dropConn(size_t i);
    // Server thread, after a pass of its loop while a settle() waits: empty when every exchange
    // is at rest, or what is still on its way. `ends` gets the clients' ends it read.
    std::string unsettled(std::vector<ve::platform::ConnectingEnd>& ends);
    std::vector<uint16_t> servedPorts() const { return {m_ports[0], m_ports[1]}; }
    // The newest settle() not yet answered; 0 when none waits.
    uint64_t settleAwaited() const;

    std::shared_ptr<Script> m_script;
    std::string m_startError;
    int m_listeners[2] = {-1, -1};
    uint16_t m_ports[2] = {0, 0};
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    bool m_onlyInSettle = false;
    std::chrono::milliseconds m_sendBound{30000};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<Command> m_commands;
    uint64_t m_commandsQueued = 0;
    uint64_t m_commandsDone = 0;
    // settle(): the newest call, the newest one found at rest, and why the last look found no
    // rest. At rest, the clients' ends as they were then and the commands queued so far: while
    // both stay as they were (no drip under way), nothing new is on its way.
    uint64_t m_settleAsked = 0;
    uint64_t m_settleDone = 0;
    std::string m_unsettled;
    bool m_restKnown = false;
    std::vector<ve::platform::ConnectingEnd> m_restEnds;
    uint64_t m_restCommands = 0;
    std::vector<Request> m_requests[2];
    int m_accepted[2] = {0, 0};
    int m_refused[2] = {0, 0};
    int m_open[2] = {0, 0};

    std::vector<std::unique_ptr<Conn>> m_conns;   // server thread only
};

// Answers requests. Runs on the server thread; `reply` queues bytes on the same connection and
// `hangUp` closes it once what was queued has gone out, taking nothing more that came on it.
class Script {
public:
    using ReplyFn = std::function<void(const std::string&)>;
    using HangUpFn = std::function<void()>;
    virtual ~Script() = default;
    virtual void onRequest(Port port, const Request& request, const ReplyFn& reply, const HangUpFn& hangUp) = 0;
};

} // namespace standin
