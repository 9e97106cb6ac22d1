#pragma once
// The corps screen of a member: the corps record fetched from the server, a header (name, level,
// experience, coin, members, rank, icon), one row per member, and the actions on the selected
// rows (expel, make deputy, demote, add as friend) that the player's own job allows. Tabs lead
// to the science, shop and application screens.
#include "cscommon/msg/CorpsRecordWrapers.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace ve {
class VeSprite;
}
namespace ve::ui {
class Button;
class ScrollView;
class TouchGroup;
} // namespace ve::ui

class MemberItemUI;

class CorpMemberUI : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/juntuan_chengyuan.json";
    static constexpr float ROW_PITCH = 154;
    static constexpr float LIST_WIDTH = 840;

    static CorpMemberUI* create();
    bool init() override;
    bool initUI();

    void onKickOutTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onSetDeputyTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onRemoveDeputyTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onAddFriendTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onCloseTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onScienceTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onShopTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onApplyTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void updateCorpsData(float dt);

    void setMemberSelected(int64_t playerId, bool selected);
    void updateButtons();

    // What tests and the scripted runs read.
    int getState() const { return m_nState; }
    short getMyJob() const { return m_nMyJob; }
    const std::vector<MemberItemUI*>& getRows() const { return m_vRows; }
    const std::vector<int64_t>& getSelection() const { return m_vSelection; }

private:
    void buildMembers(const PBCorpsDataWraper& data, short myJob);
    void relayoutMembers();
    MemberItemUI* rowOf(int64_t playerId) const;

    int m_nState = 0;
    int64_t m_nCorpsId = -1;
    ve::ui::TouchGroup* m_pGroup = nullptr;
    ve::ui::Widget* m_pRoot = nullptr;
    ve::VeSprite* m_pLoading = nullptr;
    bool m_bSelfFound = false;
    short m_nMyJob = 0;
    bool m_bHeaderPending = true;
    std::vector<int64_t> m_vShownIds;
    ve::ui::Button* m_pKickBtn = nullptr;
    ve::ui::Button* m_pSetDeputyBtn = nullptr;
    ve::ui::Button* m_pRemoveDeputyBtn = nullptr;
    ve::ui::Button* m_pAddFriendBtn = nullptr;
    ve::ui::ScrollView* m_pScrollView = nullptr;
    int m_nNextRowY = 0;
    std::vector<int64_t> m_vSelection;
    std::vector<MemberItemUI*> m_vRows;
    PBCorpsDataWraper m_corpsData;
    PBCorpsDataBaseWraper m_corpsBase;
};
