/*
 * Plays an armature's movements by driving the tween of each bone that has a track in the chosen
 * movement. play resolves its sentinel arguments from the movement record, sets the base process's
 * loop state, rebuilds m_pTweenList from the bones with key frames and hides the rest. update
 * advances the base process and then every listed tween, and only then hands queued frame and
 * movement events to the listeners. updateHandler reacts when the progress reaches 1 by starting
 * the tween phase, wrapping a loop or completing. A completion can start the next name of a list
 * set up by playWithNames.
 */
#include "engine/armature/VeArmatureAnimation.h"

#include "engine/armature/VeArmature.h"
#include "engine/armature/VeBone.h"
#include "engine/armature/VeDatas.h"
#include "engine/armature/VeDisplayManager.h"
#include "engine/armature/VeTween.h"
#include "engine/armature/VeTweenFunction.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeInteger.h"
#include "engine/core/VeString.h"

#include <cmath>
#include <cstdio>

namespace ve::extension {

namespace {

// Each bone of the armature with its tween, in the bone dictionary's order.
template <class F>
void forEachBone(VeArmature* armature, F&& f)
{
    // Each element object is cast to VeBone with no check, so the bone dictionary must hold only
    // bones.
    VEDICT_FOREACH(armature->getBoneDic(), element) f(static_cast<VeBone*>(element->getObject()));
}

} // namespace

// The result is autoreleased; a caller that keeps it must retain it.
VeArmatureAnimation* VeArmatureAnimation::create(VeArmature* armature)
{
    auto* animation = new VeArmatureAnimation();
    animation->initWithArmature(armature);
    animation->autorelease();
    return animation;
}

// m_pArmature is not released here, because initWithArmature stores it without a retain.
VeArmatureAnimation::~VeArmatureAnimation()
{
    VE_SAFE_RELEASE(m_pTweenList);
    VE_SAFE_RELEASE(m_pAnimationData);
    VE_SAFE_RELEASE(m_pUserObject);
}

// A second call drops the old tween list, so tweens collected by an earlier play are no longer
// advanced.
bool VeArmatureAnimation::initWithArmature(VeArmature* armature)
{
    m_pArmature = armature;
    VE_SAFE_RELEASE(m_pTweenList);
    m_pTweenList = new VeArray();
    return true;
}

// The listed tweens are paused before the base process, so both halves of the pose stop together.
void VeArmatureAnimation::pause()
{
    VeObject* object = nullptr;
    VEARRAY_FOREACH(m_pTweenList, object) static_cast<VeTween*>(object)->pause();
    VeProcessBase::pause();
}

void VeArmatureAnimation::resume()
{
    VeObject* object = nullptr;
    VEARRAY_FOREACH(m_pTweenList, object) static_cast<VeTween*>(object)->resume();
    VeProcessBase::resume();
}

// The list is emptied after stopping, so later updates advance no tween until the next play.
void VeArmatureAnimation::stop()
{
    VeObject* object = nullptr;
    VEARRAY_FOREACH(m_pTweenList, object) static_cast<VeTween*>(object)->stop();
    m_pTweenList->removeAllObjects();
    VeProcessBase::stop();
}

// An unchanged value returns early. The process scale is the speed times the current movement's
// own scale: speed 2 on a movement with scale 0.5 gives 1. It is pushed to every bone's tween, not
// just to the listed ones, and to each nested armature's animation.
void VeArmatureAnimation::setSpeedScale(float speedScale)
{
    if (speedScale == m_fSpeedScale) return;
    m_fSpeedScale = speedScale;
    m_fProcessScale = m_pMovementData ? speedScale * m_pMovementData->scale : speedScale;
    forEachBone(m_pArmature, [this](VeBone* bone) {
        bone->getTween()->setProcessScale(m_fProcessScale);
        if (VeArmature* child = bone->getChildArmature()) child->getAnimation()->setProcessScale(m_fProcessScale);
    });
}

void VeArmatureAnimation::setUserObject(VeObject* userObject)
{
    veAssignRetained(m_pUserObject, userObject);
}

void VeArmatureAnimation::setAnimationData(VeAnimationData* data)
{
    veAssignRetained(m_pAnimationData, data);
}

void VeArmatureAnimation::play(const char* animationName, int durationTo, int durationTween, int loop,
                               int tweenEasing)
{
    // Without animation data every name is unknown. The early return leaves the current movement,
    // loop state and tweens as they were.
    VeMovementData* movement = m_pAnimationData ? m_pAnimationData->getMovement(animationName) : nullptr;
    if (!movement) {
        std::fprintf(stderr, "armature: %s has no movement \"%s\"\n", m_pArmature->getName().c_str(),
                     animationName ? animationName : "");
        return;
    }
    m_pMovementData = movement;
    m_iRawDuration = movement->duration;
    m_strMovementID = animationName;
    // The movement's scale is applied again here, since a new movement may carry a different one.
    m_fProcessScale = m_fSpeedScale * movement->scale;

    // Sentinels resolve in order. For example, durationTween -1 with a movement durationTween of 0
    // becomes 0 and then the movement's duration, say 30. A loop of 5 becomes 1, and -1 takes the
    // movement's loop.
    durationTo = durationTo == -1 ? movement->durationTo : durationTo;
    durationTween = durationTween == -1 ? movement->durationTween : durationTween;
    durationTween = durationTween == 0 ? movement->duration : durationTween;
    tweenEasing = tweenEasing == TWEEN_EASING_MAX ? movement->tweenEasing : tweenEasing;
    loop = loop < 0 ? movement->loop : (loop != 0);

    // A direct play ends any movement list; updateMovementList sets the flag again after its own
    // play.
    m_bOnMovementList = false;
    VeProcessBase::play(durationTo, durationTween, loop, tweenEasing);

    // A movement of zero frames completes on the next handler call. m_iDurationTween is then left
    // as it was.
    if (m_iRawDuration == 0) {
        m_eLoopType = SINGLE_FRAME;
    } else {
        m_eLoopType = loop ? ANIMATION_TO_LOOP_FRONT : ANIMATION_NO_LOOP;
        m_iDurationTween = durationTween;
    }

    // Only bones with at least one key frame in this movement get a listed tween.
    m_pTweenList->removeAllObjects();
    forEachBone(m_pArmature, [&](VeBone* bone) {
        VeMovementBoneData* track = movement->getMovementBoneData(bone->getName().c_str());
        VeTween* tween = bone->getTween();
        if (track && track->frameList.count() > 0) {
            m_pTweenList->addObject(tween);
            // Writes into the shared movement record, so every armature using it sees the
            // movement's duration as the track's.
            track->duration = static_cast<float>(movement->duration);
            tween->play(track, durationTo, durationTween, loop, tweenEasing);
            tween->setProcessScale(m_fProcessScale);
            if (VeArmature* child = bone->getChildArmature())
                child->getAnimation()->setProcessScale(m_fProcessScale);
        } else if (!bone->getIgnoreMovementBoneData()) {
            bone->getDisplayManager()->changeDisplayByIndex(-1, false);
            tween->stop();
        }
    });
    // A zero-length update applies the first pose right away, rather than on the next frame.
    m_pArmature->update(0);
}

// Negative indexes are rejected before the cast to size_t, so they cannot wrap to a huge value.
const std::string* VeArmatureAnimation::movementNameAt(int index) const
{
    const std::vector<std::string>* names = m_pAnimationData ? &m_pAnimationData->movementNames : nullptr;
    if (!names || index < 0 || static_cast<size_t>(index) >= names->size()) {
        std::fprintf(stderr, "armature: %s has no movement number %d (%zu movements); ignored\n",
                     m_pArmature ? m_pArmature->getName().c_str() : "", index, names ? names->size() : 0u);
        return nullptr;
    }
    return &(*names)[static_cast<size_t>(index)];
}

void VeArmatureAnimation::playByIndex(int animationIndex, int durationTo, int durationTween, int loop,
                                      int tweenEasing)
{
    // Has the same effect as playWithIndex.
    playWithIndex(animationIndex, durationTo, durationTween, loop, tweenEasing);
}

void VeArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int durationTween, int loop,
                                        int tweenEasing)
{
    const std::string* name = movementNameAt(animationIndex);
    if (!name) return;
    play(name->c_str(), durationTo, durationTween, loop, tweenEasing);
}

