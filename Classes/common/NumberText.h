#pragma once
// Numbers from the server or the tables (money, counts, levels) on the screens' labels. A value a
// player can have is shown in decimal as it stands; any other (a negative amount, a count beyond
// what its field holds) is shown clamped to the nearest value a player can have, with one log
// line naming the number. The label is then fitted into the box its layout gives it, shrunk
// (never grown) as the drawn text needs, so even ten digits stay inside whatever the font.
#include <cstdint>
#include <string>

namespace ve::ui {
class Label;
}

// The values a player can have of a kind of number: by default what a 32-bit field of the
// protocol holds without a sign.
struct NumberRange {
    int64_t min = 0;
    int64_t max = INT32_MAX;
};

// The decimal text shown for a value; `clamped`, when given, tells whether it left the range.
std::string shownNumber(int64_t value, NumberRange range = {}, bool* clamped = nullptr);

// The shown text of a value for a text built once (a list row); a clamped value is logged, `what`
// naming it.
std::string numberText(int64_t value, const char* what, NumberRange range = {});

// The label shows the value; `what` names it in the log line of a clamped value. The line is
// written when the label's text changes, so a value polled every tick is logged once.
void setNumberLabel(ve::ui::Label* label, int64_t value, const char* what, NumberRange range = {});
// The label shows "first/second" (an amount and its cap), each as setNumberLabel shows it.
void setNumberPairLabel(ve::ui::Label* label, int64_t first, int64_t second, const char* what,
                        NumberRange range = {});

// The label shows the value followed by a text ("3 d ago"), as setNumberLabel shows it.
void setNumberTextLabel(ve::ui::Label* label, int64_t value, const std::string& after, const char* what,
                        NumberRange range = {});

// Shrinks the label so that its drawn text is no wider than its layout box; a label without a
// box (made in code) keeps its size.
void fitLabelToBox(ve::ui::Label* label);
