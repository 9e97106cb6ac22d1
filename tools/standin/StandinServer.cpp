#include "tools/standin/StandinServer.h"

#include "platform/net/LoopbackPeer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <lz4.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {

using ve::platform::ConnectingEnd;

std::string lengthOnly(uint16_t length, const std::string& rest)
{
    std::string out;
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(length >> 8));
    return out + rest;
}

std::string frame(uint16_t id, const std::string& body)
{
    std::string head;
    head.push_back(static_cast<char>(id & 0xFF));
    head.push_back(static_cast<char>(id >> 8));
    return lengthOnly(static_cast<uint16_t>(body.size() + 4), head + body);
}

std::string compressedFrame(uint16_t id, const std::string& body)
{
    std::string block(LZ4_compressBound(static_cast<int>(body.size())), '\0');
    int n = LZ4_compress_default(body.data(), block.data(), static_cast<int>(body.size()),
                                 static_cast<int>(block.size()));
    block.resize(n > 0 ? n : 0);
    return frame(static_cast<uint16_t>(id | 0x8000), block);
}

struct StandinServer::Conn {
    Port port;
    int fd = -1;
    std::string in;
    std::string out;
    std::string drip;
    bool closeAfterFlush = false;
    bool hungUp = false;   // the script closed it: nothing more it sends is read
    // The client's end, and the bytes written to it: what settle() finds at that end.
    uint32_t peerAddr = 0;   // network order
    uint16_t peerPort = 0;
    uint64_t sent = 0;
    // While bytes wait for the client: when it last took some (or when they began to wait).
    std::chrono::steady_clock::time_point takenAt{};
};

StandinServer::StandinServer(std::shared_ptr<Script> script) : m_script(std::move(script)) {}

StandinServer::~StandinServer() { stop(); }

int listenLoopback(uint16_t port, uint16_t& bound)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);   // never reachable from outside
    socklen_t len = sizeof addr;
    // The system's largest backlog: a burst of connects (many clients at once while the
    // accept loop is busy) waits to be accepted rather than each being dropped and tried again.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        const int saved = errno;   // the caller names it
        ::close(fd);
        errno = saved;
        return -1;
    }
    bound = ntohs(addr.sin_port);
    return fd;
}

bool StandinServer::start(const Options& options)
{
    if (m_running) {
        m_startError = "started already";
        return false;
    }
    m_startError.clear();
    // Every connection would be refused (LoopbackPeer.h): said once, here, rather than at each.
    if (!ve::platform::ownUserCanBeTold(m_startError))
        return false;
    const uint16_t wanted[2] = {options.loginPort, options.gamePort};
    for (int i = 0; i < 2; ++i) {
        m_listeners[i] = listenLoopback(wanted[i], m_ports[i]);
        if (m_listeners[i] < 0) {
            m_startError = "cannot listen on 127.0.0.1:" + std::to_string(wanted[i]) + ": " + std::strerror(errno);
            stop();
            return false;
        }
    }
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_startError = std::string("no pipe to wake its loop: ") + std::strerror(errno);
        stop();
        return false;
    }
    m_onlyInSettle = options.onlyInSettle;
    m_sendBound = std::max(options.sendBound, std::chrono::milliseconds(1));
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

void StandinServer::stop()
{
    if (m_running) {
        m_running = false;
        char c = 0;
        (void)!::write(m_wake[1], &c, 1);
        m_thread.join();
    }
    for (auto& conn : m_conns)
        ::close(conn->fd);
    m_conns.clear();
    for (int& fd : m_listeners) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    for (int& fd : m_wake) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commandsDone = m_commandsQueued;
    m_changed.notify_all();
}

void StandinServer::enqueue(Command command)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commands.push_back(std::move(command));
    ++m_commandsQueued;
    char c = 0;
    (void)!::write(m_wake[1], &c, 1);   // wakes the server loop
}

void StandinServer::sendBytes(Port p, std::string bytes) { enqueue({p, Command::Bytes, std::move(bytes)}); }

void StandinServer::drip(Port p, std::string bytes) { enqueue({p, Command::Drip, std::move(bytes)}); }

void StandinServer::closeOrderly(Port p) { enqueue({p, Command::Close, {}}); }

void StandinServer::reset(Port p) { enqueue({p, Command::Reset, {}}); }

void StandinServer::sync()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const uint64_t target = m_commandsQueued;
    m_changed.wait_for(lock, std::chrono::seconds(5),
                       [&] { return m_commandsDone >= target || !m_running; });
}

