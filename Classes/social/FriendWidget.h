#pragma once
// One row of the friends screen, built from another player's public information: name, level,
// the captain's model, frame, jewel and attack, the stamina marks and a selection mark that a
// tap anywhere on the row toggles.
#include "cscommon/msg/FriendWrapers.h"
#include "engine/ui/Layout.h"

namespace ve::ui {
class Button;
class CheckBox;
class ImageView;
class Label;
} // namespace ve::ui

class FriendWidget : public ve::ui::Layout {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/friendwidget.json";

    static FriendWidget* create(const SCPlayerInfoWraper& info);
    using Layout::init;
    virtual bool init(const SCPlayerInfoWraper& info);

    void onBackgroundTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    bool isChecked() const;
    void resetActions();

    int64_t getPlayerId() const { return m_nPlayerId; }
    const SCPlayerInfoWraper& getInfo() const { return m_info; }
    ve::ui::Label* getFetchLabel() const { return m_pFetchLabel; }
    ve::ui::ImageView* getFetchedImage() const { return m_pFetchedImage; }
    ve::ui::Button* getFetchButton() const { return m_pFetchBtn; }
    ve::ui::Label* getNoGiveLabel() const { return m_pNoGiveLabel; }
    ve::ui::Label* getGivenLabel() const { return m_pGivenLabel; }
    ve::ui::CheckBox* getCheckBox() const { return m_pCheckBox; }

private:
    int64_t m_nPlayerId = -1;
    ve::ui::Label* m_pFetchLabel = nullptr;
    ve::ui::ImageView* m_pFetchedImage = nullptr;
    ve::ui::Button* m_pFetchBtn = nullptr;
    ve::ui::Label* m_pNoGiveLabel = nullptr;
    ve::ui::Label* m_pGivenLabel = nullptr;
    ve::ui::CheckBox* m_pCheckBox = nullptr;
    SCPlayerInfoWraper m_info;
};
