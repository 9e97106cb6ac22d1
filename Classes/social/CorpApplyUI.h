#pragma once
// The join requests carried in the corps record, as selectable rows, with tabs to the member,
// science and shop screens. The game server takes no answer to a join request from this client
// (no corps request of the client accepts or rejects one), so the accept and reject buttons are
// shown off rather than pretending to act.
#include "cscommon/msg/CorpsRecordWrapers.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace ve::ui {
class Button;
class ScrollView;
class TouchGroup;
} // namespace ve::ui

class ApplyItemUI;

class CorpApplyUI : public ve::VeLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/juntuan_shenqing.json";
    static constexpr float ROW_PITCH = 154;
    static constexpr float LIST_WIDTH = 840;

    static CorpApplyUI* create();
    bool init() override;
    bool initUI();
    void setCorpsData(const PBCorpsDataWraper& data);

    void onMemberTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onScienceTouched(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onShopTouched(ve::VeObject* sender, ve::ui::TouchEventType type);

    const std::vector<ApplyItemUI*>& getRows() const { return m_vRows; }
    ve::ui::Button* getAcceptButton() const { return m_pAcceptBtn; }
    ve::ui::Button* getRejectButton() const { return m_pRejectBtn; }

private:
    void buildApplications();

    ve::ui::Widget* m_pRoot = nullptr;
    ve::ui::TouchGroup* m_pGroup = nullptr;
    PBCorpsDataWraper m_corpsData;
    std::vector<int64_t> m_vShownIds;
    std::vector<ApplyItemUI*> m_vRows;
    ve::ui::ScrollView* m_pScrollView = nullptr;
    ve::ui::Button* m_pAcceptBtn = nullptr;
    ve::ui::Button* m_pRejectBtn = nullptr;
};