// Each name is played once (play gets loop 0), and its COMPLETE starts the next one through
// updateMovementList. An empty list plays nothing. Without loop it also ends list mode.
void VeArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop)
{
    m_movementList.clear();
    m_bMovementListLoop = loop;
    m_iMovementListDurationTo = durationTo;
    m_bOnMovementList = true;
    m_uMovementIndex = 0;
    m_movementList = movementNames;
    updateMovementList();
}

void VeArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop)
{
    std::vector<std::string> list;
    for (int index : movementIndexes) {
        if (const std::string* name = movementNameAt(index)) list.push_back(*name);
    }
    // Indexes {0, 7} with three movements log 7 and play only the first name. An empty input still
    // reaches playWithNames and ends any running list.
    if (list.empty() && !movementIndexes.empty()) return;
    playWithNames(list, durationTo, loop);
}

void VeArmatureAnimation::playWithNameArray(VeArray* movementNames, int durationTo, bool loop)
{
    std::vector<std::string> list;
    VeObject* object = nullptr;
    VEARRAY_FOREACH(movementNames, object)
    {
        // Entries that are not strings are skipped without a log.
        if (auto* name = dynamic_cast<VeString*>(object)) list.push_back(name->getString());
    }
    playWithNames(list, durationTo, loop);
}

