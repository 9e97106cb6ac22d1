#pragma once
// What the chat benchmarks share: the player they run as, and an empty queue of received talk
// before a panel is made (a panel takes over what the talk module holds).
#include "Classes/modules/TalkModule.h"

#include <cstdint>

namespace ve::bench {

constexpr std::int64_t kChatOwnId = 1001;

inline void drainTalk()
{
    SCTalkWraper ignored;
    while (TalkModule::instance().popTalk(ignored)) {
    }
}

} // namespace ve::bench
