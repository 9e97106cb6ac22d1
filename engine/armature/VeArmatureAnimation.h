#pragma once
// Plays the movements of an armature by name, index or list, with speed, pause and jumps, and
// delivers movement events (start, complete, loop complete) and frame events to listeners at
// the end of each update.

#include "engine/armature/VeProcessBase.h"

#include <deque>
#include <string>
#include <vector>

namespace ve {
class VeArray;
}

namespace ve::extension {

class VeAnimationData;
class VeArmature;
class VeBone;
class VeMovementData;

enum MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

typedef void (VeObject::*SEL_MovementEventCallFunc)(VeArmature*, MovementEventType, const char*);
typedef void (VeObject::*SEL_FrameEventCallFunc)(VeBone*, const char*, int, int);
#define movementEvent_selector(_SELECTOR) static_cast<::ve::extension::SEL_MovementEventCallFunc>(&_SELECTOR)
#define frameEvent_selector(_SELECTOR) static_cast<::ve::extension::SEL_FrameEventCallFunc>(&_SELECTOR)

struct VeFrameEvent {
    VeBone* bone;
    std::string frameEventName;
    int originFrameIndex;
    int currentFrameIndex;
};

struct VeMovementEvent {
    VeArmature* armature;
    MovementEventType movementType;
    std::string movementID;
};

class VeArmatureAnimation : public VeProcessBase {
public:
    static VeArmatureAnimation* create(VeArmature* armature);
    ~VeArmatureAnimation() override;

    virtual bool initWithArmature(VeArmature* armature);
    virtual void setAnimationScale(float scale) { setSpeedScale(scale); }
    virtual float getAnimationScale() const { return getSpeedScale(); }
    virtual void setSpeedScale(float speedScale);
    virtual float getSpeedScale() const { return m_fSpeedScale; }
    virtual void setAnimationInternal(float) {}

    // Sentinels take the movement's own values: durationTo -1, durationTween -1 (0: the
    // movement's duration), loop below 0, tweenEasing 10000. An unknown name is logged and
    // changes nothing.
    virtual void play(const char* animationName, int durationTo = -1, int durationTween = -1, int loop = -1,
                      int tweenEasing = 10000);
    using VeProcessBase::play;
    virtual void playByIndex(int animationIndex, int durationTo = -1, int durationTween = -1, int loop = -1,
                             int tweenEasing = 10000);
    // An index past the export's movements is logged and changes nothing.
    virtual void playWithIndex(int animationIndex, int durationTo = -1, int durationTween = -1, int loop = -1,
                               int tweenEasing = 10000);
    virtual void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1,
                               bool loop = true);
    // An index past the export's movements is logged and left out; with none left, nothing
    // changes.
    virtual void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);
    virtual void playWithNameArray(VeArray* movementNames, int durationTo = -1, bool loop = true);
    virtual void playWithIndexArray(VeArray* movementIndexes, int durationTo = -1, bool loop = true);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    void pause() override;
    void resume() override;
    void stop() override;
    void update(float dt) override;

    virtual VeObject* getUserObject() { return m_pUserObject; }
    virtual void setUserObject(VeObject* userObject);
    virtual VeAnimationData* getAnimationData() { return m_pAnimationData; }
    virtual void setAnimationData(VeAnimationData* data);

    // Listeners are not retained; one whose target or callback is null gets nothing.
    void setMovementEventCallFunc(VeObject* target, SEL_MovementEventCallFunc callFunc);
    void setFrameEventCallFunc(VeObject* target, SEL_FrameEventCallFunc callFunc);
    std::string getCurrentMovementID() const;
    bool isIgnoreFrameEvent() const { return m_bIgnoreFrameEvent; }

    // Queue an event for delivery at the end of the update (only while its listener is set).
    void movementEvent(VeArmature* armature, MovementEventType movementType, const char* movementID);
    void frameEvent(VeBone* bone, const char* frameEventName, int originFrameIndex, int currentFrameIndex);
    void updateMovementList();

protected:
    void updateHandler() override;
    // The name of the movement at an index of the export's list; null (logged) when there is none.
    const std::string* movementNameAt(int index) const;

    VeAnimationData* m_pAnimationData = nullptr;
    float m_fSpeedScale = 1;
    VeMovementData* m_pMovementData = nullptr;
    VeArmature* m_pArmature = nullptr;
    std::string m_strMovementID;
    int m_iToIndex = 0;
    VeArray* m_pTweenList = nullptr;
    bool m_bIgnoreFrameEvent = false;
    std::deque<VeFrameEvent> m_frameEventQueue;
    std::deque<VeMovementEvent> m_movementEventQueue;
    std::vector<std::string> m_movementList;
    bool m_bOnMovementList = false;
    bool m_bMovementListLoop = false;
    unsigned int m_uMovementIndex = 0;
    int m_iMovementListDurationTo = -1;
    VeObject* m_pUserObject = nullptr;
    SEL_MovementEventCallFunc m_sMovementEventCallFunc = nullptr;
    SEL_FrameEventCallFunc m_sFrameEventCallFunc = nullptr;
    VeObject* m_sMovementEventTarget = nullptr;
    VeObject* m_sFrameEventTarget = nullptr;
};

} // namespace ve::extension
