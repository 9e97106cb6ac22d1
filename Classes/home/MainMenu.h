#pragma once
// The main map's heads-up layer: the player's portrait, level and name, a foldable panel of
// buttons at the bottom right that open the feature screens, and the notice marks for unread
// mail and for tasks whose reward waits. Its fold state is kept in save.xml.
#include "Classes/common/UIBaseGuideLayer.h"

namespace ve::ui {
class ImageView;
class Layout;
} // namespace ve::ui

class MainMenu : public UIBaseGuideLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/mainscene_1.json";
    static constexpr const char* SCREEN_NAME = "mainscene_1.json";
    static constexpr const char* KEY_FOLD = "foldplayerfunc";
    static constexpr float FOLD_SECONDS = 0.1f;
    static constexpr float INFO_INTERVAL = 0.2f;
    static constexpr float MARK_INTERVAL = 1.0f;
    static constexpr int Z_CHAT = 100;
    // The chat layer's, so that the chat button keeps one.
    static constexpr int TAG_CHAT = 111100;

    static MainMenu* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void updatePlayerInfo(float dt);
    void updateMailPoint(float dt);
    void updateTaskPoint(float dt);
    void unfoldPlayerFunc(float seconds);
    void foldPlayerFunc(float seconds);

    void menuEventRotate(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventBtn(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventChat(ve::VeObject* sender, ve::ui::TouchEventType type);

    bool isFuncUnfold() const { return m_bFuncUnfold; }
    bool isMailJumping() const { return m_bMailJumping; }

private:
    bool m_bFuncUnfold = false;
    ve::ui::Layout* m_pRoot = nullptr;
    ve::ui::Widget* m_pFuncPanel = nullptr;
    ve::ui::ImageView* m_pHead = nullptr;
    ve::ui::Widget* m_pBtnTeam = nullptr;
    ve::ui::Widget* m_pBtnFriend = nullptr;
    ve::ui::Widget* m_pBtnLegion = nullptr;
    ve::ui::Widget* m_pBtnMail = nullptr;
    ve::ui::Widget* m_pBtnChests = nullptr;
    ve::ui::Widget* m_pBtnGift = nullptr;
    ve::ui::Widget* m_pBtnMessage = nullptr;
    ve::ui::Widget* m_pBtnSet = nullptr;
    ve::ui::Widget* m_pBtnTask = nullptr;
    ve::ui::Widget* m_pTaskPoint = nullptr;
    ve::ui::Widget* m_pTaskPointRotate = nullptr;
    ve::ui::Widget* m_pBtnRotate = nullptr;
    ve::ui::Widget* m_pLabLevel = nullptr;
    ve::ui::Widget* m_pLabName = nullptr;
    bool m_bMailJumping = false;
    // Where the mail button stands between hops, and once they stop.
    ve::VePoint m_mailRest;
};
