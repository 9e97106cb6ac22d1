/*
 * Builds and plays one widget's part of a timeline from editor JSON. readFromJson files each key
 * frame into a track by its frame type, then binds the widget whose action tag matches;
 * setUnitTime then builds, per track, a sequence of actions between neighbouring frames, all run
 * side by side in one spawn. playAction wraps that spawn in a fresh sequence and runs it on the
 * target, and stopAction stops that sequence. applyTime skips the actions and sets the widget
 * directly to its state at a given time. The first and last frame of each track are taken as its
 * earliest and latest, so every track must be in index order.
 */
#include "engine/studio/ActionNode.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeNode.h"
#include "engine/studio/DictionaryHelper.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetSearch.h"

#include <cstdint>

namespace ve::extension {

namespace {

// Unchecked: callers keep i below the track's count.
ActionFrame* frameAt(VeArray* track, unsigned int i)
{
    return static_cast<ActionFrame*>(track->objectAtIndex(i));
}

// Seconds between two key frames; the index difference is taken in 64 bits so that any pair of
// indices from a file gives a number.
float span(ActionFrame* from, ActionFrame* to, float unitTime)
{
    // Example: frames 10 and 25 at a unit time of 0.1 give 15 indices, 1.5 seconds.
    const std::int64_t frames = static_cast<std::int64_t>(to->getFrameIndex()) - from->getFrameIndex();
    return static_cast<float>(frames) * unitTime;
}

} // namespace

ActionNode::ActionNode()
{
    // One retained array per frame type, released in the destructor.
    for (VeArray*& track : m_tracks) {
        track = VeArray::create();
        track->retain();
    }
}

ActionNode::~ActionNode()
{
    VE_SAFE_RELEASE(m_pSpawn);
    VE_SAFE_RELEASE(m_pSequence);
    for (VeArray* track : m_tracks) {
        track->removeAllObjects();
        track->release();
    }
    VE_SAFE_RELEASE(m_pTarget);
}

void ActionNode::readFromJson(const rapidjson::Value& dic, VeObject* root)
{
    DictionaryHelper& d = *DictionaryHelper::instance();
    setActionTag(d.getIntValue(dic, "ActionTag", 0));
    // Each list entry can give up to five frames, one per property group it has, all with the same
    // index, tween type and parameters.
    const int frames = d.getArrayCount(dic, "actionframelist", 0);
    for (int i = 0; i < frames; ++i) {
        const rapidjson::Value& f = d.getSubDictionaryFromArray(dic, "actionframelist", i);
        const int index = d.getIntValue(f, "frameid", 0);
        const int tweenType = d.getIntValue(f, "tweenType", 0);
        std::vector<float> parameters;
        const int count = d.getArrayCount(f, "tweenParameter", 0);
        parameters.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) parameters.push_back(d.getFloatValueFromArray(f, "tweenParameter", k, 0.0f));

        // Frames are appended in file order and never sorted, so the file must list them by index
        // for the track timing to hold. The track keeps the frame, and the reference from new is
        // given up.
        auto add = [&](ActionFrame* frame) {
            frame->setTweenType(tweenType);
            frame->setTweenParameters(parameters);
            frame->setFrameIndex(index);
            m_tracks[static_cast<std::size_t>(frame->getFrameType())]->addObject(frame);
            frame->release();
        };
        if (d.hasKey(f, "positionx")) {
            auto* frame = new ActionMoveFrame();
            frame->setPosition(VePoint(d.getFloatValue(f, "positionx", 0.0f), d.getFloatValue(f, "positiony", 0.0f)));
            add(frame);
        }
        if (d.hasKey(f, "scalex")) {
            auto* frame = new ActionScaleFrame();
            frame->setScaleX(d.getFloatValue(f, "scalex", 0.0f));
            frame->setScaleY(d.getFloatValue(f, "scaley", 0.0f));
            add(frame);
        }
        if (d.hasKey(f, "rotation")) {
            auto* frame = new ActionRotationFrame();
            frame->setRotation(d.getFloatValue(f, "rotation", 0.0f));
            add(frame);
        }
        if (d.hasKey(f, "opacity")) {
            auto* frame = new ActionFadeFrame();
            frame->setOpacity(d.getIntValue(f, "opacity", 0));
            add(frame);
        }
        if (d.hasKey(f, "colorr")) {
            auto* frame = new ActionTintFrame();
            // Only the low byte is kept: 300 gives 44 and -1 gives 255.
            auto byte = [&](const char* key) { return static_cast<unsigned char>(d.getIntValue(f, key, 0) & 0xFF); };
            frame->setColor(VeColor3B{byte("colorr"), byte("colorg"), byte("colorb")});
            add(frame);
        }
    }
    // Binding comes last because the tag was read above. Without a matching widget the node stays
    // unbound, and buildActions yields nothing.
    bindToWidget(root);
}

void ActionNode::bindToWidget(VeObject* root)
{
    auto* widget = dynamic_cast<ui::Widget*>(root);
    if (!widget) return;
    if (ui::Widget* found = ui::findWidgetByActionTag(widget, m_nActionTag)) setTarget(found);
}

void ActionNode::setTarget(VeObject* target)
{
    veAssignRetained(m_pTarget, target);
}

VeNode* ActionNode::getTargetNode()
{
    return dynamic_cast<VeNode*>(m_pTarget);
}

