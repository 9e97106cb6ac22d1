/*
 * Declares the interface an embedded script engine implements, with one hook per kind of engine
 * event: node lifecycle, menu items, call-func actions, schedules, touches, keypad and
 * accelerometer. A singleton manager exposes the current engine, and it starts out holding none.
 * Reference-counted entries keep a script handler id for the object that registered it. The touch
 * variant adds a multi-touch flag, a priority and a swallow flag, all fixed by its factory.
 */
#pragma once
// Hooks for an embedded script engine. None is ever installed in this game, so every hook stays
// inert: each acts only when a handler is set, and handlers come only from an installed engine.

#include "engine/core/VeObject.h"

namespace ve {

class VeNode;
class VeLayer;
class VeMenuItem;
class VeSet;
class VeTouch;
struct VeAcceleration;

enum VeScriptNodeEvent { kVeNodeOnEnter = 0, kVeNodeOnExit, kVeNodeOnEnterTransitionDidFinish,
                         kVeNodeOnExitTransitionDidStart, kVeNodeOnCleanup };
enum VeScriptTouchEvent { kVeTouchBegan = 0, kVeTouchMoved, kVeTouchEnded, kVeTouchCancelled };

class VeScriptEngine {
public:
    virtual ~VeScriptEngine() = default;
    virtual int scriptKind() = 0;
    virtual void dropObject(VeObject* pObject) = 0;
    virtual void dropHandler(int nHandler) = 0;
    virtual int copyHandler(int nHandler) = 0;
    virtual int nodeEvent(VeNode* pNode, int nAction) = 0;
    virtual int menuItemEvent(VeMenuItem* pMenuItem) = 0;
    virtual int callFuncEvent(VeObject* pAction, VeNode* pTarget) = 0;
    virtual int scheduleEvent(int nHandler, float fTime, VeNode* pNode) = 0;
    virtual int layerTouchesEvent(VeLayer* pLayer, int eventType, VeSet* pTouches) = 0;
    virtual int layerTouchEvent(VeLayer* pLayer, int eventType, VeTouch* pTouch) = 0;
    virtual int layerKeypadEvent(VeLayer* pLayer, int eventType) = 0;
    virtual int accelerometerEvent(VeLayer* pLayer, VeAcceleration* pAccel) = 0;
};

class VeScriptEngineManager {
public:
    static VeScriptEngineManager* sharedManager();
    // Deletes the manager and clears the pointer, so the next sharedManager call builds a fresh
    // one with no engine.
    static void purgeSharedManager();

    VeScriptEngine* getScriptEngine() const { return m_pScriptEngine; }

private:
    // Private, so sharedManager is the only way a manager comes into being.
    VeScriptEngineManager() = default;
    VeScriptEngine* m_pScriptEngine = nullptr;
};

// A script handler remembered by the object that registered it; dropped with the entry.
class VeScriptHandlerEntry : public VeObject {
public:
    static VeScriptHandlerEntry* create(int nHandler);
    ~VeScriptHandlerEntry() override;

    int getHandler() const { return m_nHandler; }
    int getEntryId() const { return m_nEntryId; }

protected:
    // Protected so entries come from create, which autoreleases them, while subclasses can still
    // chain to it.
    explicit VeScriptHandlerEntry(int nHandler);

    int m_nHandler;
    int m_nEntryId;
};

class VeTouchScriptHandlerEntry : public VeScriptHandlerEntry {
public:
    static VeTouchScriptHandlerEntry* create(int nHandler, bool bIsMultiTouches, int nPriority,
                                             bool bSwallowsTouches);

    bool isMultiTouches() const { return m_bIsMultiTouches; }
    int getPriority() const { return m_nPriority; }
    bool getSwallowsTouches() const { return m_bSwallowsTouches; }

private:
    explicit VeTouchScriptHandlerEntry(int nHandler) : VeScriptHandlerEntry(nHandler) {}

    bool m_bIsMultiTouches = false;
    int m_nPriority = 0;
    bool m_bSwallowsTouches = false;
};

} // namespace ve
