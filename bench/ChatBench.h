#pragma once
// What the chat benchmarks share: the player they run as, an empty queue of received talk
// before a panel is made (a panel takes over what the talk module holds), and the two ways a
// panel comes to show eight maximal world messages.
#include "Classes/modules/TalkModule.h"
#include "Classes/social/TalkLayer.h"
#include "bench/BenchGL.h"
#include "engine/layers/VeScene.h"
#include "tests/Classes/social/MaximalTalk.h"

#include <cstdint>
#include <string>

namespace ve::bench {

constexpr std::int64_t kChatOwnId = 1001;

inline void drainTalk()
{
    SCTalkWraper ignored;
    while (TalkModule::instance().popTalk(ignored)) {
    }
}

// Eight world messages, each filling a frame of the game connection, taken by the panel.
inline void receiveEightMaximal(TalkLayer* chat)
{
    for (std::int64_t from = 100; from < 108; ++from) {
        SCTalkWraper msg;
        msg.init(chattest::maximalTalk(from, "Trader" + std::to_string(from),
                                       "Selling [Dragon Blade] \xE6\xBC\xA2\xE5\xAD\x97 cheap, ask me "));
        TalkModule::instance().msgTalk(msg);
    }
    chat->updateTalk(0);
}

// The panel put on the scene and shown with the eight messages: open when they arrive
// (`openedLate` false), or minimised while they arrive, a frame drawn, and then opened (as the
// game starts it).
inline void showChatPanel(VeScene* scene, TalkLayer* chat, bool openedLate)
{
    scene->addChild(chat);
    if (!openedLate)
        chat->menuEventOpen(nullptr);
    receiveEightMaximal(chat);
    if (openedLate) {
        drawDirectorFrame();
        chat->menuEventOpen(nullptr);
    }
}

} // namespace ve::bench
