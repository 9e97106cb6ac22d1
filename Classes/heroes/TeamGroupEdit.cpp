/*
 * Edits one group of a battle array's ten hero entries. The constructor normalises the server's
 * list and counts the group. add fills the lowest free entry, and remove empties one. Either can
 * move the captain, which is kept as a starter index from 0 to 5. The free functions order hero
 * offers and choose the message key for a full group.
 */
#include "Classes/heroes/TeamGroupEdit.h"

#include "Classes/core/LogicPlayer.h"

#include <algorithm>

TeamGroupEdit::TeamGroupEdit(std::vector<int> entries, int captain, int first, int slots, int maximum, bool withCaptain)
    : m_entries(std::move(entries)), m_captain(captain), m_first(first), m_slots(slots),
      m_maximum(maximum), m_withCaptain(withCaptain)
{
    // Padding or cutting to ten entries keeps every index below ENTRIES valid for the loops that
    // follow.
    m_entries.resize(ENTRIES, -1);
    for (int& entry : m_entries)
        if (entry < 0 || entry >= LogicPlayer::getMaxServantNum())
            entry = -1;
    // Only the group's own entries are counted, so m_count can be checked against m_slots and
    // m_maximum.
    for (int i = m_first; i < m_first + m_slots; ++i)
        if (m_entries[static_cast<size_t>(i)] != -1)
            ++m_count;
    // A captain must stand on a filled starter entry; one that names none (server data) passes,
    // as on removal, to the lowest filled entry.
    if (m_captain < 0 || m_captain >= STARTER_SLOTS || m_entries[static_cast<size_t>(STARTER_FIRST + m_captain)] == -1)
        passCaptain();
}

// For example, maximum 8 with 6 slots caps the group at 6, so a count of 5 allows one more hero
// and a count of 6 does not.
bool TeamGroupEdit::canAdd() const { return m_count + 1 <= std::min(m_maximum, m_slots); }

int TeamGroupEdit::entryOf(int packIndex) const
{
    for (int i = m_first; i < m_first + m_slots; ++i)
        if (m_entries[static_cast<size_t>(i)] == packIndex)
            return i;
    return -1;
}

// add does not consult canAdd; a caller that enforces the maximum checks canAdd first.
int TeamGroupEdit::add(int packIndex)
{
    // Looking up -1 finds the lowest empty entry of the group.
    const int entry = entryOf(-1);
    if (entry == -1)
        return -1;
    if (m_withCaptain && m_captain == -1)
        m_captain = entry - m_first;
    m_entries[static_cast<size_t>(entry)] = packIndex;
    ++m_count;
    return entry;
}

int TeamGroupEdit::remove(int packIndex)
{
    // Without this guard, entryOf(-1) would find an empty entry and m_count would drop for a hero
    // that was never placed.
    if (packIndex == -1)
        return -1;
    const int entry = entryOf(packIndex);
    if (entry == -1)
        return -1;
    m_entries[static_cast<size_t>(entry)] = -1;
    --m_count;
    if (m_withCaptain && m_captain == entry - m_first)
        passCaptain();
    return entry;
}

void TeamGroupEdit::passCaptain()
{
    m_captain = -1;
    // Only the six starters are searched, whatever group this copy edits.
    for (int i = STARTER_FIRST; i < STARTER_FIRST + STARTER_SLOTS; ++i) {
        if (m_entries[static_cast<size_t>(i)] != -1) {
            m_captain = i - STARTER_FIRST;
            return;
        }
    }
}

void TeamGroupEdit::clear()
{
    for (int i = m_first; i < m_first + m_slots; ++i)
        m_entries[static_cast<size_t>(i)] = -1;
    m_count = 0;
    if (m_withCaptain)
        m_captain = -1;
}

bool TeamGroupEdit::allEmpty() const
{
    return std::all_of(m_entries.begin(), m_entries.end(), [](int entry) { return entry == -1; });
}

void sortHeroOffers(std::vector<HeroOffer>& offers)
{
    std::sort(offers.begin(), offers.end(), [](const HeroOffer& a, const HeroOffer& b) {
        // Comparisons run grade, then level, then pack slot. Because the pack slot decides every
        // tie, std::sort gives one fixed order even though it is not stable.
        if (a.grade != b.grade)
            return a.grade > b.grade;
        if (a.level != b.level)
            return a.level > b.level;
        return a.packIndex < b.packIndex;
    });
}

// Below the last place, the next place is the one still locked; with every place open, the
// group is full. A tap that adds nothing always says why.
std::string starterFullKey(int maximum)
{
    // Each maximum below the group's place count has its own key. A maximum at or above it (6 and
    // up here) gives the full key, and a negative one falls back to the key of 0.
    switch (maximum) {
    case 0: return "wu_fa_shang_zhen_di_yi_shou_fa";
    case 1: return "wu_fa_shang_zhen_di_er_shou_fa";
    case 2: return "wu_fa_shang_zhen_di_san_shou_fa";
    case 3: return "wu_fa_shang_zhen_di_si_shou_fa";
    case 4: return "wu_fa_shang_zhen_di_wu_shou_fa";
    case 5: return "wu_fa_shang_zhen_di_liu_shou_fa";
    default: return maximum < 0 ? "wu_fa_shang_zhen_di_yi_shou_fa" : "shou_fa_yi_man";
    }
}

std::string alternateFullKey(int maximum)
{
    // The same pattern as the starters' keys applies, but with four places, so a maximum of 4 or
    // more gives the full key.
    switch (maximum) {
    case 0: return "wu_fa_shang_zhen_di_yi_ti_bu";
    case 1: return "wu_fa_shang_zhen_di_er_ti_bu";
    case 2: return "wu_fa_shang_zhen_di_san_ti_bu";
    case 3: return "wu_fa_shang_zhen_di_si_ti_bu";
    default: return maximum < 0 ? "wu_fa_shang_zhen_di_yi_ti_bu" : "ti_bu_yi_man";
    }
}
