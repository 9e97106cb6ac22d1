#pragma once
// Routes touch sets from the GL view to registered handlers. Targeted handlers are asked one
// touch at a time (claim on began, optionally swallow); standard handlers get the whole set of
// unswallowed touches. Lower priority is asked first; among equal priorities the handler drawn
// over the others is asked first (dialogs answer in the order they cover one another, whatever
// the order they arrived in), and where drawing does not decide (delegates that are not nodes
// of one tree, a node and its own descendants) the newest first. A handler whose node is hidden
// is not asked: it neither takes a press nor keeps one from those under it. Registration changes
// made during a dispatch pass take effect after the pass. A mouse wheel goes to the targeted
// handlers in the same order, until one takes it.
//
// The second press of a double click is weighed first (VeDoubleClickGuard). A press that tells
// when it was made is then judged along the dispatch, at each handler about to take it: it acts
// only where the frame on screen when it was made showed that handler, and in it that control,
// on top at its point (VePressMap, recorded as each frame is presented), whatever put something
// else there since (a press, a server's answer, a timer) or took a cover away.

#include "engine/core/VeArray.h"
#include "engine/core/VeDataArray.h"
#include "engine/core/VeDrawOrder.h"
#include "engine/input/VeDoubleClickGuard.h"
#include "engine/input/VePressMap.h"
#include "engine/input/VePressTarget.h"
#include "engine/input/VeTouch.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace ve {

class VeSet;

class VeTouchDelegate {
public:
    virtual ~VeTouchDelegate() = default;
    virtual bool touchBegan(VeTouch* pTouch, VeEvent* pEvent) { return false; }
    virtual void touchMoved(VeTouch* pTouch, VeEvent* pEvent) {}
    virtual void touchEnded(VeTouch* pTouch, VeEvent* pEvent) {}
    virtual void touchCancelled(VeTouch* pTouch, VeEvent* pEvent) {}
    virtual void touchesBegan(VeSet* pTouches, VeEvent* pEvent) {}
    virtual void touchesMoved(VeSet* pTouches, VeEvent* pEvent) {}
    virtual void touchesEnded(VeSet* pTouches, VeEvent* pEvent) {}
    virtual void touchesCancelled(VeSet* pTouches, VeEvent* pEvent) {}
    // The wheel over a point in GL coordinates; true takes it, so that nothing further down
    // scrolls as well.
    virtual bool wheelScrolled(const VePoint& location, float notchesRight, float notchesUp) { return false; }
    // Where a press would be taken here, as the handler is drawn now (see VePressPlaces): each
    // presented frame keeps them, so that a press made while it was on screen is judged by them.
    // The default takes every press, as touchBegan does. A handler that takes only some presses
    // tells which, and its touchBegan and pressTargetAt agree.
    virtual void pressPlaces(VePressPlaces& places);
    // What a press at a point in GL coordinates would act on here, told without acting: a press
    // is weighed and judged by it before the handler is asked. A handler that answers Nothing
    // does nothing with the press when asked, and is not asked; one that answers more takes it.
    // The default reads the places.
    virtual VePressTarget pressTargetAt(const VePoint& location);
    // Takes a press as touchBegan does and tells in `target` what it gave it to, as
    // pressTargetAt would have answered just before it landed: the guard notes it for the press
    // after. `known`, when given, is that answer for this very press, found a moment ago with
    // nothing reaching the handler since. A handler that finds its control by searching a tree
    // overrides this to search once; the default asks pressTargetAt, then touchBegan.
    virtual bool takePress(VeTouch* pTouch, VeEvent* pEvent, VePressTarget& target, const VePressTarget* known);
};

class VeTouchHandler : public VeObject {
public:
    ~VeTouchHandler() override;
    virtual bool initWithDelegate(VeTouchDelegate* pDelegate, int nPriority);

    VeTouchDelegate* getDelegate() const { return m_pDelegate; }
    // The delegate as a node of a tree, or null when it is none.
    VeNode* getNode() const { return m_pNode; }
    int getPriority() const { return m_nPriority; }
    // The registration's serial: later registrations have greater ones.
    unsigned int getJoined() const { return m_uJoined; }
    void setJoined(unsigned int uJoined) { m_uJoined = uJoined; }
    // The number of the last press the handler was asked about.
    unsigned int getAskedAt() const { return m_uAskedAt; }
    void setAskedAt(unsigned int uPress) { m_uAskedAt = uPress; }
    // The registration right in front of it in its list when the list was last put in drawing
    // order (0: none, or not ordered since it joined).
    unsigned int getOrderedBehind() const { return m_uOrderedBehind; }
    void setOrderedBehind(unsigned int uJoined) { m_uOrderedBehind = uJoined; }

protected:
    VeTouchDelegate* m_pDelegate = nullptr;
    VeNode* m_pNode = nullptr;
    int m_nPriority = 0;
    unsigned int m_uJoined = 0;
    unsigned int m_uAskedAt = 0;
    unsigned int m_uOrderedBehind = 0;
};

class VeStandardTouchHandler : public VeTouchHandler {
public:
    static VeStandardTouchHandler* create(VeTouchDelegate* pDelegate, int nPriority);
};

class VeTargetedTouchHandler : public VeTouchHandler {
public:
    ~VeTargetedTouchHandler() override;
    static VeTargetedTouchHandler* create(VeTouchDelegate* pDelegate, int nPriority, bool bSwallow);
    using VeTouchHandler::initWithDelegate;
    bool initWithDelegate(VeTouchDelegate* pDelegate, int nPriority, bool bSwallow);