void VeArmatureAnimation::playWithIndexArray(VeArray* movementIndexes, int durationTo, bool loop)
{
    std::vector<int> list;
    VeObject* object = nullptr;
    VEARRAY_FOREACH(movementIndexes, object)
    {
        if (auto* index = dynamic_cast<VeInteger*>(object)) list.push_back(index->getValue());
    }
    playWithIndexes(list, durationTo, loop);
}

// Out-of-range frames and a missing movement are ignored. Frame events are suppressed during the
// jump, and the earlier setting is restored at the end.
void VeArmatureAnimation::gotoAndPlay(int frameIndex)
{
    if (!m_pMovementData || frameIndex < 0 || frameIndex >= m_pMovementData->duration) return;
    const bool ignoreFrameEvent = m_bIgnoreFrameEvent;
    m_bIgnoreFrameEvent = true;
    m_bIsPlaying = true;
    m_bIsComplete = m_bIsPause = false;
    VeProcessBase::gotoFrame(frameIndex);
    // A movement of one frame has no span to divide by: it stays at its start.
    m_fCurrentPercent = m_pMovementData->duration > 1
                            ? static_cast<float>(m_iCurFrameIndex) / static_cast<float>(m_pMovementData->duration - 1)
                            : 0.0f;
    // With a duration of 11 and the frame index left at 5 by gotoFrame, the percent is 5/10 = 0.5.
    // The current frame is then the next-frame index times that.
    m_fCurrentFrame = static_cast<float>(m_iNextFrameIndex) * m_fCurrentPercent;
    VeObject* object = nullptr;
    // Only the listed tweens jump, so the bones hidden by play stay hidden.
    VEARRAY_FOREACH(m_pTweenList, object) static_cast<VeTween*>(object)->gotoAndPlay(frameIndex);
    m_pArmature->update(0);
    m_bIgnoreFrameEvent = ignoreFrameEvent;
}

void VeArmatureAnimation::gotoAndPause(int frameIndex)
{
    // Pausing after the jump leaves the tweens paused at the requested frame.
    gotoAndPlay(frameIndex);
    pause();
}

void VeArmatureAnimation::update(float dt)
{
    VeProcessBase::update(dt);
    // The list may change while tweens run (a nested play): walk a snapshot by index.
    for (unsigned int i = 0; i < m_pTweenList->count(); ++i)
        static_cast<VeTween*>(m_pTweenList->objectAtIndex(i))->update(dt);

    // Events are delivered only after all tweens have advanced. Events that callbacks queue are
    // delivered in the same loop, because the deque is drained until empty.
    while (!m_frameEventQueue.empty()) {
        // The event is copied and popped before the call, so a callback that queues more does not
        // disturb it.
        VeFrameEvent event = m_frameEventQueue.front();
        m_frameEventQueue.pop_front();
        // A listener cleared since the event was queued gets nothing.
        if (!m_sFrameEventTarget || !m_sFrameEventCallFunc) continue;
        // While a frame callback runs, isIgnoreFrameEvent reports true to code called from it.
        m_bIgnoreFrameEvent = true;
        (m_sFrameEventTarget->*m_sFrameEventCallFunc)(event.bone, event.frameEventName.c_str(),
                                                     event.originFrameIndex, event.currentFrameIndex);
        m_bIgnoreFrameEvent = false;
    }
    while (!m_movementEventQueue.empty()) {
        VeMovementEvent event = m_movementEventQueue.front();
        m_movementEventQueue.pop_front();
        if (!m_sMovementEventTarget || !m_sMovementEventCallFunc) continue;
        (m_sMovementEventTarget->*m_sMovementEventCallFunc)(event.armature, event.movementType,
                                                           event.movementID.c_str());
    }
}

