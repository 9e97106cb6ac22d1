#pragma once
// The longest chat message a server can send: a world message whose body fills one whole frame
// of the game connection (its text the pattern repeated, padded with dots). For the chat tests
// and the chat benchmark.
#include "Classes/net/TcpConnector.h"
#include "cscommon/msg/netmsg.pb.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace chattest {

constexpr std::size_t kMaxTalkBody = TcpConnector::MAX_FRAME - TcpConnector::FRAME_HEADER;

inline SCTalk maximalTalk(int64_t from, const std::string& name, const std::string& pattern)
{
    SCTalk pb;
    pb.set_fromplayer(from);
    pb.set_toplayer(1);
    pb.set_nickname(name);
    // The text's length takes the same two bytes of the frame whether it holds 1000 or 8000.
    pb.set_msg(std::string(1000, 'x'));
    const std::size_t room = kMaxTalkBody - (pb.ByteSizeLong() - 1000);
    std::string text;
    while (text.size() + pattern.size() <= room)
        text += pattern;
    text.resize(room, '.');
    pb.set_msg(text);
    return pb;
}

} // namespace chattest
