#pragma once
// What the chat's rows must hold of a message: its bytes in order, each once, but for the
// spaces where a row wraps, which the rows leave out. For the chat tests.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace chattest {

// The rows (each row's text whole) hold `text` in order, every byte once, but for spaces at
// the start of every row after the first and at the text's end; no row after the first starts
// with a space.
inline ::testing::AssertionResult holdsText(const std::vector<std::string>& rows, const std::string& text)
{
    std::size_t at = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string& row = rows[k];
        if (k > 0) {
            if (!row.empty() && row[0] == ' ')
                return ::testing::AssertionFailure() << "row " << k << " starts with a space: \"" << row << '"';
            while (at < text.size() && text[at] == ' ')
                ++at;
        }
        if (text.compare(at, row.size(), row) != 0)
            return ::testing::AssertionFailure() << "row " << k << " \"" << row << "\" is not the text from byte " << at;
        at += row.size();
    }
    while (!rows.empty() && at < text.size() && text[at] == ' ')
        ++at;
    if (at != text.size())
        return ::testing::AssertionFailure() << "the rows end at byte " << at << " of " << text.size();
    return ::testing::AssertionSuccess();
}

} // namespace chattest
