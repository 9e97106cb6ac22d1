#pragma once
// The hero picker of the level-up: every hero of the pack, best grade and level first, as hero
// cards eight a page in rows of two. A touched card becomes the level-up screen's hero at once.
#include "Classes/core/LogicServant.h"
#include "Classes/training/HeroCardRows.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

#include <vector>

class HeroServantWidget;
class ServantUpLevelUILayer;

namespace ve::ui {
class ListView;
}

class SelectServantUpLevelLayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/selectservantuplevel.json";

    static SelectServantUpLevelLayer* create(ServantUpLevelUILayer* owner);
    bool init(ServantUpLevelUILayer* owner);

    // Grade descending, then level descending; equal heroes keep pack order.
    static bool compareServant(const LogicServant& a, const LogicServant& b);
    void listViewEvent(ve::VeObject* sender, ve::ui::ScrollviewEventType type);
    void menuEventServant(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventConfirm(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventClose(ve::VeObject* sender, ve::ui::TouchEventType type);

    const std::vector<HeroServantWidget*>& getCards() const { return m_cardList.cards(); }

private:
    using TouchGroup::init;
    void initServantList();
    void close(int chosen);

    ve::ui::ListView* m_pListView = nullptr;
    int m_nSelectedServant = -1;
    ServantUpLevelUILayer* m_pOwner = nullptr;
    training::HeroCardList m_cardList;
};
