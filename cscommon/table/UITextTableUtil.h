#pragma once
// Screen texts by key from uitext.csv, and the one formatter for texts that carry a
// number. Texts come from data files, so they are never handed to printf as they are:
// only a single %d or %i (with flags and a width) and %% are formatted; any other text
// is shown literally. Results are bounded by the 16,384-byte buffer.
//
// A text that counts something ("%d diamonds") may have a singular row beside it, under the
// key with SINGULAR_SUFFIX: a count of one takes that row, so a player reads "1 diamond". A
// table without the row (or with an empty one) shows the key's own text for every count.
#include <cstddef>
#include <memory>
#include <string>

class UITextTableUtil {
public:
    static constexpr size_t kTextBufferSize = 16384;
    static constexpr const char* SINGULAR_SUFFIX = "_one";

    static UITextTableUtil* instance();
    bool initialize() { return true; }

    // SCRIPT of the key; empty when the key is absent.
    std::string getText(std::string key) const;
    // The text for a count of `count`: the singular row for one, where the table has it.
    std::string getCountText(const std::string& key, int count) const;
    // The count's text (getCountText) formatted with it.
    std::string formatText(std::string key, int value);

    // The formatting rule on its own, for texts that do not come from a key.
    std::string formatScript(const std::string& script, int value);

private:
    UITextTableUtil();

    std::unique_ptr<char[]> m_pTextBuffer;
};