bool StandinServer::settle(int boundMs)
{
    if (!m_running)
        return true;
    // Nothing the clients did since the last rest (their ends read as they were then) and no
    // command since: still at rest, without waking the server's thread.
    bool unchanged = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        unchanged = m_restKnown && m_commandsQueued == m_restCommands;
    }
    if (unchanged) {
        std::vector<ConnectingEnd> ends;
        std::string error;
        if (ve::platform::listConnectingEnds(servedPorts(), ends, error)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_restKnown && m_commandsQueued == m_restCommands && ends == m_restEnds)
                return true;
        }
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    const uint64_t serial = ++m_settleAsked;
    m_restKnown = false;
    char c = 0;
    (void)!::write(m_wake[1], &c, 1);   // wakes the server loop
    return m_changed.wait_for(lock, std::chrono::milliseconds(boundMs),
                              [&] { return m_settleDone >= serial || !m_running; });
}

uint64_t StandinServer::settleAwaited() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settleAsked > m_settleDone ? m_settleAsked : 0;
}

std::string StandinServer::unsettledReason() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unsettled;
}

std::string StandinServer::unsettled(std::vector<ConnectingEnd>& ends)
{
    static const char* const kPortNames[] = {"login", "game"};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_commands.empty())
            return "commands not yet run";
    }
    // The order of the looks matters: the clients' ends first (what they wrote stays, what they
    // received only grows), then what this side's sockets took in, then whether any of it is
    // still unread here, so that nothing arriving between two looks is missed.
    std::string error;
    if (!ve::platform::listConnectingEnds(servedPorts(), ends, error))
        return "the clients' ends cannot be read: " + error;
    const auto shown = [](uint32_t addr, uint16_t port) {
        char text[INET_ADDRSTRLEN] = {};
        in_addr a{};
        a.s_addr = addr;
        inet_ntop(AF_INET, &a, text, sizeof text);
        return std::string(text) + ":" + std::to_string(port);
    };
    for (const ConnectingEnd& end : ends) {
        if (end.state == ve::platform::kSynSent)
            return "a connect from " + shown(end.addr, end.port) + " not yet answered";
    }
    std::vector<bool> matched(ends.size(), false);
    for (const auto& conn : m_conns) {
        const std::string name = std::string(kPortNames[static_cast<int>(conn->port)]) + " connection from " +
                                 shown(conn->peerAddr, conn->peerPort);
        size_t i = 0;
        while (i < ends.size() && !(ends[i].serverPort == m_ports[static_cast<int>(conn->port)] &&
                                    ends[i].port == conn->peerPort && ends[i].addr == conn->peerAddr))
            ++i;
        if (i == ends.size())
            return "the client's close of the " + name + " not yet seen here";
        matched[i] = true;
        if (ends[i].received < conn->sent)
            return std::to_string(conn->sent - ends[i].received) + " bytes written on the " + name +
                   " not yet at the client";
        uint64_t received = 0;
        if (!ve::platform::bytesReceived(conn->fd, received))
            return "the kernel does not count the bytes of the " + name;
        if (ends[i].written > received)
            return std::to_string(ends[i].written - received) + " bytes the client wrote on the " + name +
                   " not yet here";
        if (!conn->out.empty())
            return "an answer on the " + name + " not yet written";
    }
    for (size_t i = 0; i < ends.size(); ++i) {
        const unsigned state = ends[i].state;
        if (!matched[i] && (state == ve::platform::kEstablished || state == ve::platform::kFinWait1 ||
                            state == ve::platform::kFinWait2))
            return "the connection from " + shown(ends[i].addr, ends[i].port) +
                   " not yet accepted here, or its close here not yet at the client";
    }
    std::vector<pollfd> fds;
    for (int fd : m_listeners)
        fds.push_back({fd, POLLIN, 0});
    for (const auto& conn : m_conns) {
        if (!conn->hungUp)
            fds.push_back({conn->fd, POLLIN | POLLRDHUP, 0});
    }
    if (::poll(fds.data(), fds.size(), 0) != 0)
        return "what came here not yet taken in";
    return std::string();
}

std::vector<Request> StandinServer::requests(Port p) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests[static_cast<int>(p)];
}

int StandinServer::accepted(Port p) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accepted[static_cast<int>(p)];
}

int StandinServer::refused(Port p) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refused[static_cast<int>(p)];
}

int StandinServer::openConnections(Port p) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open[static_cast<int>(p)];
}

