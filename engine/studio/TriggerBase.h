#pragma once
// What a scene rule is made of: conditions that are asked in order and actions that run when a
// rule fires. Game code derives from these and registers the classes with the object factory
// under the names the scene editor writes; the registered create function returns a new object
// that is neither initialised nor autoreleased (the rule does both).

#include "engine/core/VeObject.h"

#include <rapidjson/document.h>

namespace ve::extension {

class BaseTriggerCondition : public VeObject {
public:
    virtual bool init() { return true; }
    virtual bool check() { return true; }
    virtual void readFromJson(const rapidjson::Value& val) {}
    virtual void clearAll() {}
};

class BaseTriggerAction : public VeObject {
public:
    virtual bool init() { return true; }
    virtual void run() {}
    virtual void readFromJson(const rapidjson::Value& val) {}
    virtual void clearAll() {}
};

} // namespace ve::extension
