#pragma once
// The working copy a hero picker edits: one battle array's ten entries (servant-pack indexes,
// -1 for an empty entry), of which the picker owns one group, the six starters or the four
// alternates, and with the starters the captain. Plain values, so the rules of the lowest free
// slot and of the captain's transfer hold whatever shows them.
#include <string>
#include <vector>

class TeamGroupEdit {
public:
    static constexpr int ENTRIES = 10;
    static constexpr int STARTER_FIRST = 0;
    static constexpr int STARTER_SLOTS = 6;
    static constexpr int ALTERNATE_FIRST = 6;
    static constexpr int ALTERNATE_SLOTS = 4;

    // The group of `slots` entries from `first`; `withCaptain` for the starters, whose picker
    // keeps the captain (the alternates' picker sends it back as it was). Entries the
    // server sent outside the pack, or a list of another length, are read as empty entries.
    TeamGroupEdit(std::vector<int> entries, int captain, int first, int slots, int maximum, bool withCaptain);

    // One more hero fits: fewer than the maximum placed, and never more than the group's slots
    // (a table may allow more heroes than the screen has places).
    bool canAdd() const;
    // The entry that took the hero, the lowest free one of the group; -1 when none was free.
    // The first hero of a group without captain becomes captain.
    int add(int packIndex);
    // The entry that held the hero, -1 when none did. Removing the captain passes the captain
    // to the lowest entry of the group still filled, or leaves none.
    int remove(int packIndex);
    // Empties the group (and the captain); the other entries stay.
    void clear();

    bool holds(int packIndex) const { return entryOf(packIndex) != -1; }
    // The entry of the group that holds the hero, -1 for none.
    int entryOf(int packIndex) const;
    int count() const { return m_count; }
    int maximum() const { return m_maximum; }
    int captain() const { return m_captain; }
    int first() const { return m_first; }
    int slots() const { return m_slots; }
    const std::vector<int>& entries() const { return m_entries; }
    // Whether all ten entries are empty, the other group's too.
    bool allEmpty() const;

private:
    void passCaptain();

    std::vector<int> m_entries;
    int m_captain;
    int m_first;
    int m_slots;
    int m_maximum;
    bool m_withCaptain;
    int m_count = 0;
};

// One hero offered by a picker, with its sort keys.
struct HeroOffer {
    int packIndex = 0;
    int grade = 0;
    int level = 0;
};

// Best grade first, then the higher level; equal heroes by pack slot, so a list is always shown
// in the same order.
void sortHeroOffers(std::vector<HeroOffer>& offers);

// The uitext key of the message shown when a picker's group is full, by the group's maximum:
// the next place still locked, or the group full when every place is open.
std::string starterFullKey(int maximum);
std::string alternateFullKey(int maximum);