bool StandinServer::waitFor(Port p, const std::function<bool(const std::vector<Request>&)>& pred,
                            int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return pred(m_requests[static_cast<int>(p)]); });
}

StandinServer::Conn* StandinServer::newest(Port p)
{
    for (auto it = m_conns.rbegin(); it != m_conns.rend(); ++it) {
        if ((*it)->port == p && !(*it)->closeAfterFlush)
            return it->get();
    }
    return nullptr;
}

void StandinServer::dropConn(size_t i)
{
    ::close(m_conns[i]->fd);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_open[static_cast<int>(m_conns[i]->port)];
        m_changed.notify_all();
    }
    m_conns.erase(m_conns.begin() + static_cast<long>(i));
}

void StandinServer::runCommands()
{
    for (;;) {
        Command cmd;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_commands.empty())
                return;
            cmd = std::move(m_commands.front());
            m_commands.pop_front();
        }
        Conn* conn = newest(cmd.port);
        if (conn) {
            switch (cmd.kind) {
            case Command::Bytes: conn->out += cmd.bytes; break;
            case Command::Drip: conn->drip += cmd.bytes; break;
            case Command::Close: conn->closeAfterFlush = true; break;
            case Command::Reset: {
                // What earlier commands pushed goes out before the reset, in the order the
                // script gave them, as a server's last writes reach the client before it dies:
                // a push and a reset taken in one pass must not lose the push.
                sendSome(*conn, conn->out, false);
                linger lg{1, 0};
                setsockopt(conn->fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
                for (size_t i = 0; i < m_conns.size(); ++i) {
                    if (m_conns[i].get() == conn) {
                        dropConn(i);
                        break;
                    }
                }
                break;
            }
            }
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_commandsDone;
        m_changed.notify_all();
    }
}

void StandinServer::acceptOn(int index)
{
    for (;;) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        int fd = ::accept4(m_listeners[index], reinterpret_cast<sockaddr*>(&peer), &len,
                           SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if ((ntohl(peer.sin_addr.s_addr) >> 24) != 127) {
            ::close(fd);
            continue;
        }
        // Every account maps to the one player of this world: only programs of the user who
        // keeps it (who can read its state file anyway) may act on it.
        if (std::string why; !ve::platform::loopbackPeerIsOurs(fd, why)) {
            std::fprintf(stderr, "velm_standin: a connection refused: %s\n", why.c_str());
            // Counted before it is closed: a peer that sees the close finds it counted.
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_refused[index];
                m_changed.notify_all();
            }
            ::close(fd);
            continue;
        }
        auto conn = std::make_unique<Conn>();
        conn->port = static_cast<Port>(index);
        conn->fd = fd;
        conn->peerAddr = peer.sin_addr.s_addr;
        conn->peerPort = ntohs(peer.sin_port);
        m_conns.push_back(std::move(conn));
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_accepted[index];
        ++m_open[index];
        m_changed.notify_all();
    }
}

// Answers complete frames; false when the stream is broken and the connection must go.
void StandinServer::readFrom(Conn& conn)
{
    if (conn.hungUp)
        return;
    char buf[16384];
    for (;;) {
        ssize_t n = ::recv(conn.fd, buf, sizeof buf, 0);
        if (n > 0) {
            conn.in.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n == 0)
            conn.closeAfterFlush = true;
        else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            conn.closeAfterFlush = true;
        break;
    }
    while (conn.in.size() >= 2) {
        const auto* p = reinterpret_cast<const unsigned char*>(conn.in.data());
        const size_t length = p[0] | (p[1] << 8);
        if (length < 6) {
            conn.in.clear();
            conn.closeAfterFlush = true;
            return;
        }
        if (conn.in.size() < length)
            return;
        Request req;
        req.id = static_cast<uint16_t>(p[2] | (p[3] << 8));
        req.seq = static_cast<uint16_t>(p[4] | (p[5] << 8));
        req.body = conn.in.substr(6, length - 6);
        req.raw = conn.in.substr(0, length);
        conn.in.erase(0, length);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests[static_cast<int>(conn.port)].push_back(req);
            m_changed.notify_all();
        }
        if (m_script) {
            m_script->onRequest(
                conn.port, req, [&conn](const std::string& bytes) { conn.out += bytes; },
                [&conn] { conn.hungUp = true; });
        }
        if (conn.hungUp) {
            conn.in.clear();
            conn.closeAfterFlush = true;
            return;
        }
    }
}

