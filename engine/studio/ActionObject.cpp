/*
 * Holds one timeline's nodes and drives them together. readFromJson builds a node per animated
 * widget, gives each node the timeline's unit time (which builds its actions) and works out the
 * total time. play resets every widget to time 0, starts each node's action, and schedules
 * checkFinished every frame on the scheduler taken at construction. checkFinished waits until
 * every node reports finished, then runs the finish callback and replays when looping.
 */
#include "engine/studio/ActionObject.h"

#include "engine/actions/VeActionInstant.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeScheduler.h"
#include "engine/studio/ActionNode.h"
#include "engine/studio/DictionaryHelper.h"

#include <algorithm>
#include <cstdint>

namespace ve::extension {

namespace {

ActionNode* nodeAt(VeArray* nodes, unsigned int i)
{
    return static_cast<ActionNode*>(nodes->objectAtIndex(i));
}

} // namespace

ActionObject::ActionObject()
{
    m_nodes = VeArray::create();
    m_nodes->retain();
    // Fetched once and retained, so play and stop reach the same scheduler for the object's whole
    // life.
    m_pScheduler = VeDirector::sharedDirector()->getScheduler();
    VE_SAFE_RETAIN(m_pScheduler);
}

ActionObject::~ActionObject()
{
    m_nodes->removeAllObjects();
    m_nodes->release();
    VE_SAFE_RELEASE(m_pScheduler);
}

void ActionObject::readFromJson(const rapidjson::Value& dic, VeObject* root)
{
    DictionaryHelper& d = *DictionaryHelper::instance();
    // A timeline without a name gets the empty one; it is found by "" only.
    setName(d.getStringValue(dic, "name", ""));
    setLoop(d.getBooleanValue(dic, "loop", false));
    // No nodes exist yet, so this only stores the value. Each node gets it below, after its frames
    // are read and its widget bound.
    setUnitTime(d.getFloatValue(dic, "unittime", 0.0f));
    std::int64_t longest = 0;
    const int count = d.getArrayCount(dic, "actionnodelist", 0);
    for (int i = 0; i < count; ++i) {
        auto* node = new ActionNode();
        node->readFromJson(d.getSubDictionaryFromArray(dic, "actionnodelist", i), root);
        node->setUnitTime(m_fUnitTime);
        m_nodes->addObject(node);
        node->release();
        // In 64 bits: the indices come from the file and may span more than an int.
        const std::int64_t length = static_cast<std::int64_t>(node->getLastFrameIndex()) - node->getFirstFrameIndex();
        longest = std::max(longest, length);
    }
    // Example: a node with frames 5 to 45 at 0.1 makes the total 4.0 seconds. A node with no
    // frames counts 0.
    m_fTotalTime = static_cast<float>(longest) * m_fUnitTime;
}

void ActionObject::setUnitTime(float fTime)
{
    m_fUnitTime = fTime;
    for (unsigned int i = 0; i < m_nodes->count(); ++i) nodeAt(m_nodes, i)->setUnitTime(fTime);
}

void ActionObject::applyTimelineTime(float fTime)
{
    m_fCurrentTime = fTime;
    for (unsigned int i = 0; i < m_nodes->count(); ++i) nodeAt(m_nodes, i)->applyTime(fTime);
}

void ActionObject::play()
{
    // Stopping first ends any earlier run and unschedules the check, so it is never scheduled
    // twice.
    stop();
    applyTimelineTime(0.0f);
    for (unsigned int i = 0; i < m_nodes->count(); ++i) nodeAt(m_nodes, i)->playAction();
    if (!m_pScheduler) return;
    if (m_bLoop) {
        // Checked every frame (interval 0) until stop unschedules it.
        m_pScheduler->scheduleSelector(schedule_selector(ActionObject::checkFinished), this, 0.0f, kVeRepeatForever,
                                       0.0f, false);
    } else {
        m_pScheduler->scheduleSelector(schedule_selector(ActionObject::checkFinished), this, 0.0f, false);
    }
}

void ActionObject::stop()
{
    for (unsigned int i = 0; i < m_nodes->count(); ++i) nodeAt(m_nodes, i)->stopAction();
    if (m_pScheduler) m_pScheduler->unscheduleSelector(schedule_selector(ActionObject::checkFinished), this);
    m_bPaused = false;
}

void ActionObject::checkFinished(float dt)
{
    for (unsigned int i = 0; i < m_nodes->count(); ++i) {
        // A node without a running action counts as finished, so unbound nodes never hold up the
        // end.
        if (!nodeAt(m_nodes, i)->isFinished()) return;
    }
    // The replay unschedules this check first, which may drop the scheduler's reference, the
    // last one when the timeline's file was read again meanwhile.
    retain();
    if (m_pFinishCallback) m_pFinishCallback->execute();
    if (m_bLoop) play();
    release();
}

} // namespace ve::extension
