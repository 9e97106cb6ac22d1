#include "Classes/social/CorpsBgUI.h"

#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/common/SysTipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/modules/CorpsModule.h"
#include "Classes/social/CorpItemUI.h"
#include "Classes/social/CorpsTabs.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TouchGroup.h"

#include <cmath>

namespace {
// The low half of the player's corps id is -1 while the player is in no corps.
bool inNoCorps() { return static_cast<int32_t>(LogicPlayer::instance().getCorpsId()) == -1; }
} // namespace

CorpsBgUI* CorpsBgUI::create() { return createNode<CorpsBgUI>(); }

bool CorpsBgUI::init()
{
    if (!VeLayer::init())
        return false;
    ScreenLayout layout;
    m_pGroup = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!m_pGroup)
        return false;
    m_pRoot = layout.root();
    auto* diamonds = layout.find<ve::ui::Label>("diamondnum");
    auto* level = layout.find<ve::ui::Label>("levelnum");
    m_pScrollView = layout.find<ve::ui::ScrollView>("myscrollview");
    m_pJoinBtn = layout.find<ve::ui::Button>("joinbtn");
    m_pCreateBtn = layout.find<ve::ui::Button>("createbtn");
    auto* close = layout.find<ve::ui::Button>("closebtn");
    if (!layout.ok())
        return false;

    const LogicPlayer& player = LogicPlayer::instance();
    setNumberLabel(diamonds, player.getMoneyDiamond(), "corps list: diamonds");
    setNumberLabel(level, player.getBaseLevel(), "corps list: level");
    m_pJoinBtn->addTouchEventListener(this, toucheventselector(CorpsBgUI::onJoinTouched));
    m_pCreateBtn->addTouchEventListener(this, toucheventselector(CorpsBgUI::onCreateTouched));
    close->addTouchEventListener(this, toucheventselector(CorpsBgUI::onCloseTouched));

    m_pLoading = ve::VeSprite::create("corpsystem/load.png");
    if (!m_pLoading)
        return false;
    m_pLoading->setPosition(ve::VePoint(512, 307));
    m_pLoading->setVisible(false);
    addChild(m_pLoading, 10);

    m_nNextPage = 0;
    // A count from the server: a negative one lists nothing.
    m_nCorpsCount = std::max(0, player.getCorpsNum());
    m_pScrollView->setInnerContainerSize(ve::VeSize(LIST_WIDTH, m_nCorpsCount * ROW_PITCH));
    m_pScrollView->addScrollEventListener(this, scrollvieweventselector(CorpsBgUI::onListScrolled));
    m_fNextRowY = m_pScrollView->getInnerContainerSize().height - ROW_PITCH - 15;
    m_fInnerStartY = m_pScrollView->getInnerContainer()->getPosition().y;
    m_nPageCount = m_nCorpsCount / PAGE_SIZE + (m_nCorpsCount % PAGE_SIZE ? 1 : 0);
    m_nListState = 0;
    m_nCreateState = 0;
    m_bLoading = false;
    m_pCursor = nullptr;
    m_emptyNote.build(m_pScrollView, EMPTY_KEY);
    m_emptyNote.show(m_nCorpsCount == 0);
    if (m_nNextPage < m_nPageCount) {
        CorpsModule::instance().requestCorpsList(0);
        m_nListState = 1;
        m_fWaitTime = 0;
        m_bLoading = true;
        schedule(schedule_selector(CorpsBgUI::updateCorpsList), 0.2f);
    }
    return true;
}

// The spinner turns while it is shown; showing it again adds no second rotation.
void CorpsBgUI::showLoading()
{
    m_pLoading->setVisible(true);
    if (m_bSpinning)
        return;
    m_pLoading->runAction(ve::VeRepeatForever::create(ve::VeRotateBy::create(0.5f, 90)));
    m_bSpinning = true;
}

void CorpsBgUI::hideLoading()
{
    m_pLoading->setVisible(false);
    m_pLoading->stopAllActions();
    m_bSpinning = false;
}

void CorpsBgUI::requestPage()
{
    CorpsModule::instance().requestCorpsList(m_nNextPage);
    m_nListState = 1;
    m_bLoading = true;
}

