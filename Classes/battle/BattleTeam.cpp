/*
 * Decides whether a battle array may fight, and which notice refuses it, by reading only the -1
 * markers of its entries.
 */
#include "Classes/battle/BattleTeam.h"

#include "cscommon/table/UITextTableUtil.h"

#include <algorithm>

namespace battleteam {

bool hasOwnFighter(const std::vector<int>& battleChars)
{
    // Only the first six entries are the field; a shorter array is checked as far as it goes.
    const size_t field = std::min(battleChars.size(), static_cast<size_t>(FIELD_SLOTS));
    return std::any_of(battleChars.begin(), battleChars.begin() + static_cast<long>(field),
                       [](int entry) { return entry != -1; });
}

const char* refusal(const std::vector<int>& battleChars)
{
    if (hasOwnFighter(battleChars))
        return nullptr;
    const bool anyHero = std::any_of(battleChars.begin(), battleChars.end(), [](int entry) { return entry != -1; });
    // Heroes past the field are alternates, so an array with only those gets the field notice, not
    // the empty-team one.
    return anyHero ? NO_FIELD_FIGHTER : EMPTY_TEAM;
}

std::string refusalText(const char* key)
{
    const UITextTableUtil* texts = UITextTableUtil::instance();
    std::string text = texts->getText(key);
    return text.empty() ? texts->getText(EMPTY_TEAM) : text;
}

} // namespace battleteam
