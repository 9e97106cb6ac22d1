#pragma once
// Actions with a duration. The base turns elapsed time into progress 0..1 (the first frame's time
// is not counted, so a zero-length action shows progress 0 in its first frame and 1 in its
// second); the composites chain, combine, repeat or wait.

#include "engine/actions/VeAction.h"

namespace ve {

class VeArray;

class VeActionInterval : public VeFiniteTimeAction {
public:
    // Stores the duration; 0 becomes FLT_EPSILON so progress never divides by zero.
    bool initWithDuration(float d);

    float getElapsed() const { return m_elapsed; }

    VeObject* copyWithZone(VeZone* pZone) override;
    bool isDone() override;
    void startWithTarget(VeNode* pTarget) override;
    void step(float dt) override;
    VeFiniteTimeAction* reverse() override { return nullptr; }

protected:
    float m_elapsed = 0.0f;
    bool m_bFirstTick = true;
};

// Does nothing at once; pads single-action sequences and spawns.
class ExtraAction : public VeFiniteTimeAction {
public:
    static ExtraAction* create();

    VeObject* copyWithZone(VeZone* pZone) override;
    void update(float t) override {}
    void step(float dt) override {}
    VeFiniteTimeAction* reverse() override;
};

class VeDelayTime : public VeActionInterval {
public:
    static VeDelayTime* create(float d);

    VeObject* copyWithZone(VeZone* pZone) override;
    void update(float t) override {}
    VeFiniteTimeAction* reverse() override;
};

// Two actions one after the other; longer chains nest from the left.
class VeSequence : public VeActionInterval {
public:
    ~VeSequence() override;

    // Null when either action is null.
    static VeSequence* createWithTwoActions(VeFiniteTimeAction* pActionOne, VeFiniteTimeAction* pActionTwo);
    // Null-terminated; null when the first is null.
    static VeSequence* create(VeFiniteTimeAction* pAction1, ...);
    // Null for a null or empty array.
    static VeSequence* createWithArray(VeArray* pArrayOfActions);

    bool initWithTwoActions(VeFiniteTimeAction* pActionOne, VeFiniteTimeAction* pActionTwo);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void stop() override;
    void update(float t) override;
    VeFiniteTimeAction* reverse() override;

private:
    VeFiniteTimeAction* m_pActions[2] = {nullptr, nullptr};
    float m_split = 0.0f;
    int m_last = -1;
};

// Two actions at once; the shorter is padded with a delay.
class VeSpawn : public VeActionInterval {
public:
    ~VeSpawn() override;

    static VeSpawn* createWithTwoActions(VeFiniteTimeAction* pAction1, VeFiniteTimeAction* pAction2);
    static VeSpawn* create(VeFiniteTimeAction* pAction1, ...);
    static VeSpawn* createWithArray(VeArray* arrayOfActions);

    bool initWithTwoActions(VeFiniteTimeAction* pAction1, VeFiniteTimeAction* pAction2);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void stop() override;
    void update(float t) override;
    VeFiniteTimeAction* reverse() override;

private:
    VeFiniteTimeAction* m_pOne = nullptr;
    VeFiniteTimeAction* m_pTwo = nullptr;
};

// Restarts its inner action whenever it ends, carrying the overshoot into the next cycle. Never
// done: it runs until removed.
class VeRepeatForever : public VeActionInterval {
public:
    ~VeRepeatForever() override;

    // Null when the inner action is null.
    static VeRepeatForever* create(VeActionInterval* pAction);
    bool initWithAction(VeActionInterval* pAction);

    VeActionInterval* getInnerAction() const { return m_pInnerAction; }

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void step(float dt) override;
    bool isDone() override { return false; }
    void update(float t) override {}
    VeFiniteTimeAction* reverse() override;

private:
    VeActionInterval* m_pInnerAction = nullptr;
};

} // namespace ve
