/*
 * Keeps the process-wide rule manager: parse clears the previous scene's filings, then builds one
 * rule per entry of the "Triggers" array and files it under its id and under each event it lists.
 * Event filings are created on first use; the id dictionary exists from construction, so
 * triggerCount and getTriggerObj work before any parse.
 */
#include "engine/studio/TriggerMng.h"

#include "engine/studio/DictionaryHelper.h"
#include "engine/studio/TriggerObj.h"

namespace ve::extension {

TriggerMng::TriggerMng()
{
    _triggerObjs = VeDictionary::create();
    // Balanced by the release in the destructor.
    _triggerObjs->retain();
}

TriggerMng::~TriggerMng()
{
    // Runs before the releases so each filed rule drops its conditions and actions first.
    clearEventTriggers();
    VE_SAFE_RELEASE(_eventTriggers);
    VE_SAFE_RELEASE(_triggerObjs);
    removeAllMovementDispatchers();
}

TriggerMng* TriggerMng::instance()
{
    // Lives for the whole run.
    static TriggerMng* s_mng = new TriggerMng();
    return s_mng;
}

void TriggerMng::parse(const rapidjson::Value& root)
{
    // Event filings are cleared first, while the rules are still reachable through them, then the
    // id filing is emptied.
    clearEventTriggers();
    _triggerObjs->removeAllObjects();

    DictionaryHelper* dic = DictionaryHelper::instance();
    const int count = dic->getArrayCount(root, "Triggers");
    for (int i = 0; i < count; ++i) {
        const rapidjson::Value& entry = dic->getSubDictionaryFromArray(root, "Triggers", i);
        TriggerObj* obj = TriggerObj::create();
        obj->readFromJson(entry);
        // A rule listing several events is filed under each one.
        for (int event : obj->getEvents()) addToEvent(static_cast<unsigned int>(event), obj);
        _triggerObjs->setObjectForIntKey(obj, static_cast<int>(obj->getId()));
    }
}

bool TriggerMng::addToEvent(unsigned int event, TriggerObj* obj)
{
    if (!_eventTriggers) {
        _eventTriggers = VeDictionary::create();
        _eventTriggers->retain();
    }
    auto* array = dynamic_cast<VeArray*>(_eventTriggers->objectForIntKey(static_cast<int>(event)));
    // A fresh array is always stored by the branch below, since it cannot already hold obj; a rule
    // listed twice under the same event is filed once.
    if (!array) array = VeArray::create();
    if (!array->containsObject(obj)) {
        array->addObject(obj);
        _eventTriggers->setObjectForIntKey(array, static_cast<int>(event));
    }
    // Always reports success.
    return true;
}

void TriggerMng::clearEventTriggers()
{
    if (!_eventTriggers) return;
    VEDICT_FOREACH(_eventTriggers, element)
    {
        auto* array = dynamic_cast<VeArray*>(element->getObject());
        if (!array) continue;
        for (unsigned int i = 0; i < array->count(); ++i) {
            // clearAll runs once per filing, so a rule filed under two events is told twice.
            if (auto* obj = dynamic_cast<TriggerObj*>(array->objectAtIndex(i))) obj->clearAll();
        }
    }
    _eventTriggers->removeAllObjects();
}

void TriggerMng::removeMovementDispatcher(VeArmature* armature)
{
    _movementDispatches.erase(armature);
}

void TriggerMng::removeAllMovementDispatchers()
{
    _movementDispatches.clear();
}

VeArray* TriggerMng::getEventTriggers(unsigned int event) const
{
    // Null before the first addToEvent.
    if (!_eventTriggers) return nullptr;
    return dynamic_cast<VeArray*>(_eventTriggers->objectForIntKey(static_cast<int>(event)));
}

TriggerObj* TriggerMng::getTriggerObj(unsigned int id) const
{
    return dynamic_cast<TriggerObj*>(_triggerObjs->objectForIntKey(static_cast<int>(id)));
}

} // namespace ve::extension
