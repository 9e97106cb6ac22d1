#pragma once
// An assist card of the friend assistance screen ("gameui/FriendAssistWidget.json"): the
// assisting player's nickname and captain (head, level, job, stone, skills, quality frame), a
// relation label (the stranger text for players who are not friends) and a selection mark.
#include "cscommon/msg/PlayerRecordWrapers.h"
#include "engine/ui/Layout.h"

#include <cstdint>
#include <vector>

namespace ve::ui {
class ImageView;
class Label;
} // namespace ve::ui

class FriendAssistWidget : public ve::ui::Layout {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/FriendAssistWidget.json";
    static constexpr float WIDTH = 255;
    static constexpr float HEIGHT = 112;
    static constexpr int SKILL_ICONS = 5;

    // Null, logged, when the card's layout lacks a widget.
    static FriendAssistWidget* create(const PBPlayerSummaryInfoWraper& info);

    using Layout::init;
    bool init(const PBPlayerSummaryInfoWraper& info);

    void setIsFriend(bool isFriend);
    bool isFriend() const { return m_bIsFriend; }
    void setSelected(bool selected);
    bool isSelected() const;
    int64_t getPlayerId() const { return m_info.getPlayerId(); }
    const PBPlayerSummaryInfoWraper& getSummaryInfo() const { return m_info; }
    const PBPlayerServantCoreWraper& getCaptain() const { return m_info.getCaptain(); }
    // The card's touch target (its background).
    ve::ui::ImageView* getTouchBg() const { return m_pTouchBg; }

    // The jewel picture of a stone 1..4; empty for any other stone.
    static std::string stoneImage(int stone);
    // The skill ids shown, in icon order: positions 1.. of the list that hold a skill (not -1 or
    // 0), at most five.
    static std::vector<int> shownSkills(const std::vector<int>& skillIds);

private:
    PBPlayerSummaryInfoWraper m_info;
    bool m_bIsFriend = false;
    ve::ui::Widget* m_pRoot = nullptr;
    ve::ui::ImageView* m_pTouchBg = nullptr;
    ve::ui::ImageView* m_pSelectMark = nullptr;
    ve::ui::Label* m_pRelationLabel = nullptr;
};
