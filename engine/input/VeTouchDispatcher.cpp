#include "engine/input/VeTouchDispatcher.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/core/VeDirector.h"
#include "engine/core/VeDrawOrder.h"
#include "engine/core/VeNode.h"
#include "engine/core/VeSet.h"
#include "platform/clock/Clock.h"

#include <algorithm>
#include <vector>

namespace ve {

namespace {
// Delegates are engine objects (layers, menus): retained through their object base.
VeObject* asObject(VeTouchDelegate* pDelegate)
{
    return dynamic_cast<VeObject*>(pDelegate);
}
} // namespace

bool VeTouchDelegate::takePress(VeTouch* pTouch, VeEvent* pEvent, VePressTarget& target, const VePressTarget* known)
{
    target = known ? *known : pressTargetAt(pTouch->getLocation());
    return touchBegan(pTouch, pEvent);
}

VeTouchHandler::~VeTouchHandler()
{
    if (VeObject* o = asObject(m_pDelegate)) o->release();
}

bool VeTouchHandler::initWithDelegate(VeTouchDelegate* pDelegate, int nPriority)
{
    m_pDelegate = pDelegate;
    m_pNode = dynamic_cast<VeNode*>(pDelegate);
    if (VeObject* o = asObject(pDelegate)) o->retain();
    m_nPriority = nPriority;
    return true;
}

VeStandardTouchHandler* VeStandardTouchHandler::create(VeTouchDelegate* pDelegate, int nPriority)
{
    auto* pHandler = new VeStandardTouchHandler();
    pHandler->initWithDelegate(pDelegate, nPriority);
    pHandler->autorelease();
    return pHandler;
}

VeTargetedTouchHandler::~VeTargetedTouchHandler()
{
    VE_SAFE_RELEASE(m_pClaimedTouches);
}

VeTargetedTouchHandler* VeTargetedTouchHandler::create(VeTouchDelegate* pDelegate, int nPriority, bool bSwallow)
{
    auto* pHandler = new VeTargetedTouchHandler();
    pHandler->initWithDelegate(pDelegate, nPriority, bSwallow);
    pHandler->autorelease();
    return pHandler;
}

bool VeTargetedTouchHandler::initWithDelegate(VeTouchDelegate* pDelegate, int nPriority, bool bSwallow)
{
    VeTouchHandler::initWithDelegate(pDelegate, nPriority);
    m_pClaimedTouches = new VeSet();
    m_bSwallowsTouches = bSwallow;
    return true;
}

VeTouchDispatcher::~VeTouchDispatcher()
{
    VE_SAFE_RELEASE(m_pTargetedHandlers);
    VE_SAFE_RELEASE(m_pStandardHandlers);
    VE_SAFE_RELEASE(m_pHandlersToAdd);
    valueArrayFree(m_pHandlersToRemove);
}

bool VeTouchDispatcher::init()
{
    m_bDispatchEvents = true;
    m_pTargetedHandlers = new VeArray(8);
    m_pStandardHandlers = new VeArray(4);
    m_pHandlersToAdd = new VeArray(8);
    m_pHandlersToRemove = valueArrayNew(8);
    m_bToRemove = m_bToAdd = m_bToQuit = m_bLocked = false;
    return true;
}

void VeTouchDispatcher::forceAddHandler(VeTouchHandler* pHandler, VeArray* pArray)
{
    unsigned int u = 0;
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(pArray, pObj)
    {
        auto* h = static_cast<VeTouchHandler*>(pObj);
        if (h->getPriority() < pHandler->getPriority()) ++u;
        if (h->getDelegate() == pHandler->getDelegate()) return;
    }
    pArray->insertObject(pHandler, u);
    m_bHandlersChanged = true;
}

void VeTouchDispatcher::addStandardDelegate(VeTouchDelegate* pDelegate, int nPriority)
{
    VeTouchHandler* pHandler = VeStandardTouchHandler::create(pDelegate, nPriority);
    pHandler->setJoined(++m_uJoined);
    if (!m_bLocked) {
        forceAddHandler(pHandler, m_pStandardHandlers);
    } else if (valueArrayContainsValue(m_pHandlersToRemove, pDelegate)) {
        // A removal pending in this pass is cancelled: the old registration stays.
        valueArrayRemoveValue(m_pHandlersToRemove, pDelegate);
    } else {
        m_pHandlersToAdd->addObject(pHandler);
        m_bToAdd = true;
    }
}

void VeTouchDispatcher::addTargetedDelegate(VeTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches)
{
    VeTouchHandler* pHandler = VeTargetedTouchHandler::create(pDelegate, nPriority, bSwallowsTouches);
    pHandler->setJoined(++m_uJoined);
    if (!m_bLocked) {
        forceAddHandler(pHandler, m_pTargetedHandlers);
    } else if (valueArrayContainsValue(m_pHandlersToRemove, pDelegate)) {
        valueArrayRemoveValue(m_pHandlersToRemove, pDelegate);
    } else {
        m_pHandlersToAdd->addObject(pHandler);
        m_bToAdd = true;
    }
}

void VeTouchDispatcher::forceRemoveDelegate(VeTouchDelegate* pDelegate)
{
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(m_pStandardHandlers, pObj)
    {
        auto* pHandler = static_cast<VeTouchHandler*>(pObj);
        if (pHandler->getDelegate() == pDelegate) {
            m_pStandardHandlers->removeObject(pHandler);
            m_bHandlersChanged = true;
            break;
        }
    }
    VEARRAY_FOREACH(m_pTargetedHandlers, pObj)
    {
        auto* pHandler = static_cast<VeTouchHandler*>(pObj);
        if (pHandler->getDelegate() == pDelegate) {
            m_pTargetedHandlers->removeObject(pHandler);
            m_bHandlersChanged = true;
            break;
        }
    }
}

void VeTouchDispatcher::removeDelegate(VeTouchDelegate* pDelegate)
{
    if (!pDelegate) return;
    if (!m_bLocked) {
        forceRemoveDelegate(pDelegate);
        return;
    }
    // An addition pending in this pass is withdrawn instead.
    if (VeTouchHandler* pHandler = findHandler(m_pHandlersToAdd, pDelegate)) {
        m_pHandlersToAdd->removeObject(pHandler);
        return;
    }
    valueArrayAppendValueWithResize(m_pHandlersToRemove, pDelegate);
    m_bToRemove = true;
}

void VeTouchDispatcher::forceRemoveAllDelegates()
{
    m_pStandardHandlers->removeAllObjects();
    m_pTargetedHandlers->removeAllObjects();
    m_bHandlersChanged = true;
}

void VeTouchDispatcher::removeAllDelegates()
{
    if (!m_bLocked)
        forceRemoveAllDelegates();
    else
        m_bToQuit = true;
}

VeTouchHandler* VeTouchDispatcher::findHandler(VeTouchDelegate* pDelegate)
{
    if (VeTouchHandler* h = findHandler(m_pTargetedHandlers, pDelegate)) return h;
    return findHandler(m_pStandardHandlers, pDelegate);
}

VeTouchHandler* VeTouchDispatcher::findHandler(VeArray* pArray, VeTouchDelegate* pDelegate)
{
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(pArray, pObj)
    {
        auto* pHandler = static_cast<VeTouchHandler*>(pObj);
        if (pHandler->getDelegate() == pDelegate) return pHandler;
    }
    return nullptr;
}

namespace {
// Whether a node or one of its ancestors got another parent, z-order or order of arrival since
// the place count read `since`.
bool movedSince(VeNode* pNode, std::uint64_t since)
{
    for (; pNode; pNode = pNode->getParent())
        if (pNode->getPlaceChangedAt() > since) return true;
    return false;
}
} // namespace

void VeTouchDispatcher::orderByDrawing(VeArray* pHandlers, std::uint64_t since)
{
    const unsigned int uCount = pHandlers->count();
    auto handlerAt = [pHandlers](unsigned int i) { return static_cast<VeTouchHandler*>(pHandlers->objectAtIndex(i)); };
    // Each handler's place and whether it moved, found only for the handlers compared.
    constexpr size_t kUnplaced = static_cast<size_t>(-1);
    VeDrawPlaces& places = m_drawPlaces;
    std::vector<size_t>& placeOf = m_placeOf;
    std::vector<signed char>& moved = m_moved;
    places.clear();
    placeOf.assign(uCount, kUnplaced);
    moved.assign(uCount, -1);
    const bool anyMoved = VeNode::placeRevision() != since;
    auto placeAt = [&](unsigned int i) {
        if (placeOf[i] == kUnplaced) placeOf[i] = places.add(handlerAt(i)->getNode());
        return placeOf[i];
    };
    auto hasMoved = [&](unsigned int i) {
        if (moved[i] < 0) moved[i] = anyMoved && movedSince(handlerAt(i)->getNode(), since) ? 1 : 0;
        return moved[i] == 1;
    };
    // Only handlers side by side in the tree are ordered by drawing. A layer and its own
    // descendants keep the order they registered in: a layer draws little itself and takes
    // touches for everything it holds (a screen whose gate registers after its widgets is asked
    // before them).
    auto drawnOver = [&](unsigned int a, unsigned int b) {
        const size_t pa = placeAt(a), pb = placeAt(b);
        return places.hasPlace(pa) && places.hasPlace(pb) && !places.encloses(pa, pb) && !places.encloses(pb, pa) &&
               places.isDrawnOver(pa, pb);
    };
    // Two handlers side by side when the list was last ordered, neither moved since, are still
    // in order: nothing else changes where one node is drawn relative to another.
    auto stillInOrder = [&](unsigned int i) {
        return handlerAt(i)->getOrderedBehind() == handlerAt(i - 1)->getJoined() && !hasMoved(i) && !hasMoved(i - 1);
    };
    // Insertion sort within runs of equal priority: a handler moves in front of those of its
    // priority that it is drawn over. One that cannot be compared (not a node, another tree, an
    // ancestor) stops it, so such handlers keep their registration order. The list was left in
    // this order, so only a handler that joined or moved, or two that a handler leaving (or one
    // moving away) put side by side, are compared.
    for (unsigned int i = 1; i < uCount; ++i) {
        for (unsigned int j = i; j > 0; --j) {
            if (handlerAt(j)->getPriority() != handlerAt(j - 1)->getPriority() || (j == i && stillInOrder(j)) ||
                !drawnOver(j, j - 1))
                break;
            pHandlers->exchangeObjectAtIndex(j, j - 1);
            std::swap(placeOf[j], placeOf[j - 1]);
            std::swap(moved[j], moved[j - 1]);
        }
    }
    for (unsigned int i = 0; i < uCount; ++i) handlerAt(i)->setOrderedBehind(i > 0 ? handlerAt(i - 1)->getJoined() : 0);
}

void VeTouchDispatcher::orderHandlersByDrawing()
{
    if (m_bLocked) return;
    const std::uint64_t now = VeNode::placeRevision();
    if (!m_bHandlersChanged && now == m_uOrderedAt) return;
    orderByDrawing(m_pTargetedHandlers, m_uOrderedAt);
    orderByDrawing(m_pStandardHandlers, m_uOrderedAt);
    m_uOrderedAt = now;
    m_bHandlersChanged = false;
}

void VeTouchDispatcher::touches(VeSet* pTouches, VeEvent* pEvent, unsigned int uIndex)
{
    veSceneChanged();  // what a touch changes is drawn even where no setter tells
    m_bLocked = true;

    unsigned int uTargetedHandlersCount = m_pTargetedHandlers->count();
    unsigned int uStandardHandlersCount = m_pStandardHandlers->count();
    bool bNeedsMutableSet = uTargetedHandlersCount && uStandardHandlersCount;
    VeSet* pMutableTouches = bNeedsMutableSet ? pTouches->mutableCopy() : pTouches;

    if (uTargetedHandlersCount > 0) {
        for (VeObject* touchObj : *pTouches) {
            auto* pTouch = static_cast<VeTouch*>(touchObj);
            unsigned int uHandler = 0;
            VeObject* pObj = nullptr;
            VEARRAY_FOREACH(m_pTargetedHandlers, pObj)
            {
                auto* pHandler = static_cast<VeTargetedTouchHandler*>(pObj);
                bool bClaimed = false;
                if (uIndex == VETOUCHBEGAN) {
                    // What the press asked and what took it, for weighing the press after it:
                    // a swallowing handler takes the press and tells what it gave it to in one
                    // look, reusing what the weighing found where it can.
                    const bool bWeighed = m_clickGuard.isLastPress(pTouch);
                    if (bWeighed) pHandler->setAskedAt(m_clickGuard.lastPressNumber());
                    if (bWeighed && pHandler->isSwallowsTouches()) {
                        VePressTarget target;
                        bClaimed = pHandler->getDelegate()->takePress(pTouch, pEvent, target,
                                                                      weighedTarget(pTouch, uHandler));
                        if (bClaimed) m_clickGuard.noteTaken(pHandler->getJoined(), target);
                    } else {
                        bClaimed = pHandler->getDelegate()->touchBegan(pTouch, pEvent);
                    }
                    if (bClaimed) pHandler->getClaimedTouches()->addObject(pTouch);
                    ++uHandler;
                } else if (pHandler->getClaimedTouches()->containsObject(pTouch)) {
                    bClaimed = true;
                    switch (uIndex) {
                    case VETOUCHMOVED:
                        pHandler->getDelegate()->touchMoved(pTouch, pEvent);
                        break;
                    case VETOUCHENDED:
                        pHandler->getDelegate()->touchEnded(pTouch, pEvent);
                        pHandler->getClaimedTouches()->removeObject(pTouch);
                        break;
                    case VETOUCHCANCELLED:
                        pHandler->getDelegate()->touchCancelled(pTouch, pEvent);
                        pHandler->getClaimedTouches()->removeObject(pTouch);
                        break;
                    default:
                        break;
                    }
                }
                if (bClaimed && pHandler->isSwallowsTouches()) {
                    if (bNeedsMutableSet) pMutableTouches->removeObject(pTouch);
                    break;
                }
            }
        }
    }

    if (uStandardHandlersCount > 0 && pMutableTouches->count() > 0) {
        VeObject* pObj = nullptr;
        VEARRAY_FOREACH(m_pStandardHandlers, pObj)
        {
            auto* pHandler = static_cast<VeStandardTouchHandler*>(pObj);
            switch (uIndex) {
            case VETOUCHBEGAN:
                pHandler->getDelegate()->touchesBegan(pMutableTouches, pEvent);
                break;
            case VETOUCHMOVED:
                pHandler->getDelegate()->touchesMoved(pMutableTouches, pEvent);
                break;
            case VETOUCHENDED:
                pHandler->getDelegate()->touchesEnded(pMutableTouches, pEvent);
                break;
            case VETOUCHCANCELLED:
                pHandler->getDelegate()->touchesCancelled(pMutableTouches, pEvent);
                break;
            default:
                break;
            }
        }
    }

    if (bNeedsMutableSet) pMutableTouches->release();
    unlock();
}

void VeTouchDispatcher::unlock()
{
    m_bLocked = false;
    if (m_bToRemove) {
        m_bToRemove = false;
        for (unsigned int i = 0; i < m_pHandlersToRemove->num; ++i)
            forceRemoveDelegate(static_cast<VeTouchDelegate*>(m_pHandlersToRemove->arr[i]));
        valueArrayRemoveAllValues(m_pHandlersToRemove);
    }
    if (m_bToAdd) {
        m_bToAdd = false;
        VeObject* pObj = nullptr;
        VEARRAY_FOREACH(m_pHandlersToAdd, pObj)
        {
            auto* pHandler = static_cast<VeTouchHandler*>(pObj);
            if (dynamic_cast<VeTargetedTouchHandler*>(pHandler))
                forceAddHandler(pHandler, m_pTargetedHandlers);
            else
                forceAddHandler(pHandler, m_pStandardHandlers);
        }
        m_pHandlersToAdd->removeAllObjects();
    }
    if (m_bToQuit) {
        m_bToQuit = false;
        forceRemoveAllDelegates();
    }
}

void VeTouchDispatcher::wheelScrolled(const VePoint& locationInView, float notchesRight, float notchesUp)
{
    if (!m_bDispatchEvents || m_pTargetedHandlers->count() == 0) return;
    const VePoint location = VeDirector::sharedDirector()->convertToGL(locationInView);
    orderHandlersByDrawing();
    m_bLocked = true;
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(m_pTargetedHandlers, pObj)
    {
        if (static_cast<VeTouchHandler*>(pObj)->getDelegate()->wheelScrolled(location, notchesRight, notchesUp)) break;
    }
    unlock();
}

bool VeTouchDispatcher::landsOnWhatTheClickBrought(const VePoint& location)
{
    m_weighed.clear();
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(m_pTargetedHandlers, pObj)
    {
        auto* pHandler = static_cast<VeTargetedTouchHandler*>(pObj);
        m_weighed.push_back(pHandler->getDelegate()->pressTargetAt(location));
        switch (m_clickGuard.weigh(pHandler->getJoined(), pHandler->getAskedAt(), pHandler->isSwallowsTouches(),
                                   m_weighed.back())) {
        case VeDoubleClickGuard::Verdict::Acts: return false;
        case VeDoubleClickGuard::Verdict::Dropped: return true;
        case VeDoubleClickGuard::Verdict::Undecided: break;
        }
    }
    return false;
}

void VeTouchDispatcher::lookAhead(const VePoint& location)
{
    m_weighed.clear();
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(m_pTargetedHandlers, pObj)
    {
        auto* pHandler = static_cast<VeTargetedTouchHandler*>(pObj);
        // One that does not swallow is asked by touchBegan, which looks for itself.
        if (!pHandler->isSwallowsTouches()) break;
        m_weighed.push_back(pHandler->getDelegate()->pressTargetAt(location));
        if (m_weighed.back().kind != VePressTarget::Kind::Nothing) break;
    }
}

bool VeTouchDispatcher::reachesWhatWasNotShown(const VePoint& location, unsigned int seen, bool repeated)
{
    // What the weighing or the look ahead found stands for the handlers it asked, in order; the
    // rest are asked here, up to the first that would take the press and keep it from the others.
    const unsigned int count = m_pTargetedHandlers->count();
    for (unsigned int i = 0; i < count; ++i) {
        auto* pHandler = static_cast<VeTargetedTouchHandler*>(m_pTargetedHandlers->objectAtIndex(i));
        if (i == m_weighed.size()) m_weighed.push_back(pHandler->getDelegate()->pressTargetAt(location));
        const VePressTarget& target = m_weighed[i];
        if (target.kind == VePressTarget::Kind::Nothing) continue;
        // A control is judged by itself; a handler that cannot tell what it would give the press
        // to, by the node it is (one that is no node cannot be judged, and takes it).
        const VeNode* shown = target.kind == VePressTarget::Kind::Control ? target.node : pHandler->getNode();
        if (shown && !shown->wasShownIn(seen) &&
            !(repeated && m_clickGuard.pressesTheClickedAgain(pHandler->getJoined(), target)))
            return true;
        if (pHandler->isSwallowsTouches()) return false;
    }
    return false;
}

const VePressTarget* VeTouchDispatcher::weighedTarget(const VeTouch* touch, unsigned int handlerIndex) const
{
    // What is kept ends at the first handler that answered more than Nothing (touchesBegan).
    return touch == m_pWeighedTouch && handlerIndex < m_weighed.size() ? &m_weighed[handlerIndex] : nullptr;
}

void VeTouchDispatcher::touchesBegan(VeSet* touches, VeEvent* pEvent)
{
    if (!m_bDispatchEvents) return;
    // Weighing a press and dispatching it ask the handlers in the same order.
    orderHandlersByDrawing();
    const double now = VeDoubleClickGuard::now();
    VeSet* kept = touches;
    for (VeObject* object : *touches) {
        auto* touch = static_cast<VeTouch*>(object);
        const bool weighed = m_clickGuard.isSecondPress(touch, now);
        bool drop = weighed && landsOnWhatTheClickBrought(touch->getLocation());
        if (!weighed && touches->count() == 1) lookAhead(touch->getLocation());
        if (weighed || touches->count() == 1) {
            m_pWeighedTouch = touch;
            const unsigned int seen = m_clickGuard.frameSeenBy(touch);
            if (!drop && seen != 0) drop = reachesWhatWasNotShown(touch->getLocation(), seen, weighed);
            // The handlers before one that answered more than Nothing may act on the press
            // and change what lies behind them: what was found there is asked anew.
            const auto first = std::find_if(m_weighed.begin(), m_weighed.end(), [](const VePressTarget& target) {
                return target.kind != VePressTarget::Kind::Nothing;
            });
            if (first != m_weighed.end()) m_weighed.erase(first + 1, m_weighed.end());
        }
        m_clickGuard.begins(touch, now, m_uJoined, drop);
        if (!drop) continue;
        if (kept == touches) {
            kept = touches->copy();
            kept->autorelease();
        }
        kept->removeObject(touch);
    }
    if (kept->count() > 0) this->touches(kept, pEvent, VETOUCHBEGAN);
    // The targets found hold controls that the press may have removed.
    m_weighed.clear();
    m_pWeighedTouch = nullptr;
}

void VeTouchDispatcher::framePresented()
{
    m_clickGuard.framePresented(VeDoubleClickGuard::now(), platform::MonotonicClock().now().toSeconds(),
                                VeDirector::sharedDirector()->getDrawnFrames());
}

void VeTouchDispatcher::touchesMoved(VeSet* touches, VeEvent* pEvent)
{
    if (!m_bDispatchEvents) return;
    VeSet* kept = m_clickGuard.filter(touches, VeDoubleClickGuard::Phase::Moved);
    if (kept->count() > 0) this->touches(kept, pEvent, VETOUCHMOVED);
}

// The guard forgets an ending touch even while events are not dispatched.
void VeTouchDispatcher::touchesEnded(VeSet* touches, VeEvent* pEvent)
{
    VeSet* kept = m_clickGuard.filter(touches, VeDoubleClickGuard::Phase::Ended);
    if (m_bDispatchEvents && kept->count() > 0) this->touches(kept, pEvent, VETOUCHENDED);
}

void VeTouchDispatcher::touchesCancelled(VeSet* touches, VeEvent* pEvent)
{
    VeSet* kept = m_clickGuard.filter(touches, VeDoubleClickGuard::Phase::Cancelled);
    if (m_bDispatchEvents && kept->count() > 0) this->touches(kept, pEvent, VETOUCHCANCELLED);
}

} // namespace ve
