#pragma once
// One rule of a scene file: the events it listens to, its conditions and its actions.

#include "engine/core/VeArray.h"
#include "engine/core/VeObject.h"

#include <rapidjson/document.h>

#include <vector>

namespace ve::extension {

class TriggerObj : public VeObject {
public:
    TriggerObj() = default;
    ~TriggerObj() override;

    static TriggerObj* create();

    virtual bool init();
    // True when the rule is disabled or has no conditions, else as soon as one condition holds.
    virtual bool checkConditions();
    virtual void runActions();
    virtual void clearAll();
    virtual void readFromJson(const rapidjson::Value& val);

    unsigned int getId() const { return _id; }
    std::vector<int>& getEvents() { return _vInt; }
    VeArray* getConditions() const { return _cons; }
    VeArray* getActions() const { return _acts; }

private:
    VeArray* _cons = nullptr;
    VeArray* _acts = nullptr;
    unsigned int _id = 0;
    bool _bEnable = true;
    std::vector<int> _vInt;
};

} // namespace ve::extension
