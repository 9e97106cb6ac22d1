#pragma once
// What `wait` waits for and `expect` checks: one condition per line, optionally negated with
// "no", each with a description of what was found instead when it does not hold.
#include "tools/scriptrun/Messages.h"
#include "tools/scriptrun/Script.h"

#include <string>
#include <vector>

namespace scriptrun {

class Runner;

struct Condition {
    enum Kind { Widget, Screen, Text, UiText, Tip, Node, Armature, Request, Save, TakenBy, Connection, Quit, TipCount,
                NodeCount, Battle, Waiting, Alert, World };
    Kind kind = Widget;
    bool negate = false;
    std::string name;       // widget, class, text, uitext key, armature, save key, "login"/"game", "over",
                            // alert text
    std::string value;      // save value ("*": any non-empty); the tip's text or uitext key
    bool tipByKey = false;  // value of a tip condition is a uitext key
    int count = 0;          // tip dialogs, or nodes of a class, on stage
    bool atPoint = false;   // a node condition with "at X,Y": a node of the class there
    float x = 0, y = 0;     // that point in design space (y up), within 1 point
    MessageKind message;
    std::vector<FieldCheck> fields;
    double timeout = 10.0;  // virtual seconds, for wait

    std::string describe() const;
};

// The condition words of a step from argument `from` on; "within SECONDS" at the end when
// allowTimeout. False with the reason.
bool parseCondition(const Step& step, size_t from, bool allowTimeout, Condition& condition, std::string& error);

// The condition words' forms, for usage texts.
extern const char* const kConditionForms;

// Whether the condition holds now; when it does not, `found` says what is there instead. A
// request condition that holds takes the request it matched, so a later one needs another.
bool evaluate(Runner& runner, const Condition& condition, std::string& found);

} // namespace scriptrun
