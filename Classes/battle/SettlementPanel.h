#pragma once
// The settlement panel of a finished battle ("gameui/jiesuan_1.json"), shared by every battle
// host and by the sweep: the prizes (at most four slots), the player's captain, name, coins,
// experience and bar, the assisting player with an add-friend button, and after a loss a hint
// with shortcuts to the screens that make the player stronger.
//
// A host creates it (null, logged, when the layout lacks a widget), adds it as a child, fills
// the parts its battle has and gives the buttons their handlers; the panel itself decides no
// navigation and sends nothing. The victory and defeat banners go on the host, over the panel;
// the victory rays shine behind the panel, so they never cover the prizes.
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "engine/ui/TouchGroup.h"

#include <functional>
#include <string>
#include <vector>

namespace ve::ui {
class Button;
class ImageView;
class Label;
class LoadingBar;
} // namespace ve::ui

class SettlementPanel : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/jiesuan_1.json";
    static constexpr const char* VICTORY_IMAGE = "gameui/vectory.png";
    static constexpr const char* DEFEAT_IMAGE = "gameui/lose.png";
    static constexpr const char* VICTORY_ARMATURE = "battle_victor";
    static constexpr const char* VICTORY_EXPORT = "gameui/battle_victor.ExportJson";
    static constexpr const char* VICTORY_SOUND = "sound/win.mp3";
    static constexpr const char* DEFEAT_SOUND = "sound/lose.mp3";
    static constexpr int SLOTS = 4;
    // Within the panel, below its widgets.
    static constexpr int Z_VICTORY_RAYS = -1;
    static constexpr int Z_DEFEAT_IMAGE = 100000000;
    // How a prize id outside the hero and item ranges shows: in a slot with the layout's
    // picture, or not at all.
    enum class OtherPrize { KeepPicture, Skip };
    using Handler = std::function<void()>;

    static SettlementPanel* create();
    bool init() override;

    // The prize area: the record's non-empty entries in order, each in a slot with its picture
    // and its own count, at most four; the area is hidden when the record has none. Answers the
    // number of slots shown.
    int showPrizes(const PBBattlePrizeWraper& prize, OtherPrize other);
    void hidePrizes();

    // The player's side: the captain of the active battle array, the nickname, "x" + coins and
    // the experience bar of the current level.
    void showPlayer(int coins);
    void showExpGain(int exp);
    void hideExpGain();

    // The assisting player's side: head, name and "+" + friend points; the add-friend button and
    // its question only for a player who is not a friend yet. Pressing it swaps the question
    // for the sent notice, disables the button and calls the handler once.
    void showFriend(const PBPlayerSummaryInfoWraper& info, bool isFriend, int friendPoints, Handler onAddFriend);
    // No assisting player: the whole side is disabled (neither drawn nor touched).
    void hideFriend();

    // After a loss: the hint and the hero level-up shortcut; the rune shortcut too once the rune
    // upgrade's lock (the one the forge and a task's go ask) lets the player in (until then the
    // button stays as laid out).
    void showLossHelp(Handler onServant, Handler onRune);

    void setCloseHandler(Handler onClose) { m_onClose = std::move(onClose); }

    // The victory banner on the host (at `bannerZ`), the rays behind this panel, and the sound.
    void addVictoryShow(ve::VeNode* host, int bannerZ);
    // The defeat banner and sound on the host.
    static void addDefeatShow(ve::VeNode* host);

    // The entry indexes of `ids` that take the slots, in slot order, at most four.
    static std::vector<int> prizeSlots(const std::vector<int>& ids, OtherPrize other);
    // The experience bar's percent, 0..100; full when the level needs nothing more.
    static int expPercent(int exp, int needed);
    // Whether the rune upgrade is open to a player of this level, by the shared feature lock.
    static bool runeShortcutOpen(int level);
    // The head picture of the active battle array's captain: the hero's model head, else a
    // monster's; empty without a captain.
    static std::string captainHeadPicture();

    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuAddFriendEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuServantEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuRuneEvent(ve::VeObject* sender, ve::ui::TouchEventType type);

    ve::ui::Widget* getPrizeArea() const { return m_pPrizeArea; }
    ve::ui::Widget* getFriendFrame() const { return m_pFriendFrame; }
    ve::ui::Button* getAddFriendButton() const { return m_pAddFriendButton; }

private:
    struct ServantShow {
        ve::ui::ImageView* icon = nullptr;
        ve::ui::ImageView* image = nullptr;
        ve::ui::Label* count = nullptr;
    };

    std::vector<ServantShow> m_vSlots;
    ve::ui::Widget* m_pPrizeArea = nullptr;
    ve::ui::Widget* m_pFriendFrame = nullptr;
    ve::ui::Label* m_pFriendTip = nullptr;
    ve::ui::Label* m_pFriendAskTip = nullptr;
    ve::ui::Button* m_pAddFriendButton = nullptr;
    ve::ui::Button* m_pClose = nullptr;
    ve::ui::ImageView* m_pPlayerIcon = nullptr;
    ve::ui::Label* m_pPlayerName = nullptr;
    ve::ui::Label* m_pPlayerCoin = nullptr;
    ve::ui::Label* m_pPlayerExp = nullptr;
    ve::ui::LoadingBar* m_pExpBar = nullptr;
    ve::ui::ImageView* m_pFriendIcon = nullptr;
    ve::ui::Label* m_pFriendName = nullptr;
    ve::ui::Label* m_pFriendPoints = nullptr;
    ve::ui::Label* m_pTip = nullptr;
    ve::ui::Button* m_pServantButton = nullptr;
    ve::ui::Button* m_pRuneButton = nullptr;
    Handler m_onClose;
    Handler m_onAddFriend;
    Handler m_onServant;
    Handler m_onRune;
};
