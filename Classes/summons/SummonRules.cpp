/*
 * Pure summon-screen rules with no drawing. A press becomes a summon type or a missing-currency
 * tip, seconds become countdown text, and egg types, grades and stones pick entries from fixed
 * tables through one bounds-checked lookup.
 */
#include "Classes/summons/SummonRules.h"

#include <algorithm>

namespace summonrules {

namespace {
// Returns table[index - first], or an empty string outside the table. For example, egg type 3 with
// first EGG_COIN (1) reads table[2], while egg type 0 or 4 gives an empty string.
template <size_t N>
std::string pick(const char* const (&table)[N], int index, int first)
{
    const int at = index - first;
    if (at < 0 || at >= static_cast<int>(N))
        return {};
    return table[at];
}
} // namespace

int eggTypeOf(int summonType)
{
    if (summonType == FREE_COIN)
        return EGG_COIN;
    if (summonType == FREE_DIAMOND)
        return EGG_DIAMOND;
    return summonType;
}

std::string shortTipKey(int eggType)
{
    static const char* const keys[] = {"suo_xv_jin_bi_bu_zu", "suo_xv_zuan_shi_bu_zu", "suo_xv_you_qing_dian_bu_zu"};
    return pick(keys, eggType, EGG_COIN);
}

SummonDecision decideSummon(int eggType, bool ten, int held, int price, bool freeDue)
{
    SummonDecision decision;
    decision.summonType = eggType;
    // A due free single summon returns before the price check, so it goes ahead even with nothing
    // held. The friend egg and ten summons never reach this branch.
    if (!ten && freeDue && (eggType == EGG_COIN || eggType == EGG_DIAMOND)) {
        decision.summonType = eggType == EGG_COIN ? FREE_COIN : FREE_DIAMOND;
        return decision;
    }
    // Only a shortfall sets a tip. With 100 held and a price of 100, the tip stays empty and the
    // paid type is sent. An unknown egg that is short gets an empty tip, so the summon goes ahead.
    if (held < price)
        decision.tipKey = shortTipKey(eggType);
    return decision;
}

std::string freeCountdownText(int seconds)
{
    if (seconds < 0)
        return {};
    // For 3725 seconds: 3725 / 3600 = 1 hour, 3725 % 3600 / 60 = 125 / 60 = 2 minutes, and 3725 %
    // 60 = 5 seconds, giving "1:2:5". Zero seconds gives "0:0:0", not an empty text.
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds % 3600 / 60) + ":" +
           std::to_string(seconds % 60);
}

// For example, 12 hero slots show 10 cards and 3 slots show 3.
size_t shownCardCount(size_t entries) { return std::min<size_t>(entries, MAX_CARDS); }

std::string currencyIcon(int eggType)
{
    static const char* const icons[] = {"gameui/icon_money_2.png", "gameui/icon_money_1.png",
                                        "gameui/icon_friendship.png"};
    return pick(icons, eggType, EGG_COIN);
}

std::string singleButtonImage(int eggType)
{
    static const char* const images[] = {"gameui/lv_l.png", "gameui/zi_l.png", "gameui/lan_l.png"};
    return pick(images, eggType, EGG_COIN);
}

std::string tenButtonImage(int eggType)
{
    static const char* const images[] = {"gameui/lv_r.png", "gameui/zi_r.png", "gameui/lan_r.png"};
    return pick(images, eggType, EGG_COIN);
}

std::string gradeIcon(int grade)
{
    static const char* const icons[] = {"gameui/icon/icon_d.png", "gameui/icon/icon_c.png", "gameui/icon/icon_b.png",
                                        "gameui/icon/icon_a.png", "gameui/icon/icon_s.png"};
    // Grades start at 0, so grade 0 reads the first icon and grade 4 the fifth.
    return pick(icons, grade, 0);
}

std::string cardFrame(int grade)
{
    static const char* const frames[] = {"gameui/bottom_role_d.png", "gameui/bottom_role_c.png",
                                         "gameui/bottom_role_b.png", "gameui/bottom_role_a.png",
                                         "gameui/bottom_role_s.png"};
    return pick(frames, grade, 0);
}

bool gradeColour(int grade, unsigned char rgb[3])
{
    static const unsigned char colours[5][3] = {
        {255, 255, 255}, {78, 212, 12}, {87, 178, 255}, {240, 110, 247}, {249, 238, 54}};
    // The bounds match the five rows of colours; out of range, rgb is left untouched.
    if (grade < 0 || grade > 4)
        return false;
    std::copy(colours[grade], colours[grade] + 3, rgb);
    return true;
}

std::string stoneJewel(int stone)
{
    // Stones 1 and 2 take each other's pictures.
    static const char* const jewels[] = {"gameui/icon/jewel_2.png", "gameui/icon/jewel_1.png",
                                         "gameui/icon/jewel_3.png", "gameui/icon/jewel_4.png"};
    // Stones count from 1, so stone 1 reads jewels[0].
    return pick(jewels, stone, 1);
}

} // namespace summonrules