void ActionNode::setUnitTime(float fTime)
{
    m_fUnitTime = fTime;
    // Rebuilt at once, so the actions always use the current unit time.
    buildActions();
}

VeSpawn* ActionNode::buildActions()
{
    // Without a target the old spawn and sequence are kept as they are.
    if (!getTargetNode()) return nullptr;
    VeArray* spawnList = VeArray::create();
    for (VeArray* track : m_tracks) {
        const unsigned int n = track->count();
        if (n == 0) continue;
        VeArray* steps = VeArray::create();
        for (unsigned int j = 0; j < n; ++j) {
            ActionFrame* frame = frameAt(track, j);
            // The first frame gets a zero-length action that sets its state. Each later frame
            // moves from its predecessor over the gap between them: frames 0, 10 and 30 at 0.1
            // give steps of 0, 1 and 2 seconds.
            VeActionInterval* step = j == 0 ? frame->getAction(0.0f)
                                            : frame->getAction(span(frameAt(track, j - 1), frame, m_fUnitTime),
                                                               frameAt(track, j - 1));
            if (step) steps->addObject(step);
        }
        if (VeSequence* sequence = steps->count() > 0 ? VeSequence::createWithArray(steps) : nullptr)
            spawnList->addObject(sequence);
    }
    // The old actions are dropped even when nothing new is built, so a node whose tracks give no
    // steps has no spawn and playAction does nothing.
    VE_SAFE_RELEASE_NULL(m_pSpawn);
    VE_SAFE_RELEASE_NULL(m_pSequence);
    if (spawnList->count() == 0) return nullptr;
    m_pSpawn = VeSpawn::createWithArray(spawnList);
    VE_SAFE_RETAIN(m_pSpawn);
    return m_pSpawn;
}

void ActionNode::playAction()
{
    if (!getTargetNode() || !m_pSpawn) return;
    VE_SAFE_RELEASE_NULL(m_pSequence);
    // A fresh sequence is made on each play, so stopAction stops exactly the action of the latest
    // play.
    m_pSequence = VeSequence::create(m_pSpawn, nullptr);
    VE_SAFE_RETAIN(m_pSequence);
    runOnTarget();
}

void ActionNode::runOnTarget()
{
    VeNode* node = getTargetNode();
    if (node && m_pSequence) node->runAction(m_pSequence);
}

void ActionNode::stopAction()
{
    VeNode* node = getTargetNode();
    if (node && m_pSequence) node->stopAction(m_pSequence);
}

bool ActionNode::isFinished()
{
    return !m_pSequence || m_pSequence->isDone();
}

int ActionNode::getFirstFrameIndex()
{
    // Each track's first frame is taken as its earliest. The result is 0 when no track has frames.
    int first = 99999;
    bool any = false;
    for (VeArray* track : m_tracks) {
        if (track->count() == 0) continue;
        any = true;
        const int index = frameAt(track, 0)->getFrameIndex();
        if (index < first) first = index;
    }
    return any ? first : 0;
}

int ActionNode::getLastFrameIndex()
{
    int last = -1;
    bool any = false;
    for (VeArray* track : m_tracks) {
        if (track->count() == 0) continue;
        any = true;
        // The last frame in file order is taken as the track's latest.
        const int index = frameAt(track, track->count() - 1)->getFrameIndex();
        if (index > last) last = index;
    }
    return any ? last : 0;
}

void ActionNode::jumpToFrame(float duration, float delayTime, ActionFrame* srcFrame, ActionFrame* destFrame)
{
    // Builds dest's action from src, starts it on the target and applies delayTime as the fraction
    // done, so 1.0 leaves the widget at dest's state.
    VeActionInterval* action = destFrame ? destFrame->getAction(duration, srcFrame) : nullptr;
    VeNode* node = getTargetNode();
    if (!action || !node) return;
    action->startWithTarget(node);
    action->update(delayTime);
}

bool ActionNode::applyTime(float fTime)
{
    bool result = false;
    // Each track looks for its first frame at or after fTime. A track whose frames all lie before
    // fTime leaves the widget untouched, and result keeps what earlier tracks gave.
    for (VeArray* track : m_tracks) {
        const unsigned int n = track->count();
        for (unsigned int j = 0; j < n; ++j) {
            ActionFrame* frame = frameAt(track, j);
            const float at = static_cast<float>(frame->getFrameIndex()) * m_fUnitTime;
            // Exact equality only. Otherwise a time equal to a frame's is handled by the branch
            // below with a fraction of 1.
            if (at == fTime) {
                jumpToFrame(1.0f, 1.0f, nullptr, frame);
                result = true;
                break;
            }
            if (at > fTime) {
                if (j == 0) {
                    // A time before the track's first frame shows that frame's state.
                    jumpToFrame(1.0f, 1.0f, nullptr, frame);
                    result = false;
                    break;
                }
                ActionFrame* prev = frameAt(track, j - 1);
                const float duration = span(prev, frame, m_fUnitTime);
                const float prevAt = static_cast<float>(prev->getFrameIndex()) * m_fUnitTime;
                // The widget first snaps to the previous frame, then moves part of the way on.
                // Example: prev at index 10 and frame at 20, unit 0.1, fTime 1.5 give a duration
                // of 1.0 and a fraction of 0.5.
                jumpToFrame(duration, 1.0f, nullptr, prev);
                jumpToFrame(duration, (fTime - prevAt) / duration, prev, frame);
                result = true;
                break;
            }
        }
    }
    return result;
}

} // namespace ve::extension
