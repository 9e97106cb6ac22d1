#pragma once
// Corps contribution limits from money.csv.
class PriceTableUtil {
public:
    static PriceTableUtil* instance();
    bool initialize() { return true; }

    // LIMIT of price row 8 (kind 1, coins), 9 (kind 2, diamonds) or 10 (kind 3); 0 otherwise
    // and for a missing row.
    int getCorpsContributeLimit(int kind) const;

private:
    PriceTableUtil() = default;
};
