/*
 * Creates the chat's sender menu, autoreleased, or null when init fails.
 */
#include "Classes/social/ChatPlayerMenu.h"

ChatPlayerMenu* ChatPlayerMenu::create()
{
    auto* menu = new ChatPlayerMenu();
    if (menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}
