#pragma once
// Owns the per-target lists of running actions and steps them once per frame. An action's step
// may add or remove actions of any target, itself included: salvage flags and a re-read count
// keep the pass consistent, and no entry is freed while it is being stepped.

#include "engine/core/VeObject.h"

namespace ve {

class VeAction;
class VeNode;
struct ActionTargetEntry;

class VeActionManager : public VeObject {
public:
    VeActionManager() = default;
    ~VeActionManager() override;

    void addAction(VeAction* pAction, VeNode* pTarget, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(VeObject* pTarget);
    void removeAction(VeAction* pAction);
    void pauseTarget(VeObject* pTarget);
    void resumeTarget(VeObject* pTarget);

    unsigned int numberOfRunningActionsInTarget(VeObject* pTarget);

    void update(float dt) override;

private:
    void removeActionAtIndex(unsigned int uIndex, ActionTargetEntry* pElement);
    void deleteTargetEntry(ActionTargetEntry* pElement);

    ActionTargetEntry* m_pTargets = nullptr;
    ActionTargetEntry* m_pCurrentTarget = nullptr;
    bool m_bCurrentTargetSalvaged = false;
};

} // namespace ve
