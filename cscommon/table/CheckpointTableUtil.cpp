/*
 * Copies one checkpoint row's per-star fields into lists, chosen by star 1, 2 or 3:
 * getMonsterGroup gives ten formation cells and getMonsterGroupGesture gives four SIGN values. Any
 * other star hits VE_ASSERT and yields an empty vector. The singleton holds no state, so the calls
 * need no order.
 */
#include "cscommon/table/CheckpointTableUtil.h"

#include "platform/base/VeAssert.h"

CheckpointTableUtil* CheckpointTableUtil::instance() {
    static CheckpointTableUtil sInstance;
    return &sInstance;
}

std::vector<int> CheckpointTableUtil::getMonsterGroup(const CheckpointElement& c, int star) const {
    switch (star) {
        case 1:
            return {c.FORMATION11, c.FORMATION12, c.FORMATION13, c.FORMATION14, c.FORMATION15,
                    c.FORMATION16, c.FORMATION17, c.FORMATION18, c.FORMATION19, c.FORMATION10};
        case 2:
            // For star 2 the list is FORMATION21..FORMATION29, then FORMATION20 at index 9; the
            // values are copied, so later changes to the row leave the list as it was.
            return {c.FORMATION21, c.FORMATION22, c.FORMATION23, c.FORMATION24, c.FORMATION25,
                    c.FORMATION26, c.FORMATION27, c.FORMATION28, c.FORMATION29, c.FORMATION20};
        case 3:
            return {c.FORMATION31, c.FORMATION32, c.FORMATION33, c.FORMATION34, c.FORMATION35,
                    c.FORMATION36, c.FORMATION37, c.FORMATION38, c.FORMATION39, c.FORMATION30};
        default:
            VE_ASSERT(false, "false");
            return {};
    }
}

std::vector<int> CheckpointTableUtil::getMonsterGroupGesture(const CheckpointElement& c, int star) const {
    switch (star) {
        case 1: return {c.SIGN11, c.SIGN12, c.SIGN13, c.SIGN14};
        case 2: return {c.SIGN21, c.SIGN22, c.SIGN23, c.SIGN24};
        case 3: return {c.SIGN31, c.SIGN32, c.SIGN33, c.SIGN34};
        default:
            VE_ASSERT(false, "false");
            return {};
    }
}
