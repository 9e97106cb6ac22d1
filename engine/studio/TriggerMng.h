#pragma once
// Holds the rules of the scene file read last, filed by id and by every event they listen to.
// Reading a scene file replaces the rules of the one before, so they do not pile up when scenes
// are read again and again.

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"

#include <rapidjson/document.h>

#include <map>
#include <memory>

namespace ve::extension {

class TriggerObj;
class VeArmature;

// Hands an armature's movement events to the rules listening to them. Game code derives from it.
class ArmatureMovementDispatcher {
public:
    virtual ~ArmatureMovementDispatcher() = default;
};

class TriggerMng {
public:
    virtual ~TriggerMng();
    static TriggerMng* instance();

    // Builds and files the rules of one scene document, replacing those filed before.
    void parse(const rapidjson::Value& root);
    bool addToEvent(unsigned int event, TriggerObj* obj);
    // Forgets every event filing, telling each filed rule to drop its conditions and actions.
    void clearEventTriggers();
    void removeMovementDispatcher(VeArmature* armature);
    void removeAllMovementDispatchers();

    // The rules filed under an event (null when none), and the rule filed under an id.
    VeArray* getEventTriggers(unsigned int event) const;
    TriggerObj* getTriggerObj(unsigned int id) const;
    unsigned int triggerCount() const { return _triggerObjs->count(); }

private:
    TriggerMng();

    VeDictionary* _eventTriggers = nullptr;
    VeDictionary* _triggerObjs = nullptr;
    std::map<VeArmature*, std::unique_ptr<ArmatureMovementDispatcher>> _movementDispatches;
};

} // namespace ve::extension
