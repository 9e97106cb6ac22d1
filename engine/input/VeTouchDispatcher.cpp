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

void VeTouchDelegate::pressPlaces(VePressPlaces& places) { places.everywhere(); }

VePressTarget VeTouchDelegate::pressTargetAt(const VePoint& location)
{
    VePressPlaces places;
    pressPlaces(places);
    return places.targetAt(location);
}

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

    VeSet* pRest = pTouches;  // what goes on to the standard handlers
    auto leaveOut = [&](VeTouch* pTouch) {
        if (m_pStandardHandlers->count() == 0) return;
        if (pRest == pTouches) {
            pRest = pTouches->mutableCopy();
            pRest->autorelease();
        }
        pRest->removeObject(pTouch);
    };

    if (uIndex == VETOUCHBEGAN) {
        const double now = VeDoubleClickGuard::now();
        for (VeObject* touchObj : *pTouches) {
            auto* pTouch = static_cast<VeTouch*>(touchObj);
            if (!beginTouch(pTouch, pEvent, now)) leaveOut(pTouch);
        }
    } else if (m_pTargetedHandlers->count() > 0) {
        for (VeObject* touchObj : *pTouches) {
            auto* pTouch = static_cast<VeTouch*>(touchObj);
            VeObject* pObj = nullptr;
            VEARRAY_FOREACH(m_pTargetedHandlers, pObj)
            {
                auto* pHandler = static_cast<VeTargetedTouchHandler*>(pObj);
                if (!pHandler->getClaimedTouches()->containsObject(pTouch)) continue;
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
                if (pHandler->isSwallowsTouches()) {
                    leaveOut(pTouch);
                    break;
                }
            }
        }
    }

    if (m_pStandardHandlers->count() > 0 && pRest->count() > 0) {
        VeObject* pObj = nullptr;
        VEARRAY_FOREACH(m_pStandardHandlers, pObj)
        {
            auto* pHandler = static_cast<VeStandardTouchHandler*>(pObj);
            switch (uIndex) {
            case VETOUCHBEGAN:
                pHandler->getDelegate()->touchesBegan(pRest, pEvent);
                break;
            case VETOUCHMOVED:
                pHandler->getDelegate()->touchesMoved(pRest, pEvent);
                break;
            case VETOUCHENDED:
                pHandler->getDelegate()->touchesEnded(pRest, pEvent);
                break;
            case VETOUCHCANCELLED:
                pHandler->getDelegate()->touchesCancelled(pRest, pEvent);
                break;
            default:
                break;
            }
        }
    }

    unlock();
}

bool VeTouchDispatcher::beginTouch(VeTouch* touch, VeEvent* pEvent, double now)
{
    const VePoint location = touch->getLocation();
    const bool repeated = m_clickGuard.isSecondPress(touch, now);
    m_weighed.clear();
    bool dropped = repeated && landsOnWhatTheClickBrought(location);
    // A press that tells when it was made is judged by the frame then on screen: at each handler
    // about to take it, whether that frame showed the handler, and in it the control, on top at
    // the press's point. One made before every frame still kept is judged by none and acts on
    // nothing; one that tells no time is not judged. Nor is one made on the last frame drawn
    // while it still pictures the scene: what changed since, if anything, is nothing a frame
    // shows (a request's answer lifting the wait overlay's block, a button made pressable), and
    // the press finds what the player sees.
    unsigned int seen = m_clickGuard.frameSeenBy(touch);
    if (m_bPictureStands && seen == VeDirector::sharedDirector()->getDrawnFrames()) seen = 0;
    m_bPictureStands = false;  // the touch may change what the next one finds
    const VePressMap* shown = seen != 0 ? pressMapOf(seen) : nullptr;
    const unsigned int number = m_clickGuard.nextPressNumber();
    const unsigned int joinedBefore = m_uJoined;
    const unsigned int madeBefore = VeObject::newestID();

    std::vector<VeTargetedTouchHandler*> onlookers;  // took the touch and let it go on
    VeTargetedTouchHandler* taker = nullptr;         // took it and kept it
    VePressTarget taken;
    // What the weighing found for each handler stands until a handler is given the press.
    bool weighedStands = true;
    for (unsigned int i = 0; !dropped && i < m_pTargetedHandlers->count(); ++i) {
        auto* pHandler = static_cast<VeTargetedTouchHandler*>(m_pTargetedHandlers->objectAtIndex(i));
        VeTouchDelegate* delegate = pHandler->getDelegate();
        VePressTarget target;
        bool claimed = false;
        if (repeated || seen != 0) {
            target = weighedStands && i < m_weighed.size() ? m_weighed[i] : targetOf(pHandler, location);
            pHandler->setAskedAt(number);
            if (target.kind == VePressTarget::Kind::Nothing) continue;
            weighedStands = false;
            if (seen != 0 && !(shown && shown->showed(location, pHandler->getJoined(), target)) &&
                !(repeated && m_clickGuard.pressesTheClickedAgain(pHandler->getJoined(), target))) {
                dropped = true;
                break;
            }
            claimed = delegate->takePress(touch, pEvent, target, &target);
        } else if (!isAsked(pHandler)) {
            continue;
        } else {
            pHandler->setAskedAt(number);
            claimed = pHandler->isSwallowsTouches() ? delegate->takePress(touch, pEvent, target, nullptr)
                                                     : delegate->touchBegan(touch, pEvent);
        }
        if (!claimed) continue;
        pHandler->getClaimedTouches()->addObject(touch);
        if (pHandler->isSwallowsTouches()) {
            taker = pHandler;
            taken = target;
            break;
        }
        onlookers.push_back(pHandler);
    }
    // Those that took the touch before it was found to land on what the player had not seen
    // let it go.
    if (dropped) {
        for (VeTargetedTouchHandler* pHandler : onlookers) {
            pHandler->getDelegate()->touchCancelled(touch, pEvent);
            pHandler->getClaimedTouches()->removeObject(touch);
        }
    }
    // The targets found hold controls that the press may have removed.
    m_weighed.clear();
    m_clickGuard.begins(touch, now, joinedBefore, madeBefore, dropped);
    if (taker && !dropped) m_clickGuard.noteTaken(taker->getJoined(), taken);
    return !taker && !dropped;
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
        auto* pHandler = static_cast<VeTouchHandler*>(pObj);
        if (isAsked(pHandler) && pHandler->getDelegate()->wheelScrolled(location, notchesRight, notchesUp)) break;
    }
    unlock();
}