// Sends what it can of `bytes` (all of it, or one byte); false once the client is gone.
bool StandinServer::sendSome(Conn& conn, std::string& bytes, bool oneByte)
{
    size_t done = 0;
    bool gone = false;
    while (done < bytes.size()) {
        const ssize_t n = ::send(conn.fd, bytes.data() + done, oneByte ? 1 : bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            gone = n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
            break;
        }
        done += static_cast<size_t>(n);
        if (oneByte)
            break;
    }
    bytes.erase(0, done);
    conn.sent += done;
    return !gone;
}

void StandinServer::writePending(Conn& conn)
{
    const uint64_t sentBefore = conn.sent;
    if (!sendSome(conn, conn.out, false) || (conn.out.empty() && !sendSome(conn, conn.drip, true))) {
        // The client is gone (reset, broken pipe): what waited for it never goes out, and the
        // connection is closed rather than tried again on every pass.
        conn.out.clear();
        conn.drip.clear();
        conn.closeAfterFlush = true;
    }
    using Clock = std::chrono::steady_clock;
    if (conn.out.empty() && conn.drip.empty()) {
        conn.takenAt = Clock::time_point{};
        return;
    }
    const auto now = Clock::now();
    if (conn.sent != sentBefore || conn.takenAt == Clock::time_point{}) {
        conn.takenAt = now;
        return;
    }
    // A client that takes nothing of what waits for it would hold its bytes here for ever.
    if (now - conn.takenAt >= m_sendBound) {
        static const char* const kPortNames[] = {"login", "game"};
        std::fprintf(stderr,
                     "velm_standin: a %s connection dropped: its client took none of the %zu bytes waiting for it "
                     "within %lld ms\n",
                     kPortNames[static_cast<int>(conn.port)], conn.out.size() + conn.drip.size(),
                     static_cast<long long>(m_sendBound.count()));
        // Reset, so that the kernel does not go on holding those bytes for it either.
        linger lg{1, 0};
        setsockopt(conn.fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
        conn.out.clear();
        conn.drip.clear();
        conn.takenAt = Clock::time_point{};
        conn.closeAfterFlush = true;
    }
}

void StandinServer::run()
{
    while (m_running) {
        // Served only inside settle(): between two, the client's frame runs and only the wake
        // (a command, a settle(), the stop) is waited for.
        const bool serving = !m_onlyInSettle || settleAwaited();
        std::vector<pollfd> fds;
        fds.push_back({m_wake[0], POLLIN, 0});
        bool dripping = false;
        if (serving) {
            fds.push_back({m_listeners[0], POLLIN, 0});
            fds.push_back({m_listeners[1], POLLIN, 0});
            for (auto& conn : m_conns) {
                short events = POLLIN;
                if (!conn->out.empty() || !conn->drip.empty())
                    events |= POLLOUT;
                dripping = dripping || !conn->drip.empty();
                fds.push_back({conn->fd, events, 0});
            }
        }
        // While a settle() waits for what the kernel still carries, the loop looks again soon.
        if (::poll(fds.data(), fds.size(), dripping || settleAwaited() ? 1 : 20) < 0 && errno != EINTR)
            break;
        // A settle() asked for by now is answered by a look after this pass.
        const uint64_t settleAsked = settleAwaited();
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        runCommands();
        if (!serving) {
            // What a command pushed goes out now, before whatever the script does next (a reset).
            for (auto& conn : m_conns)
                writePending(*conn);
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[1 + i].revents & POLLIN)
                acceptOn(i);
        }
        for (size_t i = 0; i < m_conns.size();) {
            Conn& conn = *m_conns[i];
            readFrom(conn);
            writePending(conn);
            if (conn.closeAfterFlush && conn.out.empty() && conn.drip.empty()) {
                dropConn(i);
                continue;
            }
            ++i;
        }
        if (settleAsked) {
            std::vector<ConnectingEnd> ends;
            std::string why = unsettled(ends);
            bool stillDripping = false;
            for (const auto& conn : m_conns)
                stillDripping = stillDripping || !conn->drip.empty();
            std::lock_guard<std::mutex> lock(m_mutex);
            if (why.empty()) {
                m_settleDone = settleAsked;
                m_restKnown = !stillDripping;
                m_restEnds = std::move(ends);
                m_restCommands = m_commandsQueued;
                m_changed.notify_all();
            } else {
                m_unsettled = std::move(why);
            }
        }
    }
}

} // namespace standin
