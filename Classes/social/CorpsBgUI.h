#pragma once
// The corps screen of a player in no corps: the list of all corps, filled five at a time as it
// is scrolled, and a name pop-up that founds a new corps. Once the player's corps id changes,
// the screen gives way to the member screen.
//
// The spinner turns once, for as long as anything is awaited; a creation the server
// acknowledged without giving the player a corps ends the wait (the server's tip says why).
// The name pop-up closes by its cancel button or a tap beside it, like the other pop-ups.
#include "Classes/common/EmptyListNote.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

namespace ve {
class VeSprite;
}
namespace ve::ui {
class Button;
class TouchGroup;
} // namespace ve::ui

class CorpsBgUI : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/juntuan_chuangjian.json";
    static constexpr const char* NAME_POPUP_FILE = "gameui/juntuan_shurukuang.json";
    static constexpr float ROW_PITCH = 154;
    static constexpr float PAGE_HEIGHT = 770;
    static constexpr float LIST_WIDTH = 840;
    static constexpr float GIVE_UP_AFTER = 180;
    static constexpr int PAGE_SIZE = 5;
    static constexpr int Z_NAME_POPUP = 1000;
    static constexpr const char* EMPTY_KEY = "mei_you_jun_tuan";
    // Said when the name pop-up is confirmed with no name typed.
    static constexpr const char* EMPTY_NAME_TIP = "qing_shu_ru_jun_tuan_ming_cheng";

    static CorpsBgUI* create();
    bool init() override;

    void onJoinTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onCreateTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onCloseTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onCreateConfirmTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    // The name pop-up's way out: its cancel button, or a tap beside its panel.
    void onNamePopupCloseTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onListScrolled(ve::VeObject* sender, ve::ui::ScrollviewEventType type);
    void onNameFieldEvent(ve::VeObject* sender, ve::ui::TextFieldEventType type);
    void updateCorpsList(float dt);
    void updateCreateWait(float dt);
    // Waits for the creation request `seq`: the spinner shows until the player has a corps or
    // the request was acknowledged without one.
    void waitForCreate(unsigned short seq);

    // What tests and the scripted runs read.
    int getNextPage() const { return m_nNextPage; }
    int getPageCount() const { return m_nPageCount; }
    int getCreateState() const { return m_nCreateState; }
    ve::VeSprite* getLoadingSprite() const { return m_pLoading; }
    ve::ui::ScrollView* getScrollView() const { return m_pScrollView; }
    bool hasNamePopup() const { return m_pNamePopup != nullptr; }
    ve::ui::TextField* getNameField() const { return m_pNameField; }
    ve::VeSprite* getNameCursor() const { return m_pCursor; }

private:
    void showLoading();
    void hideLoading();
    void requestPage();
    void placeCursor();
    void closeNamePopup();

    ve::ui::TouchGroup* m_pGroup = nullptr;
    ve::ui::Widget* m_pRoot = nullptr;
    ve::ui::Button* m_pJoinBtn = nullptr;
    ve::ui::Button* m_pCreateBtn = nullptr;
    ve::ui::ScrollView* m_pScrollView = nullptr;
    ve::VeSprite* m_pLoading = nullptr;
    int m_nNextPage = 0;
    int m_nCorpsCount = 0;
    int m_nPageCount = 0;
    float m_fInnerStartY = 0;
    float m_fWaitTime = 0;
    float m_fNextRowY = 0;
    bool m_bLoading = false;
    int m_nListState = 0;
    int m_nCreateState = 0;
    unsigned short m_nCreateSeq = 0;
    bool m_bSpinning = false;
    int m_nRowsShown = 0;
    EmptyListNote m_emptyNote;   // says so when no corps is listed
    ve::ui::TouchGroup* m_pNamePopupGroup = nullptr;
    ve::ui::Widget* m_pNamePopup = nullptr;
    ve::ui::TextField* m_pNameField = nullptr;
    ve::VeSprite* m_pCursor = nullptr;
};
