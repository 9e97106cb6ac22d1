// The cached cast must give exactly what dynamic_cast gives, including for an object that holds
// the same base twice, where the answer depends on which of the two the pointer designates.
#include "platform/base/CachedCast.h"

#include <gtest/gtest.h>

namespace {

struct Base {
    virtual ~Base() = default;
    int base = 0;
};
struct Left : Base {
    int left = 1;
};
struct Right : Base {
    int right = 2;
};
struct Other {
    virtual ~Other() = default;
    int other = 3;
};
// Two Base subobjects: one under Left, one under Right.
struct Both : Left, Right, Other {
    int both = 4;
};

template <class To, class From>
void expectSameAsDynamicCast(From* object)
{
    // Twice: the first fills the table, the second reads it.
    for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(ve::platform::cachedCast<To>(object), dynamic_cast<To*>(object));
}

TEST(CachedCast, GivesWhatDynamicCastGivesForEverySubobject)
{
    Left left;
    Right right;
    Both both;
    Base* plain = &left;
    expectSameAsDynamicCast<Left>(plain);
    expectSameAsDynamicCast<Right>(plain);
    expectSameAsDynamicCast<Other>(plain);
    Base* fromRight = &right;
    expectSameAsDynamicCast<Left>(fromRight);
    expectSameAsDynamicCast<Right>(fromRight);

    Base* viaLeft = static_cast<Left*>(&both);
    Base* viaRight = static_cast<Right*>(&both);
    ASSERT_NE(static_cast<void*>(viaLeft), static_cast<void*>(viaRight));
    for (Base* b : {viaLeft, viaRight}) {
        expectSameAsDynamicCast<Left>(b);
        expectSameAsDynamicCast<Right>(b);
        expectSameAsDynamicCast<Other>(b);
        expectSameAsDynamicCast<Both>(b);
    }
    EXPECT_EQ(ve::platform::cachedCast<Right>(viaRight), static_cast<Right*>(&both));
    EXPECT_EQ(ve::platform::cachedCast<Left>(viaLeft), static_cast<Left*>(&both));

    Base* none = nullptr;
    EXPECT_EQ(ve::platform::cachedCast<Left>(none), nullptr);
}

} // namespace
