#pragma once
// Highest corps level, and the corps-shop rows as offer lists at position ID.
#include <vector>

#include "cscommon/msg/CorpsRecordWrapers.h"

class CorpsTableUtil {
public:
    static CorpsTableUtil* instance();
    bool initialize();

    int getMaxCorpsLevel() const { return m_nMaxCorpsLevel; }
    const std::vector<std::vector<PBCorpsShopServantWraper>>& getShopOfferLists() const { return m_vecShopOffers; }

    void resetForTests();

private:
    CorpsTableUtil() = default;

    int m_nMaxCorpsLevel = 0;
    std::vector<std::vector<PBCorpsShopServantWraper>> m_vecShopOffers;
};
