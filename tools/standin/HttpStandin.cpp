#include "tools/standin/HttpStandin.h"

#include "tools/standin/StandinServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <zlib.h>

namespace standin {

HttpStandin::~HttpStandin() { stop(); }

bool HttpStandin::start(uint16_t port)
{
    if (m_running)
        return false;
    m_listener = listenLoopback(port, m_port);
    if (m_listener < 0)
        return false;
    m_connectionSendBound = m_sendBound;
    m_running = true;
    m_thread = std::thread([this] { run(); });
    return true;
}

void HttpStandin::stop()
{
    if (!m_running.exchange(false))
        return;
    release();
    // A connection's thread may be waiting on its client (a request coming slowly, an answer
    // not taken): shut down, its socket ends the wait at once. One accepted after this is
    // closed unserved (run()).
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const int fd : m_open)
            ::shutdown(fd, SHUT_RDWR);
    }
    m_thread.join();
    ::close(m_listener);
    m_listener = -1;
}

void HttpStandin::route(const std::string& path, Response response)
{
    auto shared = std::make_shared<const Response>(std::move(response));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes[path] = std::move(shared);
}

void HttpStandin::release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bReleased = true;
    }
    m_released.notify_all();
}

int HttpStandin::hits(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_hits.find(path);
    return it == m_hits.end() ? 0 : it->second;
}

std::string HttpStandin::serverList(uint16_t loginPort, uint16_t gamePort, int gameServers)
{
    std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<server loginserver=\"127.0.0.1:" + std::to_string(loginPort) + "\"/>\n";
    for (int i = 1; i <= gameServers; ++i) {
        const char* status = i % 3 == 1 ? "11" : i % 3 == 2 ? "12" : "10";
        list += "<server name=\"S" + std::to_string(i) + "\" distid=\"" + std::to_string(i) +
                "\" gameserver=\"127.0.0.1:" + std::to_string(gamePort) + "\" version=\"1\" status=\"" + status +
                "\"/>\n";
    }
    return list;
}

std::string HttpStandin::manifestLine(const std::string& path, const std::string& bytes)
{
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                            static_cast<uInt>(bytes.size()));
    return path + "," + std::to_string(crc) + "," + std::to_string(bytes.size());
}

void HttpStandin::offerSampleUpdate()
{
    route("/velm/new_apk.txt", {200, "1,sample build"});
    std::string pack(6u << 20, '\0');
    uint32_t x = 12345;
    for (char& c : pack) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    const std::pair<std::string, std::string> files[] = {
        {"update/notes.txt", "Sample update: made by the stand-in server, not real game data.\n"},
        {"update/pack.bin", pack},
    };
    std::string manifest;
    for (const auto& [path, bytes] : files) {
        route("/velm/assets/" + path, {200, bytes});
        manifest += manifestLine(path, bytes) + "\r\n";
    }
    route("/velm/assets/res_crc.txt", {200, manifest});
}

void HttpStandin::run()
{
    // Never grown while a thread waits to be kept: a failed growth would leave it unjoinable.
    m_connections.reserve(m_maxConnections);
    while (m_running) {
        joinFinished();
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Threads whose connection ended since the poll make room first.
        joinFinished();
        if (m_connections.size() >= m_maxConnections) {
            refuse(fd, std::to_string(m_connections.size()) + " connections open, the most it serves at once");
            continue;
        }
        {
            // Taken in under the lock that stop() shuts the open ones down under: a connection
            // is either shut down there or never served.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_running) {
                ::close(fd);
                break;
            }
            m_open.insert(fd);
        }
        try {
            auto done = std::make_shared<std::atomic<bool>>(false);
            // Finished before its client sees the close: a client that goes on at once finds
            // the thread's place free.
            m_connections.push_back({std::thread([this, fd, done] {
                                         serve(fd);
                                         *done = true;
                                         closeConnection(fd);
                                     }),
                                     done});
        } catch (const std::exception& e) {
            // Out of threads (or memory for one): this connection is refused, the server goes on.
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_open.erase(fd);
            }
            refuse(fd, std::string("no thread to serve it (") + e.what() + ")");
            continue;
        }
        m_threadsHeld = m_connections.size();
    }
    for (Worker& w : m_connections)
        w.thread.join();
    m_connections.clear();
    m_threadsHeld = 0;
}

void HttpStandin::closeConnection(int fd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open.erase(fd);
    ::close(fd);
}

void HttpStandin::joinFinished()
{
    for (size_t i = 0; i < m_connections.size();) {
        if (*m_connections[i].done) {
            m_connections[i].thread.join();
            m_connections[i] = std::move(m_connections.back());
            m_connections.pop_back();
            continue;
        }
        ++i;
    }
    m_threadsHeld = m_connections.size();
}

