#pragma once
// Actions that change one property of a node over time: scale, rotation, visibility, opacity and
// colour. The opacity and colour actions act only on nodes with colour and opacity.

#include "engine/actions/VeActionInterval.h"

namespace ve {

// A byte property (opacity, colour channel) from an interpolated value: truncated toward zero
// with its low 8 bits kept, so an overshooting ease wraps; a value no int can hold (NaN, an
// eased parameter read from a file) gives 0 rather than an undefined conversion.
unsigned char veActionByte(float v);

class VeScaleTo : public VeActionInterval {
public:
    static VeScaleTo* create(float duration, float s);
    static VeScaleTo* createWithScaleXY(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void update(float t) override;

protected:
    float m_fStartScaleX = 0, m_fStartScaleY = 0;
    float m_fEndScaleX = 0, m_fEndScaleY = 0;
    float m_fDeltaX = 0, m_fDeltaY = 0;
};

// Turns the short way round: from 350 to 10 degrees is +20, not -340.
class VeRotateTo : public VeActionInterval {
public:
    static VeRotateTo* create(float duration, float fDeltaAngle);
    static VeRotateTo* createWithAngleXY(float duration, float fDeltaAngleX, float fDeltaAngleY);
    bool initWithDuration(float duration, float fDeltaAngleX, float fDeltaAngleY);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void update(float t) override;

protected:
    float m_fDstAngleX = 0, m_fStartAngleX = 0, m_fDiffAngleX = 0;
    float m_fDstAngleY = 0, m_fStartAngleY = 0, m_fDiffAngleY = 0;
};

class VeRotateBy : public VeActionInterval {
public:
    static VeRotateBy* create(float duration, float fDeltaAngle);
    static VeRotateBy* createWithAngleXY(float duration, float fDeltaAngleX, float fDeltaAngleY);
    bool initWithDuration(float duration, float fDeltaAngleX, float fDeltaAngleY);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void update(float t) override;
    VeFiniteTimeAction* reverse() override;

protected:
    float m_fAngleX = 0, m_fStartAngleX = 0;
    float m_fAngleY = 0, m_fStartAngleY = 0;
};

// Toggles visibility `times` times; stopping puts back the visibility it found.
class VeBlink : public VeActionInterval {
public:
    static VeBlink* create(float duration, unsigned int uBlinks);
    bool initWithDuration(float duration, unsigned int uBlinks);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void stop() override;
    void update(float t) override;
    VeFiniteTimeAction* reverse() override;

protected:
    unsigned int m_nTimes = 0;
    bool m_bOriginalState = false;
};

class VeFadeIn : public VeActionInterval {
public:
    static VeFadeIn* create(float d);

    VeObject* copyWithZone(VeZone* pZone) override;
    void update(float t) override;
    VeFiniteTimeAction* reverse() override;
};

class VeFadeOut : public VeActionInterval {
public:
    static VeFadeOut* create(float d);

    VeObject* copyWithZone(VeZone* pZone) override;
    void update(float t) override;
    VeFiniteTimeAction* reverse() override;
};

class VeFadeTo : public VeActionInterval {
public:
    static VeFadeTo* create(float duration, unsigned char opacity);
    bool initWithDuration(float duration, unsigned char opacity);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void update(float t) override;

protected:
    unsigned char m_toOpacity = 0;
    unsigned char m_fromOpacity = 0;
};

class VeTintTo : public VeActionInterval {
public:
    static VeTintTo* create(float duration, unsigned char red, unsigned char green, unsigned char blue);
    bool initWithDuration(float duration, unsigned char red, unsigned char green, unsigned char blue);

    VeObject* copyWithZone(VeZone* pZone) override;
    void startWithTarget(VeNode* pTarget) override;
    void update(float t) override;

protected:
    unsigned char m_to[3] = {0, 0, 0};
    unsigned char m_from[3] = {0, 0, 0};
};

} // namespace ve
