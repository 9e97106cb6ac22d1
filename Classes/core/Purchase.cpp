/*
 * Keeps one process-wide purchase. buy marks a payment in progress and hands the product index to
 * MyObserver, and showWait puts a retained panel that takes the touches over a screen. If the
 * connection resets while a receipt request is unanswered, onConnectionReset shows and remembers a
 * confirming tip. onChargeAnswered later removes that tip and shows the result text.
 */
#include "Classes/core/Purchase.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LoadingArmature.h"
#include "Classes/core/MyObserver.h"
#include "Classes/core/PaymentNotice.h"
#include "Classes/core/Screens.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/armature/VeArmature.h"
#include "engine/core/VeArray.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TouchGroup.h"

#include <set>

Purchase& Purchase::instance()
{
    static Purchase s_instance;
    return s_instance;
}

Purchase::~Purchase()
{
    if (m_pWaitPanel)
        m_pWaitPanel->release();
    dropConfirmingTip(false);
}

namespace {
// A snapshot of a node's children as a set; a null node or a node without a child array gives an
// empty set.
std::set<ve::VeNode*> childrenOf(ve::VeNode* node)
{
    std::set<ve::VeNode*> children;
    ve::VeArray* array = node ? node->getChildren() : nullptr;
    for (unsigned i = 0; array && i < array->count(); ++i)
        children.insert(static_cast<ve::VeNode*>(array->objectAtIndex(i)));
    return children;
}
} // namespace

bool Purchase::buy(int index)
{
    // isBusy covers both the store's part and the wait for the server's answer, so a second press
    // during either one is refused.
    if (isBusy()) {
        GAME_LOG("store: a payment is in progress; product %d is not bought again", index);
        return false;
    }
    m_bPaying = true;
    MyObserver::sharedInstance().buy(index);
    return true;
}

void Purchase::endPayment()
{
    m_bPaying = false;
    hideWait();
}

void Purchase::showWait(ve::VeNode* over)
{
    // Any earlier panel is removed first, so at most one retained panel exists at a time.
    hideWait();
    // A pop-up can sit above the active screen's own children: the wait goes over the asker.
    ve::VeNode* screen = over ? over : GameMainScene::getActiveLayer();
    if (!screen)
        return;
    ve::ui::TouchGroup* group = ve::ui::TouchGroup::create();
    if (!group)
        return;
    ve::ui::Widget* root = ve::extension::GUIReader::instance()->widgetFromJsonFile(WAIT_LAYOUT);
    if (!root) {
        // An update can break the file; a plain full-screen panel still takes the touches.
        GAME_LOG("layout %s cannot be read; the purchase waits on a plain panel", WAIT_LAYOUT);
        ve::ui::Layout* plain = ve::ui::Layout::create();
        if (!plain)
            return;
        plain->setSize(ve::VeSize(1024, 614));
        plain->setTouchEnabled(true);
        root = plain;
    }
    group->addWidget(root);
    if (ve::extension::VeArmature* loading = addLoadingArmature(root))
        loading->setVisible(true);
    m_pWaitPanel = group;
    // This extra retain is balanced by hideWait or by the destructor, whichever runs first.
    m_pWaitPanel->retain();
    screen->addChild(group, Z_WAIT);
}

void Purchase::hideWait()
{
    if (!m_pWaitPanel)
        return;
    // The panel may already be off its parent after its screen was removed; in that case only the
    // release remains to do.
    if (m_pWaitPanel->getParent())
        m_pWaitPanel->removeFromParentAndCleanup(true);
    m_pWaitPanel->release();
    m_pWaitPanel = nullptr;
}

void Purchase::onConnectionReset()
{
    // Only one confirmation runs at a time; a second reset during it keeps the first tip.
    if (!m_bAwaitingAnswer || m_bConfirming)
        return;
    m_bConfirming = true;
    GAME_LOG("store: a receipt request was cut off by a reset; it goes again after the login");
    // The tips of this wait are the game's own: a text table without them shows none.
    if (UITextTableUtil::instance()->getText(CONFIRMING_TIP).empty())
        return;
    // The tip is found as the overlay's new child, so that the answer can take it away.
    ve::VeNode* overlay = GameMainScene::getSysTipOverlay();
    const std::set<ve::VeNode*> before = childrenOf(overlay);
    screens::showSysTip(CONFIRMING_TIP);
    // The first child missing from the earlier snapshot, in set order, is taken as the tip; if no
    // child is new, no tip is remembered and the answer has nothing to remove.
    for (ve::VeNode* child : childrenOf(overlay)) {
        if (!before.count(child)) {
            m_pConfirmingTip = child;
            m_pConfirmingTip->retain();
            break;
        }
    }
}

void Purchase::dropConfirmingTip(bool close)
{
    if (!m_pConfirmingTip)
        return;
    if (close && m_pConfirmingTip->getParent())
        m_pConfirmingTip->removeFromParentAndCleanup(true);
    m_pConfirmingTip->release();
    m_pConfirmingTip = nullptr;
}

void Purchase::setState(int state)
{
    // Example: going from state 1 to setState(2) calls the listener with the request seq, while 0
    // to 2 or 2 to 2 does not.
    const bool shown = m_nState == 1 && state == 2;
    m_nState = state;
    if (shown && m_resultShown)
        m_resultShown(m_nRequestSeq);
}

void Purchase::setResultShownListener(const void* owner, std::function<void(int seq)> listener)
{
    m_pResultShownOwner = owner;
    m_resultShown = std::move(listener);
}

void Purchase::clearResultShownListener(const void* owner)
{
    // A listener set by a different owner is left in place, so a stale owner cannot clear its
    // successor's listener.
    if (m_pResultShownOwner != owner)
        return;
    m_pResultShownOwner = nullptr;
    m_resultShown = nullptr;
}

void Purchase::forgetRequest()
{
    m_nState = 0;
    m_bPaying = false;
    m_nRequestSeq = -1;
    m_bAwaitingAnswer = false;
    m_bConfirming = false;
    // The tip is released without closing it, so it stays on screen if it is still shown.
    dropConfirmingTip(false);
}

bool Purchase::onChargeAnswered(int result, const std::string& product)
{
    // Cleared on any answer, so a later reset does not start a confirmation for a request that was
    // already answered.
    m_bAwaitingAnswer = false;
    if (!m_bConfirming)
        return false;
    m_bConfirming = false;
    // The state is set straight to 0, bypassing setState, so no result-shown listener hears this
    // answer.
    m_nState = 0;
    dropConfirmingTip(true);
    const std::string text = paymentnotice::answerText(result, product);
    if (!text.empty())
        screens::showSysTipText(text);
    return true;
}