void VeArmatureAnimation::updateHandler()
{
    // Below 100% nothing happens.
    if (m_fCurrentPercent < 1) return;
    switch (m_eLoopType) {
    // The overshoot is carried into the tween phase. Percent 1.2 over 10 frames gives frame 2, and
    // with durationTween 20 that is percent 0.1, so START is queued. At 1 or more the state stays
    // ANIMATION_MAX, and the next call completes.
    case ANIMATION_NO_LOOP:
        m_eLoopType = ANIMATION_MAX;
        m_fCurrentFrame = (m_fCurrentPercent - 1) * static_cast<float>(m_iNextFrameIndex);
        m_fCurrentPercent = m_fCurrentFrame / static_cast<float>(m_iDurationTween);
        if (m_fCurrentPercent < 1.0f) {
            m_iNextFrameIndex = m_iDurationTween;
            movementEvent(m_pArmature, START, m_strMovementID.c_str());
        }
        break;
    // Completion clamps the percent and stops playing, then queues COMPLETE. A movement list may
    // then start its next name at once.
    case ANIMATION_MAX:
    case SINGLE_FRAME:
        m_fCurrentPercent = 1;
        m_bIsComplete = true;
        m_bIsPlaying = false;
        movementEvent(m_pArmature, COMPLETE, m_strMovementID.c_str());
        updateMovementList();
        break;
    // On the first pass into the loop, percent 1.25 wraps to 0.25. A zero next-frame index keeps
    // the frame at 0 instead of dividing by zero. A non-positive tween duration is raised to 1.
    case ANIMATION_TO_LOOP_FRONT:
        m_eLoopType = ANIMATION_LOOP_FRONT;
        m_fCurrentPercent = std::fmod(m_fCurrentPercent, 1.0f);
        m_fCurrentFrame = m_iNextFrameIndex == 0 ? 0 : std::fmod(m_fCurrentFrame, static_cast<float>(m_iNextFrameIndex));
        m_iNextFrameIndex = m_iDurationTween > 0 ? m_iDurationTween : 1;
        movementEvent(m_pArmature, START, m_strMovementID.c_str());
        break;
    // Later loop passes wrap the frame, reset m_iToIndex and queue LOOP_COMPLETE.
    default:
        m_fCurrentFrame = std::fmod(m_fCurrentFrame, static_cast<float>(m_iNextFrameIndex));
        m_iToIndex = 0;
        movementEvent(m_pArmature, LOOP_COMPLETE, m_strMovementID.c_str());
        break;
    }
}

// Once complete, the movement ID reads as empty, though m_strMovementID still holds it.
std::string VeArmatureAnimation::getCurrentMovementID() const
{
    return m_bIsComplete ? std::string() : m_strMovementID;
}

void VeArmatureAnimation::setMovementEventCallFunc(VeObject* target, SEL_MovementEventCallFunc callFunc)
{
    m_sMovementEventTarget = target;
    m_sMovementEventCallFunc = callFunc;
}

void VeArmatureAnimation::setFrameEventCallFunc(VeObject* target, SEL_FrameEventCallFunc callFunc)
{
    m_sFrameEventTarget = target;
    m_sFrameEventCallFunc = callFunc;
}

// An event is queued only if a listener is set now. update checks again at delivery. A null ID is
// stored as an empty string.
void VeArmatureAnimation::movementEvent(VeArmature* armature, MovementEventType movementType,
                                        const char* movementID)
{
    if (m_sMovementEventTarget && m_sMovementEventCallFunc)
        m_movementEventQueue.push_back(VeMovementEvent{armature, movementType, movementID ? movementID : ""});
}

// A null event name is stored as an empty string, under the same listener check as movement
// events.
void VeArmatureAnimation::frameEvent(VeBone* bone, const char* frameEventName, int originFrameIndex,
                                     int currentFrameIndex)
{
    if (m_sFrameEventTarget && m_sFrameEventCallFunc)
        m_frameEventQueue.push_back(
            VeFrameEvent{bone, frameEventName ? frameEventName : "", originFrameIndex, currentFrameIndex});
}

// Does nothing outside list mode. The flag is set again after each play because play clears it.
void VeArmatureAnimation::updateMovementList()
{
    if (!m_bOnMovementList) return;
    if (m_bMovementListLoop) {
        if (m_movementList.empty()) return;
        // With three names and index 2, the third is played and the index wraps to 0. -1 and
        // TWEEN_EASING_MAX take the movement's own tween duration and easing.
        play(m_movementList[m_uMovementIndex].c_str(), m_iMovementListDurationTo, -1, 0, TWEEN_EASING_MAX);
        if (++m_uMovementIndex >= m_movementList.size()) m_uMovementIndex = 0;
        m_bOnMovementList = true;
    } else if (m_uMovementIndex < m_movementList.size()) {
        play(m_movementList[m_uMovementIndex].c_str(), m_iMovementListDurationTo, -1, 0, TWEEN_EASING_MAX);
        ++m_uMovementIndex;
        m_bOnMovementList = true;
    } else {
        m_bOnMovementList = false;
    }
}

} // namespace ve::extension
