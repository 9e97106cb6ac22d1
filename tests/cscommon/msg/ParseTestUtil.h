#pragma once
// Table rows for parse behaviour: each row parses a body into a fresh wrapper and
// checks it; the same body cut by one byte must then fail and leave the wrapper
// exactly as the check saw it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace wiretest {

struct ParseCase {
    const char* name;
    std::function<void()> run;
};

template <class Message, class Fill>
std::string body(Fill fill)
{
    Message m;
    fill(m);
    return m.SerializeAsString();
}

template <class W>
ParseCase parses(const char* name, std::string bytes, std::function<void(const W&)> check)
{
    return {name, [bytes, check] {
                W w;
                ASSERT_TRUE(w.fromArray(bytes.data(), static_cast<int>(bytes.size())));
                check(w);
                if (bytes.empty()) return;
                EXPECT_FALSE(w.fromArray(bytes.data(), static_cast<int>(bytes.size()) - 1)) << "truncated";
                check(w);
            }};
}

inline void runAll(const ParseCase* begin, const ParseCase* end)
{
    for (const ParseCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        c->run();
    }
}

} // namespace wiretest
