#pragma once
// Fills the slots of the login road's screens that other areas open.
[[gnu::cold]] void registerLoginScreens();
