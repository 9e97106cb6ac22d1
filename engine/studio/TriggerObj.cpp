#include "engine/studio/TriggerObj.h"

#include "engine/studio/DictionaryHelper.h"
#include "engine/studio/TriggerBase.h"
#include "engine/ui/ObjectFactory.h"

#include <cstdio>
#include <string>

namespace ve::extension {

namespace {

// Only the trigger parts' create functions hand over a new, unowned object; every other
// registered class gives an autoreleased object or a shared one (the widget readers), which
// must not be released here.
void dropUnused(VeObject* object)
{
    if (dynamic_cast<BaseTriggerCondition*>(object) || dynamic_cast<BaseTriggerAction*>(object)) object->release();
}

// Creates the objects named by the "classname" of each element of `key`, keeps those of type T,
// lets each read its element, initialises it and appends it to `list`. Elements without a class
// name, with one nobody registered or of another type are left out.
template <typename T>
void readParts(const rapidjson::Value& val, const char* key, const char* kind, VeArray* list)
{
    DictionaryHelper* dic = DictionaryHelper::instance();
    const int count = dic->getArrayCount(val, key);
    for (int i = 0; i < count; ++i) {
        const rapidjson::Value& element = dic->getSubDictionaryFromArray(val, key, i);
        const char* classname = dic->getStringValue(element, "classname");
        if (!classname) continue;
        VeObject* object = ObjectFactory::instance()->createObject(classname);
        auto* part = dynamic_cast<T*>(object);
        if (!part) {
            if (object) dropUnused(object);
            std::fprintf(stderr, "trigger: \"%s\" is not %s class; skipped\n", classname, kind);
            continue;
        }
        part->readFromJson(element);
        part->init();
        part->autorelease();
        list->addObject(part);
    }
}

} // namespace

TriggerObj::~TriggerObj()
{
    _vInt.clear();
    VE_SAFE_RELEASE(_cons);
    VE_SAFE_RELEASE(_acts);
}

TriggerObj* TriggerObj::create()
{
    auto* obj = new TriggerObj();
    if (!obj->init()) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

bool TriggerObj::init()
{
    VE_SAFE_RELEASE(_cons);
    VE_SAFE_RELEASE(_acts);
    _cons = VeArray::create();
    _acts = VeArray::create();
    _cons->retain();
    _acts->retain();
    return true;
}

bool TriggerObj::checkConditions()
{
    if (!_bEnable || !_cons || _cons->count() == 0) return true;
    for (unsigned int i = 0; i < _cons->count(); ++i) {
        if (static_cast<BaseTriggerCondition*>(_cons->objectAtIndex(i))->check()) return true;
    }
    return false;
}

void TriggerObj::runActions()
{
    if (!_bEnable || !_acts) return;
    for (unsigned int i = 0; i < _acts->count(); ++i) static_cast<BaseTriggerAction*>(_acts->objectAtIndex(i))->run();
}

void TriggerObj::clearAll()
{
    if (_cons) {
        for (unsigned int i = 0; i < _cons->count(); ++i)
            static_cast<BaseTriggerCondition*>(_cons->objectAtIndex(i))->clearAll();
        _cons->removeAllObjects();
    }
    if (_acts) {
        for (unsigned int i = 0; i < _acts->count(); ++i)
            static_cast<BaseTriggerAction*>(_acts->objectAtIndex(i))->clearAll();
        _acts->removeAllObjects();
    }
}

void TriggerObj::readFromJson(const rapidjson::Value& val)
{
    DictionaryHelper* dic = DictionaryHelper::instance();
    _id = static_cast<unsigned int>(dic->getIntValue(val, "id"));
    readParts<BaseTriggerCondition>(val, "conditions", "a condition", _cons);
    readParts<BaseTriggerAction>(val, "actions", "an action", _acts);
    const int count = dic->getArrayCount(val, "events");
    for (int i = 0; i < count; ++i) {
        const int event = dic->getIntValue(dic->getSubDictionaryFromArray(val, "events", i), "id");
        if (event >= 0) _vInt.push_back(event);
    }
}

} // namespace ve::extension
