// Replies through the game connection's receive road: frames on a socket, some LZ4-compressed
// (whole, damaged or cut short, some inflating past the shared buffer), then possibly a frame
// with a broken length. Every intact reply is dispatched once, in order and with its exact
// body; one that inflates past the buffer never is; a damaged one is dropped or dispatched
// within the buffer; a broken length ends the link; the road never spins.
#include "Classes/net/GameServer.h"
#include "Classes/net/MsgMgr.h"
#include "Classes/net/NetLog.h"

#include <lz4.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMaxReplies = 30;   // one message id each, so every dispatch names its reply

struct Seen {
    unsigned short id;
    std::string body;
};
std::vector<Seen> g_seen;

struct Recorder {
    unsigned short id = 0;
    ErrorCode onReply(const char* data, unsigned short length)
    {
        g_seen.push_back({id, std::string(data, length)});
        return EC_SUCCESS;
    }
};

enum class Expect { Exact, Maybe, Never };

struct Reply {
    Expect expect;
    std::string body;
    bool compressed;
};

std::string frame(unsigned short id, const std::string& body)
{
    const size_t length = body.size() + 4;
    std::string out{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8),
                    static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)};
    return out + body;
}

std::string compress(const std::string& body)
{
    std::string block(static_cast<size_t>(LZ4_compressBound(static_cast<int>(body.size()))), '\0');
    const int n = LZ4_compress_default(body.data(), &block[0], static_cast<int>(body.size()),
                                       static_cast<int>(block.size()));
    block.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return block;
}

GameServer& road()
{
    static MsgMgr mgr;
    static Recorder recorders[kMaxReplies];
    static GameServer& server = [&]() -> GameServer& {
        net::setLogSink([](const std::string&) {});
        for (int i = 0; i < kMaxReplies; ++i) {
            recorders[i].id = static_cast<unsigned short>(i + 1);
            mgr.msgConnect(recorders[i].id, recorders[i], &Recorder::onReply);
        }
        GameServer::instance().init();
        GameServer::instance().setMsgMgr(&mgr);
        return GameServer::instance();
    }();
    return server;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameServer& server = road();
    const int capacity = MsgShareBuf::instance().getCapacity();

    // Each reply: an op byte (kind and damage), a length byte (times 24, up to 6120 bytes) and
    // up to 32 bytes of pattern repeated to that length.
    std::string stream;
    std::vector<Reply> replies;
    size_t i = 0;
    while (i + 2 <= size && replies.size() < kMaxReplies) {
        const uint8_t op = data[i++];
        const size_t length = data[i++] * 24u;
        const size_t take = std::min<size_t>(size - i, 32);
        std::string body(length, '\0');
        for (size_t k = 0; take > 0 && k < length; ++k)
            body[k] = static_cast<char>(data[i + k % take]);
        i += take;
        const unsigned short id = static_cast<unsigned short>(replies.size() + 1);
        if (op == 0xFF) {   // a broken length field ends the stream
            stream += std::string{static_cast<char>(op & 3), 0, 1, 0};
            break;
        }
        switch (op % 4) {
        case 0:
            replies.push_back({Expect::Exact, body, false});
            stream += frame(id, body);
            break;
        case 1:
            replies.push_back({static_cast<int>(body.size()) <= capacity ? Expect::Exact : Expect::Never, body, true});
            stream += frame(id | 0x8000, compress(body));
            break;
        default: {
            std::string block = compress(body);
            if (op % 4 == 2 && !block.empty())
                block[(op >> 2) % block.size()] ^= static_cast<char>(op | 1);
            else
                block.resize(block.size() * (op >> 2) / 64);
            replies.push_back({Expect::Maybe, body, true});   // a damaged block may still decode
            stream += frame(id | 0x8000, block);
        }
        }
    }

    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return 0;
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    TcpConnector& connector = server.connector();
    connector.adoptConnected(fds[0]);
    g_seen.clear();

    size_t written = 0;
    bool shut = false;
    int rounds = static_cast<int>(replies.size()) * 2 + 64;
    while (connector.getState() == TcpConnector::STATE_CONNECTED && rounds > 0) {
        if (written < stream.size()) {
            const ssize_t n = write(fds[1], stream.data() + written, stream.size() - written);
            if (n > 0)
                written += static_cast<size_t>(n);
        }
        if (written == stream.size()) {
            if (!shut)
                shutdown(fds[1], SHUT_WR);
            shut = true;
            --rounds;
        }
        server.update(0.0f);
    }
    if (connector.getState() == TcpConnector::STATE_CONNECTED)
        abort();   // everything was written and the peer closed: the road must have ended
    connector.close();
    close(fds[1]);

    size_t next = 0;
    for (const Seen& seen : g_seen) {
        const size_t index = seen.id - 1u;
        if (index < next || index >= replies.size() ||
            (replies[index].compressed && seen.body.size() > static_cast<size_t>(capacity)))
            abort();
        for (; next < index; ++next) {
            if (replies[next].expect == Expect::Exact)
                abort();   // an intact reply was skipped
        }
        const Reply& reply = replies[index];
        if (reply.expect == Expect::Never || (reply.expect == Expect::Exact && seen.body != reply.body))
            abort();
        next = index + 1;
    }
    // A broken length or a cut-off stream may end the link early, but not before a whole
    // reply already buffered: every intact reply sent before it arrives.
    for (; next < replies.size(); ++next) {
        if (replies[next].expect == Expect::Exact)
            abort();
    }
    return 0;
}
