#pragma once
// Kind of a composite id: its block of 100000 (500000 monster groups, 800000 portals).
class ItemIdType {
public:
    static unsigned idType(unsigned id) { return id - id % 100000u; }
};
