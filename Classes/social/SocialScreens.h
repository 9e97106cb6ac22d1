#pragma once
// Fills the slots of the social screens: chat, friends and the two corps entry screens.
[[gnu::cold]] void registerSocialScreens();
