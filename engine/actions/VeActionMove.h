#pragma once
// Actions that move a node along a line, a jump arc or a cubic curve. They stack: each update
// first takes in whatever moved the node since its own previous update, so two of them running
// together add up their movements. The "to" forms recompute their offsets at every start.

#include "engine/actions/VeActionInterval.h"
#include "engine/core/VeGeometry.h"

namespace ve {

class VeMoveBy : public VeActionInterval {
public:
    static VeMoveBy* create(float duration, const VePoint& deltaPosition);
    bool initWithDuration(float duration, const VePoint& deltaPosition);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void update(float t) override;
    VeFiniteTimeAction* reverse() override;

protected:
    VePoint m_positionDelta;
    VePoint m_startPosition;
    VePoint m_previousPosition;
};

class VeMoveTo : public VeMoveBy {
public:
    static VeMoveTo* create(float duration, const VePoint& position);
    bool initWithDuration(float duration, const VePoint& position);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;

protected:
    VePoint m_endPosition;
};

class VeJumpBy : public VeActionInterval {
public:
    static VeJumpBy* create(float duration, const VePoint& position, float height, unsigned int jumps);
    bool initWithDuration(float duration, const VePoint& position, float height, unsigned int jumps);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void update(float t) override;
    VeFiniteTimeAction* reverse() override;

protected:
    VePoint m_startPosition;
    VePoint m_delta;
    float m_height = 0.0f;
    unsigned int m_nJumps = 0;
    VePoint m_previousPos;
};

class VeJumpTo : public VeJumpBy {
public:
    static VeJumpTo* create(float duration, const VePoint& position, float height, unsigned int jumps);
    bool initWithDuration(float duration, const VePoint& position, float height, unsigned int jumps);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;

protected:
    VePoint m_endPosition;
};

struct _veBezierConfig {
    VePoint endPosition;
    VePoint controlPoint_1;
    VePoint controlPoint_2;
};
using veBezierConfig = _veBezierConfig;

// Control points relative to the start position.
class VeBezierBy : public VeActionInterval {
public:
    static VeBezierBy* create(float t, const veBezierConfig& c);
    bool initWithDuration(float t, const veBezierConfig& c);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void update(float t) override;
    VeFiniteTimeAction* reverse() override;

protected:
    veBezierConfig m_sConfig;
    VePoint m_startPosition;
    VePoint m_previousPosition;
};

// Control points in the parent's space.
class VeBezierTo : public VeBezierBy {
public:
    static VeBezierTo* create(float t, const veBezierConfig& c);
    bool initWithDuration(float t, const veBezierConfig& c);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;

protected:
    veBezierConfig m_sToConfig;
};

} // namespace ve
