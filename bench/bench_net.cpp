// Replies per second through the whole receive road (socket, connector, inflate, dispatch,
// wrapper parse) over loopback, beside a plain protobuf parse of the same bodies. The road
// reports the ratio of the two (counter road_per_parse): the cost of the road around the parse.
#include "Classes/net/MsgMgr.h"
#include "Classes/net/MsgShareBuf.h"
#include "Classes/net/TcpConnector.h"
#include "cscommon/msg/netsync.h"
#include "tools/standin/StandinServer.h"

#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Builds 100 reply bodies whose login ids grow from 40 to 139 bytes, so both the road and the
// plain parse see messages of varied sizes.
std::vector<std::string> replyBodies()
{
    std::vector<std::string> bodies;
    for (int i = 0; i < 100; ++i) {
        SCAnonymousLoginID msg;
        msg.set_id("anonymous-account-" + std::to_string(i));
        msg.set_loginid(std::string(40 + i, 'k'));
        bodies.push_back(msg.SerializeAsString());
    }
    return bodies;
}

// One chunk of frames, every tenth compressed, written over and over by a feeder thread.
std::string frameChunk(const std::vector<std::string>& bodies)
{
    std::string chunk;
    // Bodies 0, 10, …, 90 are compressed, which is 10 of the 100, and all are framed with message
    // id 3.
    for (size_t i = 0; i < bodies.size(); ++i)
        chunk += (i % 10 == 0) ? standin::compressedFrame(3, bodies[i]) : standin::frame(3, bodies[i]);
    return chunk;
}

// Plain parses of `count` bodies, cycling through them.
size_t parsePlain(const std::vector<std::string>& bodies, size_t& next, int64_t count)
{
    size_t bytes = 0;
    for (int64_t n = 0; n < count; ++n) {
        SCAnonymousLoginID msg;
        msg.ParseFromArray(bodies[next].data(), static_cast<int>(bodies[next].size()));
        // The login-id sizes are summed into a result that callers pass to DoNotOptimize. `next`
        // wraps modulo the body count, so with 100 bodies a parse at 99 leaves it at 0.
        bytes += msg.loginid().size();
        next = (next + 1) % bodies.size();
    }
    return bytes;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Counter {
    ErrorCode onReply(const SCAnonymousLoginIDWraper& msg)
    {
        // The sum is passed to DoNotOptimize after the loop, so the dispatched handler's work
        // stays observable.
        bytes += msg.getLoginId().size();
        return EC_SUCCESS;
    }
    size_t bytes = 0;
};

void BM_ReceiveRoad(benchmark::State& state)
{
    const std::vector<std::string> bodies = replyBodies();
    const std::string chunk = frameChunk(bodies);
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so bind takes a port the system picks. getsockname
    // then reads that port back into addr for the connect below.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener, 1);
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);

    TcpConnector connector;
    connector.connect("127.0.0.1", ntohs(addr.sin_port));
    int peer = ::accept(listener, nullptr, nullptr);
    // This spins until the connector leaves STATE_CONNECTING; the feeder starts only after it
    // does.
    while (connector.getState() == TcpConnector::STATE_CONNECTING) {
    }

    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        while (!stop) {
            // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of SIGPIPE,
            // and a failed send ends the feeder.
            if (::send(peer, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0)
                break;
        }
    });

    MsgMgr mgr;
    Counter counter;
    mgr.msgConnect(counter, &Counter::onReply);
    MsgShareBuf& share = MsgShareBuf::instance();
    std::vector<char> buf(8192);
    const auto roadStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Each benchmark iteration polls until one frame is received and dispatched. A false
        // return from recvData sends the loop round again.
        for (;;) {
            // The length goes in as the buffer's capacity and is read afterwards as the received
            // frame's size.
            unsigned short length = 8192;
            if (!connector.recvData(buf.data(), length))
                continue;
            const auto* p = reinterpret_cast<const unsigned char*>(buf.data());
            // The first two bytes are a little-endian id. Bytes 0x03 0x80 give 0x8003: the high
            // bit marks a compressed body, which is inflated into the shared buffer and dispatched
            // as id 3.
            const unsigned short id = static_cast<unsigned short>(p[0] | (p[1] << 8));
            if (id & 0x8000) {
                // If inflating fails, nothing is dispatched, yet the iteration still ends.
                if (share.deCompressMessage(id, buf.data() + 2, length - 2))
                    mgr.triggerMsg(id & 0x7FFF, share.getBuffer(), static_cast<unsigned short>(share.getLength()));
            } else {
                mgr.triggerMsg(id, buf.data() + 2, static_cast<unsigned short>(length - 2));
            }
            break;
        }
    }
    const double roadSeconds = secondsSince(roadStart);
    // One item per iteration, each item being one reply.
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(counter.bytes);

    // As many plain parses of the same bodies, timed in the same run, give the ratio.
    size_t next = 0;
    const auto parseStart = std::chrono::steady_clock::now();
    // Parses exactly as many bodies as replies went through the road, so the two times cover the
    // same count.
    benchmark::DoNotOptimize(parsePlain(bodies, next, state.iterations()));
    const double parseSeconds = secondsSince(parseStart);
    // This guards the division for a parse too fast for the clock to register.
    if (parseSeconds > 0)
        state.counters["road_per_parse"] = roadSeconds / parseSeconds;

    // After stop is set, the peer is shut down so a send blocked on a full buffer returns an
    // error. That lets the feeder be joined.
    stop = true;
    ::shutdown(peer, SHUT_RDWR);
    connector.close();
    feeder.join();
    ::close(peer);
    ::close(listener);
}
BENCHMARK(BM_ReceiveRoad);

void BM_PlainProtobufParse(benchmark::State& state)
{
    const std::vector<std::string> bodies = replyBodies();
    size_t next = 0;
    size_t bytes = 0;
    // Each iteration parses one body, so the items per second compare directly with the road's.
    for (auto _ : state)
        bytes += parsePlain(bodies, next, 1);
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_PlainProtobufParse);

} // namespace
