#pragma once
// Eases wrap an interval action and reshape its progress curve: the wrapper lasts as long as the
// inner action and hands it a transformed progress on every update. All curves are computed in
// single precision.

#include "engine/actions/VeActionInterval.h"

namespace ve {

class VeActionEase : public VeActionInterval {
public:
    ~VeActionEase() override;

    // The plain wrapper, which passes progress unchanged. Null when the inner action is null.
    static VeActionEase* create(VeActionInterval* pAction);
    bool initWithAction(VeActionInterval* pAction);

    virtual VeActionInterval* getInnerAction() { return m_pInner; }

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void stop() override;
    void update(float t) override;
    // Null when the inner action has no reverse.
    VeFiniteTimeAction* reverse() override;

protected:
    // The inner action's reverse as an interval, or null.
    VeActionInterval* innerReverse();

    VeActionInterval* m_pInner = nullptr;
};

// The factory and copy every concrete ease shares: the same class around a copy of the inner
// action (a parent's copy fills the parent's fields, such as the elastic period).
template <class Derived, class Base>
class VeEaseOf : public Base {
public:
    static Derived* create(VeActionInterval* pAction)
    {
        if (!pAction) return nullptr;
        auto* pRet = new Derived();
        pRet->initWithAction(pAction);
        return veAutoreleased(pRet);
    }
    VeObject* copyWithZone(VeZone* pZone) override
    {
        VeZone local;
        Derived* pCopy = veCopyTarget<Derived>(pZone, local);
        Base::copyWithZone(pZone);
        return pCopy;
    }
};

#define VE_EASE_CLASS(NAME, BASE)                                                                  \
    class NAME : public VeEaseOf<NAME, BASE> {                                                     \
    public:                                                                                        \
        void update(float t) override;                                                             \
        VeFiniteTimeAction* reverse() override;                                                    \
    }

VE_EASE_CLASS(VeEaseExponentialIn, VeActionEase);
VE_EASE_CLASS(VeEaseExponentialOut, VeActionEase);
VE_EASE_CLASS(VeEaseExponentialInOut, VeActionEase);
VE_EASE_CLASS(VeEaseSineIn, VeActionEase);
VE_EASE_CLASS(VeEaseSineOut, VeActionEase);
VE_EASE_CLASS(VeEaseSineInOut, VeActionEase);
VE_EASE_CLASS(VeEaseBackIn, VeActionEase);
VE_EASE_CLASS(VeEaseBackOut, VeActionEase);
VE_EASE_CLASS(VeEaseBackInOut, VeActionEase);

class VeEaseElastic : public VeActionEase {
public:
    bool initWithAction(VeActionInterval* pAction, float fPeriod = 0.3f);

    float getPeriod() const { return m_fPeriod; }
    void setPeriod(float fPeriod) { m_fPeriod = fPeriod; }

    VeObject* copyWithZone(VeZone* pZone) override;

protected:
    float m_fPeriod = 0.3f;
};

#define VE_EASE_ELASTIC_CLASS(NAME)                                                                \
    class NAME : public VeEaseOf<NAME, VeEaseElastic> {                                            \
    public:                                                                                        \
        using VeEaseOf<NAME, VeEaseElastic>::create;                                               \
        static NAME* create(VeActionInterval* pAction, float fPeriod);                             \
        void update(float t) override;                                                             \
        VeFiniteTimeAction* reverse() override;                                                    \
    }

VE_EASE_ELASTIC_CLASS(VeEaseElasticIn);
VE_EASE_ELASTIC_CLASS(VeEaseElasticOut);
VE_EASE_ELASTIC_CLASS(VeEaseElasticInOut);

class VeEaseBounce : public VeActionEase {
public:
    // The bouncing curve from 0 to 1 that the three bounce eases are built from.
    static float bounceTime(float t);
};

VE_EASE_CLASS(VeEaseBounceIn, VeEaseBounce);
VE_EASE_CLASS(VeEaseBounceOut, VeEaseBounce);
VE_EASE_CLASS(VeEaseBounceInOut, VeEaseBounce);

#undef VE_EASE_CLASS
#undef VE_EASE_ELASTIC_CLASS

} // namespace ve
