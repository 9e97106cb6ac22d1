#pragma once
// The result panel of a fight on a tower or ladder map ("gameui/jiesuan_1.json"): the
// captain's head, the player's name and experience bar, and either the prizes, coins and
// experience of a victory or the defeat notice with its shortcuts to hero level-up and rune
// promotion. The host that shows it owns the buttons' handlers.
#include "cscommon/msg/PlayerRecordWrapers.h"

#include <string>

namespace ve::ui {
class Button;
class ImageView;
class Label;
class LoadingBar;
class TouchGroup;
class Widget;
} // namespace ve::ui

struct SettlementPanel {
    static constexpr const char* LAYOUT_FILE = "gameui/jiesuan_1.json";
    static constexpr int PRIZE_SLOTS = 4;

    ve::ui::TouchGroup* group = nullptr;
    ve::ui::Widget* prizeArea = nullptr;
    ve::ui::Widget* friendFrame = nullptr;
    ve::ui::Button* close = nullptr;
    ve::ui::ImageView* captainHead = nullptr;
    ve::ui::Label* name = nullptr;
    ve::ui::Label* coins = nullptr;
    ve::ui::Label* exp = nullptr;
    ve::ui::LoadingBar* expBar = nullptr;
    ve::ui::Label* tip = nullptr;
    ve::ui::Button* servantButton = nullptr;
    ve::ui::Button* runeButton = nullptr;
    ve::ui::ImageView* prizeFrames[PRIZE_SLOTS] = {};
    ve::ui::ImageView* prizeImages[PRIZE_SLOTS] = {};
    ve::ui::Label* prizeCounts[PRIZE_SLOTS] = {};

    // Reads the layout into a new touch group; false, logged, when a widget is missing (the
    // group is then not kept).
    bool load();
    // The captain of the active battle array, the nickname and the experience bar.
    void showPlayer();
    // Prizes, coins and experience; the prize area hidden when no prize id is set.
    void showPrize(const PBBattlePrizeWraper& prize);
};

// The head image of the captain of the player's active battle array; empty when there is none.
std::string activeCaptainHead();
// The player's experience within the level, in percent (100 when the level's row gives none).
int experiencePercent(int exp, int levelExp);
// The picture of a prize id: an item's picture, a hero's head, or empty for other ids.
std::string prizeImage(int id);