// Answered 503 without reading it, from the accept loop itself, which never waits on it.
void HttpStandin::refuse(int fd, const std::string& why)
{
    ++m_refused;
    ++m_refusedUntold;
    // One line a second at most, however fast refused connections come.
    const auto now = std::chrono::steady_clock::now();
    if (m_refusalTold == std::chrono::steady_clock::time_point{} || now - m_refusalTold >= std::chrono::seconds(1)) {
        std::fprintf(stderr, "velm_standin: http: %d connection(s) refused (503): %s\n", m_refusedUntold, why.c_str());
        m_refusedUntold = 0;
        m_refusalTold = now;
    }
    const std::string body = "busy: " + why + "\n";
    const std::string answer = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: " + std::to_string(body.size()) +
                               "\r\nConnection: close\r\nRetry-After: 1\r\n\r\n" + body;
    (void)!::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
    // What the client sent already is taken, so that the close does not reset the answer away.
    char drain[1024];
    while (::recv(fd, drain, sizeof drain, MSG_DONTWAIT) > 0) {
    }
    ::close(fd);
}

void HttpStandin::tellDropped(const std::string& path)
{
    ++m_dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_droppedUntold;
    // One line a second at most, however many clients leave their answers untaken.
    const auto now = std::chrono::steady_clock::now();
    if (m_dropTold == std::chrono::steady_clock::time_point{} || now - m_dropTold >= std::chrono::seconds(1)) {
        std::fprintf(stderr,
                     "velm_standin: http: %d connection(s) dropped: the client did not take its answer within "
                     "%lld ms (the last: GET %s)\n",
                     m_droppedUntold, static_cast<long long>(m_connectionSendBound.count()), path.c_str());
        m_droppedUntold = 0;
        m_dropTold = now;
    }
}

bool HttpStandin::sendAll(int fd, const std::string& bytes, const std::string& path, std::chrono::milliseconds& budget)
{
    using Clock = std::chrono::steady_clock;
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || !m_running)
            return false;   // the client is gone, or the stand-in stops
        if (budget.count() <= 0) {
            // Reset at its close, so that the kernel does not go on holding the answer either.
            linger lg{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
            tellDropped(path);
            return false;
        }
        // The client's buffers are full: wait for it to take some, out of the budget.
        pollfd p{fd, POLLOUT, 0};
        const auto before = Clock::now();
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(budget.count(), 1000)));
        budget -= std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - before);
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return true;
}

void HttpStandin::serve(int fd)
{
    timeval timeout{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string request;
    char buffer[1024];
    // A client that sends a byte now and then holds a connection no longer than this.
    const auto deadline = std::chrono::steady_clock::now() + kRequestBound;
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
        if (std::chrono::steady_clock::now() > deadline || !m_running)
            return;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const size_t start = request.find(' ');
    const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    if (end == std::string::npos)
        return;
    const std::string path = request.substr(start + 1, end - start - 1);
    static const auto notFound = std::make_shared<const Response>(Response{404, "not found\n"});
    std::shared_ptr<const Response> found = notFound;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_hits[path];
        const auto it = m_routes.find(path);
        if (it != m_routes.end())
            found = it->second;
    }
    const Response& response = *found;
    const std::string head = "HTTP/1.1 " + std::to_string(response.status) + " X\r\nContent-Length: " +
                             std::to_string(response.body.size()) + "\r\nConnection: close\r\n" +
                             response.headers + "\r\n";
    std::chrono::milliseconds budget = m_connectionSendBound;
    const auto send = [&](const std::string& bytes) { return sendAll(fd, bytes, path, budget); };
    const std::string& body = response.body;
    if (response.cutAfter != std::string::npos) {
        send(head + body.substr(0, response.cutAfter));
        return;
    }
    if (response.stallAfter != std::string::npos) {
        if (!send(head + body.substr(0, response.stallAfter)))
            return;
        if (response.held) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_released.wait(lock, [this] { return m_bReleased; });
        }
        for (int waited = 0; waited < response.stallMs && m_running; waited += 50)
            ::usleep(50 * 1000);
        send(body.substr(std::min(response.stallAfter, body.size())));
        return;
    }
    if (response.trickleMs > 0) {
        if (!send(head))
            return;
        for (size_t i = 0; i < body.size() && m_running; ++i) {
            if (!send(body.substr(i, 1)))
                return;
            ::usleep(static_cast<useconds_t>(response.trickleMs) * 1000);
        }
        return;
    }
    if (send(head))
        send(body);
}

} // namespace standin
