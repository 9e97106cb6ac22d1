#pragma once
// The menu a tapped sender name opens in the chat panel: private talk and adding the sender as a
// friend, on the panel's small picture beside the name. A class of its own so that what holds
// its items is known for what it is (the scripted runs' checks name every holder of controls on
// stage by its class); each item, the chat's minimise button, a channel tab and another name
// take it away (TalkLayer).
#include "engine/menu/VeMenu.h"

class ChatPlayerMenu : public ve::VeMenu {
public:
    static ChatPlayerMenu* create();
};
