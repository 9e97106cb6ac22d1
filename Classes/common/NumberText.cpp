/*
 * Every setter goes through shownNumber to clamp and format, then through show, which writes and
 * logs only when the text differs from what the label holds. fitLabelToBox then scales the label
 * to its layout width. numberText is the path without a label, and it logs on every call.
 */
#include "Classes/common/NumberText.h"

#include "Classes/core/GameLogLayer.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <cinttypes>

namespace {

void logClamped(const char* what, int64_t value, const std::string& shown)
{
    GAME_LOG("%s: %" PRId64 " is not a value a player can have; %s is shown", what ? what : "a number", value,
             shown.c_str());
}

// Shows the text unless the label already does; a clamped value is logged with the text.
void show(ve::ui::Label* label, const std::string& text, bool clamped, const char* what, int64_t value)
{
    // Comparing with the label's current text is what limits logging to changes: an unchanged
    // clamped value returns here before the log.
    if (!label || text == label->getStringValue())
        return;
    if (clamped)
        logClamped(what, value, text);
    label->setText(text);
    fitLabelToBox(label);
}

} // namespace

std::string shownNumber(int64_t value, NumberRange range, bool* clamped)
{
    // The upper bound is raised to min when max is below it, which keeps std::clamp's
    // precondition. Example: with the default range, -5 shows 0 and 3000000000 shows 2147483647.
    const int64_t shown = std::clamp(value, range.min, std::max(range.min, range.max));
    if (clamped)
        *clamped = shown != value;
    return std::to_string(shown);
}

std::string numberText(int64_t value, const char* what, NumberRange range)
{
    bool clamped = false;
    const std::string text = shownNumber(value, range, &clamped);
    if (clamped)
        logClamped(what, value, text);
    return text;
}

void setNumberLabel(ve::ui::Label* label, int64_t value, const char* what, NumberRange range)
{
    bool clamped = false;
    const std::string text = shownNumber(value, range, &clamped);
    show(label, text, clamped, what, value);
}

void setNumberPairLabel(ve::ui::Label* label, int64_t first, int64_t second, const char* what, NumberRange range)
{
    bool firstClamped = false, secondClamped = false;
    const std::string text =
        shownNumber(first, range, &firstClamped) + "/" + shownNumber(second, range, &secondClamped);
    // Only one value goes into the log line: the first if it was clamped, otherwise the second.
    show(label, text, firstClamped || secondClamped, what, firstClamped ? first : second);
}

void setNumberTextLabel(ve::ui::Label* label, int64_t value, const std::string& after, const char* what,
                        NumberRange range)
{
    bool clamped = false;
    show(label, shownNumber(value, range, &clamped) + after, clamped, what, value);
}

void fitLabelToBox(ve::ui::Label* label)
{
    if (!label)
        return;
    const float box = label->getCustomSize().width;
    const float drawn = label->getContentSize().width;
    // A label with no box width keeps whatever scale it already had.
    if (box <= 0)
        return;
    // Example: box 100 and drawn 125 give scale 0.8; drawn 90 sets the scale back to 1.
    label->setScale(drawn > box ? box / drawn : 1.0f);
}