    bool isSwallowsTouches() const { return m_bSwallowsTouches; }
    VeSet* getClaimedTouches() const { return m_pClaimedTouches; }

private:
    bool m_bSwallowsTouches = false;
    VeSet* m_pClaimedTouches = nullptr;
};

enum { VETOUCHBEGAN = 0, VETOUCHMOVED, VETOUCHENDED, VETOUCHCANCELLED, VeTouchMax };

class VeTouchDispatcher : public VeObject, public EGLTouchDelegate {
public:
    VeTouchDispatcher() = default;
    ~VeTouchDispatcher() override;
    bool init();

    bool isDispatchEvents() const { return m_bDispatchEvents; }
    void setDispatchEvents(bool bDispatchEvents) { m_bDispatchEvents = bDispatchEvents; }

    void addStandardDelegate(VeTouchDelegate* pDelegate, int nPriority);
    void addTargetedDelegate(VeTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches);
    void removeDelegate(VeTouchDelegate* pDelegate);
    void removeAllDelegates();
    VeTouchHandler* findHandler(VeTouchDelegate* pDelegate);
    VeTouchHandler* findHandler(VeArray* pArray, VeTouchDelegate* pDelegate);

    void touches(VeSet* pTouches, VeEvent* pEvent, unsigned int uIndex);
    void touchesBegan(VeSet* touches, VeEvent* pEvent) override;
    void touchesMoved(VeSet* touches, VeEvent* pEvent) override;
    void touchesEnded(VeSet* touches, VeEvent* pEvent) override;
    void touchesCancelled(VeSet* touches, VeEvent* pEvent) override;
    void wheelScrolled(const VePoint& locationInView, float notchesRight, float notchesUp) override;

    // True while a touch (or the wheel) is being handed to the handlers.
    bool isDispatching() const { return m_bLocked; }
    // The director presented a frame (its swap returned): what the presses so far brought is on
    // screen from now on.
    void framePresented();
    // Puts the handlers of equal priority in the order they are drawn, the topmost first (does
    // nothing during a pass). What is drawn where changes between touches (nodes added,
    // reordered), so it is done as each touch begins and the wheel turns; whoever reads the lists
    // to learn who a touch would reach does it first. The lists stay in that order between
    // touches: only where a handler joined or left, or a node on a handler's way up its tree got
    // another parent, z-order or order of arrival, is the order looked at again.
    void orderHandlersByDrawing();
    VeArray* getTargetedHandlers() const { return m_pTargetedHandlers; }
    VeArray* getStandardHandlers() const { return m_pStandardHandlers; }

private:
    // Ends a dispatch pass: applies the registration changes made during it.
    void unlock();
    void forceRemoveDelegate(VeTouchDelegate* pDelegate);
    void forceAddHandler(VeTouchHandler* pHandler, VeArray* pArray);
    void forceRemoveAllDelegates();
    // Orders one list, as it stood when last ordered but for what changed since `since` (a
    // reading of VeNode::placeRevision()).
    void orderByDrawing(VeArray* pHandlers, std::uint64_t since);
    // Whether a handler is asked about touches that begin and the wheel: not while its node
    // or one of its ancestors is hidden.
    static bool isAsked(VeTouchHandler* pHandler);
    // Hands a beginning touch to the targeted handlers, judged as it goes; false when one
    // swallowed it or it was dropped, so that the standard handlers do not see it.
    bool beginTouch(VeTouch* touch, VeEvent* pEvent, double now);
    // What a press at `location` (GL) would reach in a handler: nothing where it is hidden.
    static VePressTarget targetOf(VeTouchHandler* pHandler, const VePoint& location);
    // Whether a repeated press at `location` (GL) would land on what the press before it
    // brought under the pointer. What each handler answered is kept in m_weighed.
    bool landsOnWhatTheClickBrought(const VePoint& location);
    // What a press reached on drawn frame `frame`, while it is kept; null otherwise.
    const VePressMap* pressMapOf(unsigned int frame) const;
    // Keeps what a press anywhere reaches on the frame just presented.
    void recordPressMap(unsigned int frame);

    VeArray* m_pTargetedHandlers = nullptr;
    VeArray* m_pStandardHandlers = nullptr;
    bool m_bLocked = false;
    bool m_bToAdd = false;
    bool m_bToRemove = false;
    VeArray* m_pHandlersToAdd = nullptr;
    ValueArray* m_pHandlersToRemove = nullptr;
    bool m_bToQuit = false;
    bool m_bDispatchEvents = false;
    unsigned int m_uJoined = 0;   // registrations made so far
    // When the lists were last put in drawing order: the node place count then, and whether a
    // handler joined or left either list since.
    std::uint64_t m_uOrderedAt = 0;
    bool m_bHandlersChanged = true;
    // Kept between orderings for their memory.
    VeDrawPlaces m_drawPlaces;
    std::vector<size_t> m_placeOf;
    std::vector<signed char> m_moved;
    VeDoubleClickGuard m_clickGuard;
    // What each targeted handler, in order, answered for the press last weighed.
    std::vector<VePressTarget> m_weighed;
    // What a press reached on each frame presented lately, the newest last; frames that showed
    // the same share one map.
    std::deque<std::pair<unsigned int, std::shared_ptr<const VePressMap>>> m_pressMaps;
    VePressMap m_building;
    VePressPlaces m_places;
    // Whether the last frame drawn still pictures the scene, as the touch being handed out began.
    bool m_bPictureStands = false;
};

} // namespace ve
