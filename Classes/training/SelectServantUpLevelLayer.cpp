#include "Classes/training/SelectServantUpLevelLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/training/HeroServantWidget.h"
#include "Classes/training/ServantUpLevelUILayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

#include <algorithm>

namespace {
bool isEnded(ve::ui::TouchEventType type) { return type == ve::ui::TOUCH_EVENT_ENDED; }
} // namespace

SelectServantUpLevelLayer* SelectServantUpLevelLayer::create(ServantUpLevelUILayer* owner)
{
    auto* picker = new SelectServantUpLevelLayer();
    if (picker->init(owner)) {
        picker->autorelease();
        return picker;
    }
    delete picker;
    return nullptr;
}

bool SelectServantUpLevelLayer::init(ServantUpLevelUILayer* owner)
{
    if (!TouchGroup::init() || !owner)
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    m_pListView = layout.find<ve::ui::ListView>("ListView_171");
    auto* confirm = layout.find<ve::ui::Button>("Button_172");
    auto* close = layout.find<ve::ui::ImageView>("Image_6_0");
    if (!layout.ok())
        return false;
    m_pOwner = owner;
    m_pListView->addScrollEventListener(this, scrollvieweventselector(SelectServantUpLevelLayer::listViewEvent));
    confirm->addTouchEventListener(this, toucheventselector(SelectServantUpLevelLayer::menuEventConfirm));
    close->setTouchEnabled(true);
    close->addTouchEventListener(this, toucheventselector(SelectServantUpLevelLayer::menuEventClose));
    m_nSelectedServant = owner->getChosenServant();
    initServantList();
    return true;
}

bool SelectServantUpLevelLayer::compareServant(const LogicServant& a, const LogicServant& b)
{
    if (a.getGrade() != b.getGrade())
        return a.getGrade() > b.getGrade();
    if (a.getLevel() != b.getLevel())
        return a.getLevel() > b.getLevel();
    return a.getPackIndex() < b.getPackIndex();
}

void SelectServantUpLevelLayer::initServantList()
{
    m_vServants.clear();
    m_vCards.clear();
    const LogicPlayer& player = LogicPlayer::instance();
    for (int i = 0; i < LogicPlayer::getMaxServantNum(); ++i) {
        const LogicServant servant = player.getLogicServant(i);
        if (servant.getIdType() != 0 && servant.getIdType() != -1)
            m_vServants.push_back(servant);
    }
    std::sort(m_vServants.begin(), m_vServants.end(), compareServant);
    m_paging.reset(static_cast<int>(m_vServants.size()));
    PageRange page;
    if (m_paging.takeFirstPage(page))
        layoutPage(page);
}

void SelectServantUpLevelLayer::loadNextPage()
{
    PageRange page;
    if (m_paging.takeNextPage(page))
        layoutPage(page);
}

void SelectServantUpLevelLayer::layoutPage(const PageRange& page)
{
    std::vector<HeroServantWidget*> built;
    for (int i = page.first; i < page.first + page.count; ++i) {
        if (HeroServantWidget* card = HeroServantWidget::create(m_vServants[static_cast<size_t>(i)])) {
            card->setSelected(false);
            m_vCards.push_back(card);
            built.push_back(card);
        }
    }
    for (size_t n = 0; n < m_vCards.size(); ++n) {
        ve::ui::ImageView* back = m_vCards[n]->getBackground();
        back->setTouchEnabled(true);
        back->setTag(static_cast<int>(n));
        back->addTouchEventListener(this, toucheventselector(SelectServantUpLevelLayer::menuEventServant));
    }
    for (size_t first = 0; first < built.size(); first += 2) {
        ve::ui::Layout* row = ve::ui::Layout::create();
        if (!row)
            break;
        row->setSize(ve::VeSize(550, 130));
        for (size_t j = 0; j < 2 && first + j < built.size(); ++j) {
            built[first + j]->setPosition(ve::VePoint(j == 0 ? 10.0f : 280.0f, 0));
            row->addChild(built[first + j]);
        }
        m_pListView->appendItem(row);
    }
}

void SelectServantUpLevelLayer::listViewEvent(ve::VeObject*, ve::ui::ScrollviewEventType type)
{
    if (type == ve::ui::SCROLLVIEW_EVENT_BOUNCE_BOTTOM)
        loadNextPage();
}

void SelectServantUpLevelLayer::menuEventServant(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (!isEnded(type))
        return;
    const int tag = static_cast<ve::ui::Widget*>(sender)->getTag();
    if (tag < 0 || tag >= static_cast<int>(m_vCards.size()))
        return;
    HeroServantWidget* card = m_vCards[static_cast<size_t>(tag)];
    m_nSelectedServant = card->getPackIndex();
    for (HeroServantWidget* other : m_vCards)
        other->setSelected(false);
    card->setSelected(true);
    m_pOwner->setChosenServant(m_nSelectedServant);
    m_pOwner->showServantInfo();
}

void SelectServantUpLevelLayer::close(int chosen)
{
    ServantUpLevelUILayer* owner = m_pOwner;
    retain();
    removeFromParentAndCleanup(true);
    owner->setChosenServant(chosen);
    owner->setPickerOpen(false);
    autorelease();
}

void SelectServantUpLevelLayer::menuEventConfirm(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        close(m_nSelectedServant);
}

void SelectServantUpLevelLayer::menuEventClose(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (isEnded(type))
        close(-1);
}
