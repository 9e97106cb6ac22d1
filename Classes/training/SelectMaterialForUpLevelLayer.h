#pragma once
// The material picker of the level-up: every idle hero but the chosen one, lowest grade first,
// eight a page in rows of two; up to eight can be ticked and are handed to the level-up screen
// on confirm. With no idle hero the list says so.
#include "Classes/common/EmptyListNote.h"
#include "Classes/common/RowPaging.h"
#include "Classes/core/LogicServant.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

#include <vector>

class ServantUpLevelUILayer;
class SelectMaterialForUpLevelWidget;

namespace ve::ui {
class Label;
class ListView;
} // namespace ve::ui

class SelectMaterialForUpLevelLayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/selectservantforuplevellayer.json";
    static constexpr float COUNT_INTERVAL = 0.2f;
    // What the list says when no idle hero is there to offer.
    static constexpr const char* EMPTY_KEY = "mei_you_kong_xian_ying_ling";

    static SelectMaterialForUpLevelLayer* create(ServantUpLevelUILayer* owner);
    bool init(ServantUpLevelUILayer* owner);
    void onEnter() override;
    void onExit() override;

    // Grade ascending; equal grades keep pack order.
    static bool compareServant(const LogicServant& a, const LogicServant& b);
    bool canTickMore() const;
    int tickedCount() const;
    void updateSelectCount(float dt);
    void listViewEvent(ve::VeObject* sender, ve::ui::ScrollviewEventType type);
    void menuEventConfirm(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventClose(ve::VeObject* sender, ve::ui::TouchEventType type);

    const std::vector<SelectMaterialForUpLevelWidget*>& getCells() const { return m_vCells; }

private:
    using TouchGroup::init;
    void initMaterialList();
    void loadNextPage();
    void layoutPage(const PageRange& page);
    void close();

    ServantUpLevelUILayer* m_pOwner = nullptr;
    ve::ui::ListView* m_pListView = nullptr;
    std::vector<SelectMaterialForUpLevelWidget*> m_vCells;
    ve::ui::Label* m_pCountLabel = nullptr;
    std::vector<LogicServant> m_vServants;
    RowPaging m_paging;
    EmptyListNote m_emptyNote;
};
