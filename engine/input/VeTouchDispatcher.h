#pragma once
// Routes touch sets from the GL view to registered handlers. Targeted handlers are asked one
// touch at a time (claim on began, optionally swallow); standard handlers get the whole set of
// unswallowed touches. Lower priority is asked first; among equal priorities the handler drawn
// over the others is asked first (dialogs answer in the order they cover one another, whatever
// the order they arrived in), and where drawing does not decide (delegates that are not nodes
// of one tree, a node and its own descendants) the newest first. Registration changes made during a dispatch pass take effect
// after the pass. A mouse wheel goes to the targeted handlers in the same order, until one
// takes it. The second press of a double click is weighed first (VeDoubleClickGuard), and a
// press that tells when it was made never acts on a control or pop-up that the frame on screen
// then did not show (VeNode::wasShownIn), whatever put it there since.

#include "engine/core/VeArray.h"
#include "engine/core/VeDataArray.h"
#include "engine/core/VeDrawOrder.h"
#include "engine/input/VeDoubleClickGuard.h"
#include "engine/input/VeTouch.h"

#include <cstdint>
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
    // What a press at a point in GL coordinates would act on here, told without acting: the
    // second press of a double click is weighed by it before any handler is asked. A handler
    // that answers Nothing does nothing with the press when asked.
    virtual VePressTarget pressTargetAt(const VePoint& location) { return {}; }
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
    // Whether a repeated press at `location` (GL) would land on what the press before it
    // brought under the pointer. What each handler answered is kept for the press's dispatch.
    bool landsOnWhatTheClickBrought(const VePoint& location);
    // A press of its own (one touch, not weighed): what it would reach at `location` (GL) in each
    // swallowing handler, in order, up to the first that answers more than Nothing, so that the
    // point is converted once a press, not by each handler as it takes it.
    void lookAhead(const VePoint& location);
    // Whether a press at `location` (GL), made while drawn frame `seen` was on screen, would reach
    // a control or a pop-up that frame did not show (put there since by a press, a server's
    // answer or a timer): the player cannot have aimed at it, and the press acts on nothing. A
    // `repeated` press (the second of a double click, or made before a frame showed what the
    // last press brought) pressing the last press's control again, still there or rebuilt in its
    // place, is the exception. Completes the answers kept in m_weighed up to that handler.
    bool reachesWhatWasNotShown(const VePoint& location, unsigned int seen, bool repeated);
    // What the weighing of `touch` (or the look ahead) found for the handler, when the handlers
    // asked before it in this pass cannot have changed it: each answered Nothing and turned the
    // press down.
    const VePressTarget* weighedTarget(const VeTouch* touch, unsigned int handlerIndex) const;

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
    // What each targeted handler, in order, answered for the press last weighed or looked ahead
    // for, and its touch.
    std::vector<VePressTarget> m_weighed;
    const VeTouch* m_pWeighedTouch = nullptr;
};

} // namespace ve