void CorpsBgUI::updateCorpsList(float dt)
{
    if (m_nListState == 1) {
        showLoading();
        m_fWaitTime += dt;
        if (m_nNextPage >= m_nPageCount) {
            hideLoading();
            m_nListState = 0;
            m_bLoading = false;
            m_emptyNote.show(m_nRowsShown == 0);
            return;
        }
        const std::vector<PBCorpsDataBaseWraper> page = CorpsModule::instance().getCorpsListPage(m_nNextPage);
        if (page.empty()) {
            if (m_fWaitTime >= GIVE_UP_AFTER) {
                m_nListState = 0;
                hideLoading();
                m_bLoading = false;
                m_fWaitTime = 0;
                m_emptyNote.show(m_nRowsShown == 0);
            }
            return;
        }
        for (const PBCorpsDataBaseWraper& corps : page) {
            if (static_cast<int32_t>(corps.getCorpsId()) == -1)
                continue;
            CorpItemUI* row = CorpItemUI::create();
            if (!row)
                continue;
            row->setCorpsInfo(corps.getCorpsId(), corps.getName(), static_cast<short>(corps.getLevel()),
                              corps.getExp(), corps.getCoin(), corps.getMember(), corps.getRank());
            m_pScrollView->addChild(row);
            row->setPosition(ve::VePoint(30, m_fNextRowY));
            m_fNextRowY -= ROW_PITCH;
            ++m_nRowsShown;
        }
        ++m_nNextPage;
        m_nListState = 2;
    } else if (m_nListState == 2) {
        hideLoading();
        m_nListState = 0;
        m_bLoading = false;
        m_emptyNote.show(m_nRowsShown == 0);
    }
}

void CorpsBgUI::onListScrolled(ve::VeObject*, ve::ui::ScrollviewEventType type)
{
    if (type != ve::ui::SCROLLVIEW_EVENT_SCROLLING)
        return;
    const float threshold = m_fInnerStartY + m_nNextPage * PAGE_HEIGHT - PAGE_HEIGHT;
    ve::ui::Layout* inner = m_pScrollView->getInnerContainer();
    if (m_bLoading) {
        inner->setPosition(ve::VePoint(0, threshold));
    } else if (inner->getPosition().y >= threshold && m_nNextPage < m_nPageCount) {
        requestPage();
    }
}

void CorpsBgUI::onJoinTouched(ve::VeObject*, ve::ui::TouchEventType) {}

void CorpsBgUI::onCloseTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        closeCorpsScreen();
}

void CorpsBgUI::onCreateTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    ScreenLayout popup;
    if (!popup.load(NAME_POPUP_FILE))
        return;
    auto* field = popup.find<ve::ui::TextField>("mytextfield");
    auto* sure = popup.find<ve::ui::Button>("surebtn");
    // The cancel button is the game's own addition: without it a tap beside the panel closes it.
    auto* cancel = popup.findOptional<ve::ui::Button>("cancelbtn");
    ve::VeSprite* cursor = ve::VeSprite::create("chat/inputpos.png");
    if (!popup.ok() || !cursor)
        return;
    ve::ui::TouchGroup* group = ve::ui::TouchGroup::create();
    if (!group)
        return;
    // A group of its own over the screen (not a child of the screen's tree), so that it covers
    // the money bar too.
    m_pNamePopup = popup.root();
    group->addWidget(m_pNamePopup);
    addChild(group, Z_NAME_POPUP);
    m_pNamePopupGroup = group;
    m_pNameField = field;
    m_pNameField->addTextFieldEventListener(this, textfieldeventselector(CorpsBgUI::onNameFieldEvent));
    m_pCursor = cursor;
    m_pNameField->addNode(m_pCursor);
    m_pCursor->runAction(ve::VeBlink::create(10, 30));
    m_pCursor->setVisible(false);
    sure->addTouchEventListener(this, toucheventselector(CorpsBgUI::onCreateConfirmTouched));
    if (cancel)
        cancel->addTouchEventListener(this, toucheventselector(CorpsBgUI::onNamePopupCloseTouched));
    // The pop-up's root covers the screen: a tap that no widget of the panel takes reaches it.
    m_pNamePopup->addTouchEventListener(this, toucheventselector(CorpsBgUI::onNamePopupCloseTouched));
    m_pScrollView->setTouchEnabled(false);
    // The pop-up's one field takes the keys at once: a player who opens it types the name.
    placeCursor();
    m_pNameField->getTextFieldRenderer()->attachWithIME();
}

