#pragma once
// The easing curves shared by the ease actions and the armature tweens: progress t from 0 to 1
// mapped to eased progress, all in single precision.

namespace ve::ease {

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
// No special case at the ends: 0 gives 0.00048828125 and 1 gives 0.99951171875.
float exponentialInOut(float t);
// Elastic curves pass 0 and 1 through unchanged. The in-out form takes a period already
// replaced when it was 0 (see elasticInOutPeriod).
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
// The period the in-out curve uses for a given one: 0 becomes 0.3 x 1.5.
float elasticInOutPeriod(float period);
// The bouncing curve from 0 to 1 the bounce eases are built from.
float bounceTime(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);

} // namespace ve::ease
