#pragma once
// The runes offered on the compound screen: rows whose FORMULA1 is 2, by ascending id.
#include <vector>

#include "cscommon/table/RuneTable.h"

class RuneTableUtil {
public:
    static RuneTableUtil* instance();
    bool initialize();

    std::vector<RuneElement> getRuneList() const { return m_vecCompoundRunes; }

    void resetForTests() { m_vecCompoundRunes.clear(); }

private:
    RuneTableUtil() = default;

    std::vector<RuneElement> m_vecCompoundRunes;
};
