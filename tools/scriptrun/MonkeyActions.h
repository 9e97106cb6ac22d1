#pragma once
// The random-press run's moves: one player action drawn at random among what the stage offers
// now, written as a script line (with a comment naming the control), so that every run prints
// as a script velm_script replays. Presses on controls come most often, so a run makes its way
// through the screens, and a control that spent or sent is now and then pressed twice quickly;
// once nothing has acted for a while, the controls, the back key and the
// rune gestures not tried since are pressed first, so a screen without a way out is found (and
// the quit question the back key raises is cancelled: leaving the game is no way out of it).
#include "tools/scriptrun/MonkeyRandom.h"
#include "tools/scriptrun/MonkeyStage.h"

#include <string>

namespace scriptrun {

class MonkeyWatch;
class Runner;

// Seconds without anything acting after which untried controls come first.
constexpr double kMonkeyProbeAfter = 10;
// Seconds the run waits after a press on a way out, looking whether its pop-up leaves.
constexpr double kMonkeyLookAfterWayOut = 0.3;
// The chance that a tap on a control that spent or sent before (MonkeyWatch::sends) is two
// presses made 0.1 to 0.3 s apart.
constexpr double kMonkeyDoublePress = 0.5;

std::string pickAction(MonkeyRandom& random, const PlayerChoices& choices, const MonkeyWatch& watch,
                       const Runner& runner);
// The move once nothing has acted for kMonkeyProbeAfter seconds (pickAction makes it mostly, and
// always while the quit question stands then).
std::string probeAction(MonkeyRandom& random, const PlayerChoices& choices, const MonkeyWatch& watch);

// Text a player might type: words, digits, punctuation, quotes, CJK, long runs.
std::string randomText(MonkeyRandom& random);
// The text as one script word: in double quotes, with \" and \\ escaped.
std::string quotedWord(const std::string& text);

} // namespace scriptrun