bool VeTouchDispatcher::isAsked(VeTouchHandler* pHandler)
{
    for (VeNode* node = pHandler->getNode(); node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

VePressTarget VeTouchDispatcher::targetOf(VeTouchHandler* pHandler, const VePoint& location)
{
    VePressTarget target = pHandler->getDelegate()->pressTargetAt(location);
    // Whether it is hidden is looked at only where it would take the press.
    if (target.kind != VePressTarget::Kind::Nothing && !isAsked(pHandler)) return VePressTarget::nothing();
    return target;
}

bool VeTouchDispatcher::landsOnWhatTheClickBrought(const VePoint& location)
{
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(m_pTargetedHandlers, pObj)
    {
        auto* pHandler = static_cast<VeTargetedTouchHandler*>(pObj);
        m_weighed.push_back(targetOf(pHandler, location));
        switch (m_clickGuard.weigh(pHandler->getJoined(), pHandler->getAskedAt(), pHandler->isSwallowsTouches(),
                                   m_weighed.back())) {
        case VeDoubleClickGuard::Verdict::Acts: return false;
        case VeDoubleClickGuard::Verdict::Dropped: return true;
        case VeDoubleClickGuard::Verdict::Undecided: break;
        }
    }
    return false;
}

void VeTouchDispatcher::touchesBegan(VeSet* touches, VeEvent* pEvent)
{
    if (!m_bDispatchEvents) return;
    // Weighing a press, judging it and dispatching it ask the handlers in the same order.
    orderHandlersByDrawing();
    m_bPictureStands = !VeDirector::sharedDirector()->hasUndrawnChanges();
    this->touches(touches, pEvent, VETOUCHBEGAN);
}

void VeTouchDispatcher::framePresented()
{
    const unsigned int frame = VeDirector::sharedDirector()->getDrawnFrames();
    m_clickGuard.framePresented(VeDoubleClickGuard::now(), platform::MonotonicClock().now().toSeconds(), frame);
    recordPressMap(frame);
}

void VeTouchDispatcher::recordPressMap(unsigned int frame)
{
    // In the order a press would have asked them while the frame was on screen.
    orderHandlersByDrawing();
    m_building.clear();
    VeObject* pObj = nullptr;
    VEARRAY_FOREACH(m_pTargetedHandlers, pObj)
    {
        auto* pHandler = static_cast<VeTargetedTouchHandler*>(pObj);
        // A handler the frame did not draw showed the player nothing to press.
        if (pHandler->getNode() && !pHandler->getNode()->wasShownIn(frame)) continue;
        m_places.clear();
        pHandler->getDelegate()->pressPlaces(m_places);
        m_building.add(pHandler->getJoined(), pHandler->isSwallowsTouches(), m_places);
    }
    std::shared_ptr<const VePressMap> map;
    if (!m_pressMaps.empty() && *m_pressMaps.back().second == m_building)
        map = m_pressMaps.back().second;
    else
        map = std::make_shared<const VePressMap>(m_building);
    // As many as the guard keeps presentation times for, and the frame before the oldest of
    // them, which a press made before all of those saw.
    if (m_pressMaps.size() > VeDoubleClickGuard::kPresentedKept) m_pressMaps.pop_front();
    m_pressMaps.emplace_back(frame, std::move(map));
}

const VePressMap* VeTouchDispatcher::pressMapOf(unsigned int frame) const
{
    for (auto it = m_pressMaps.rbegin(); it != m_pressMaps.rend(); ++it) {
        if (it->first == frame) return it->second.get();
        if (it->first < frame) break;
    }
    return nullptr;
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