void CorpsBgUI::onNamePopupCloseTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        closeNamePopup();
}

// A creation already sent goes on being awaited: the screen still turns to the members once the
// player has a corps.
void CorpsBgUI::closeNamePopup()
{
    if (!m_pNamePopup)
        return;
    m_pNameField->detachKeyboard();
    m_pNamePopupGroup->removeFromParent();
    m_pNamePopupGroup = nullptr;
    m_pNamePopup = nullptr;
    m_pNameField = nullptr;
    m_pCursor = nullptr;
    m_pScrollView->setTouchEnabled(true);
}

void CorpsBgUI::onNameFieldEvent(ve::VeObject*, ve::ui::TextFieldEventType type)
{
    if (!m_pCursor)
        return;
    switch (type) {
    case ve::ui::TEXT_FIELD_KEYBOARD_ATTACHED:
        placeCursor();
        m_pCursor->setVisible(true);
        break;
    case ve::ui::TEXT_FIELD_KEYBOARD_DETACHED: m_pCursor->setVisible(false); break;
    case ve::ui::TEXT_FIELD_TEXT_INSERTED:
    case ve::ui::TEXT_FIELD_TEXT_DELETED:
        placeCursor();
        m_pCursor->setVisible(true);
        break;
    }
}

// The mark goes after the typed text. The field draws its text left-aligned in a box of its own
// width, so the text's end is the box's left edge plus the text's width. The box is the field's
// renderer, which is not among the field's widget children.
void CorpsBgUI::placeCursor()
{
    ve::ui::UIVeTextField* text = m_pNameField->getTextFieldRenderer();
    if (!text)
        return;
    const ve::VeRect box = text->boundingBox();
    float width = 0;
    if (*m_pNameField->getStringValue()) {
        if (ve::VeLabelTTF* measure = ve::VeLabelTTF::createWithFont(m_pNameField->getStringValue(),
                                                                     text->getFontName(), text->getFontSize()))
            width = measure->getContentSize().width * text->getScaleX();
    }
    m_pCursor->setPosition(ve::VePoint(std::trunc(box.origin.x + width), box.origin.y + box.size.height / 2));
}

void CorpsBgUI::onCreateConfirmTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED || m_nCreateState == 1)
        return;
    if (!inNoCorps() || !m_pNameField) {
        m_nCreateState = 0;
        return;
    }
    const std::string name = m_pNameField->getStringValue();
    if (name.empty()) {
        m_nCreateState = 0;
        // Nothing is sent, and the player is told why; a text table without the row leaves the
        // press silent, as the older tables did.
        const std::string tip = UITextTableUtil::instance()->getText(EMPTY_NAME_TIP);
        if (!tip.empty())
            SysTipLayer::showTipText(tip);
        return;
    }
    const SendResult sent = CorpsModule::instance().requestCreateCorps(name);
    if (!sent.sent)
        return;
    waitForCreate(sent.seq);
}

void CorpsBgUI::waitForCreate(unsigned short seq)
{
    m_nCreateSeq = seq;
    showLoading();
    m_nCreateState = 1;
    m_fWaitTime = 0;
    schedule(schedule_selector(CorpsBgUI::updateCreateWait), 0.2f);
}

void CorpsBgUI::updateCreateWait(float dt)
{
    if (m_nCreateState == 1) {
        m_fWaitTime += dt;
        if (!inNoCorps()) {
            m_nCreateState = 2;
            hideLoading();
            m_fWaitTime = 0;
        } else if (!WaitRequestLayer::isRequestInProcess(m_nCreateSeq)) {
            // Acknowledged, and still in no corps: the server refused the name.
            m_nCreateState = 0;
            hideLoading();
            m_fWaitTime = 0;
            unschedule(schedule_selector(CorpsBgUI::updateCreateWait));
        } else {
            showLoading();
        }
    } else if (m_nCreateState == 2) {
        hideLoading();
        unschedule(schedule_selector(CorpsBgUI::updateCreateWait));
        openCorpsMembers();
    }
}
