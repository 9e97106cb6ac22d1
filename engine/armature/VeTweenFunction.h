#pragma once
// The easing curves of armature tweens, by the easing type numbers of the exports.

namespace ve::extension {

enum VeTweenType {
    CUSTOM_EASING = -1,
    Linear,
    Sine_EaseIn, Sine_EaseOut, Sine_EaseInOut,
    Quad_EaseIn, Quad_EaseOut, Quad_EaseInOut,
    Cubic_EaseIn, Cubic_EaseOut, Cubic_EaseInOut,
    Quart_EaseIn, Quart_EaseOut, Quart_EaseInOut,
    Quint_EaseIn, Quint_EaseOut, Quint_EaseInOut,
    Expo_EaseIn, Expo_EaseOut, Expo_EaseInOut,
    Circ_EaseIn, Circ_EaseOut, Circ_EaseInOut,
    Elastic_EaseIn, Elastic_EaseOut, Elastic_EaseInOut,
    Back_EaseIn, Back_EaseOut, Back_EaseInOut,
    Bounce_EaseIn, Bounce_EaseOut, Bounce_EaseInOut,
    TWEEN_EASING_MAX = 10000  // not a curve: "take the movement's" in play, "write no pose" in a tween
};

class VeTweenFunction {
public:
    // Eased time for t in [0, 1]; an unknown type eases sine in-out. `params` (of `paramCount`
    // values, may be null) give the custom curve's control points and the elastic period.
    static float tweenTo(float time, int type, const float* params, int paramCount);

    static float linear(float time) { return time; }
    static float quadEaseIn(float time);
    static float quadEaseOut(float time);
    static float quadEaseInOut(float time);
    static float cubicEaseIn(float time);
    static float cubicEaseOut(float time);
    static float cubicEaseInOut(float time);
    static float quartEaseIn(float time);
    static float quartEaseOut(float time);
    static float quartEaseInOut(float time);
    static float quintEaseIn(float time);
    static float quintEaseOut(float time);
    static float quintEaseInOut(float time);
    static float circEaseIn(float time);
    static float circEaseOut(float time);
    static float circEaseInOut(float time);
    // A cubic through the y values of four control points (params 1, 3, 5, 7); linear when
    // fewer than eight values are given.
    static float customEase(float time, const float* params, int paramCount);
};

} // namespace ve::extension
