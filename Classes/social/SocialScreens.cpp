#include "Classes/social/SocialScreens.h"

#include "Classes/core/Screens.h"
#include "Classes/social/CorpMemberUI.h"
#include "Classes/social/CorpsBgUI.h"
#include "Classes/social/FriendListUILayer.h"
#include "Classes/social/TalkLayer.h"

void registerSocialScreens()
{
    // The main menu's chat button is pressed to chat: the panel comes up open.
    screens::TalkLayer.set([] {
        TalkLayer* chat = TalkLayer::create();
        if (chat)
            chat->menuEventOpen(nullptr);
        return chat;
    });
    screens::FriendListUILayer.set([]() -> ve::VeLayer* { return FriendListUILayer::create(); });
    screens::CorpsBgUI.set([] { return CorpsBgUI::create(); });
    screens::CorpMemberUI.set([] { return CorpMemberUI::create(); });
}
