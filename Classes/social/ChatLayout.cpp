#include "Classes/social/ChatLayout.h"

namespace {
bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The byte length a lead byte announces; 0 for a byte that cannot start a character.
size_t announcedLength(unsigned char b)
{
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    return 0;
}

const char* const FULL_WIDTH_COLON = "\xEF\xBC\x9A";
} // namespace

ChatLayout::Char ChatLayout::charAt(const std::string& text, size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80)
        return {1, 1};
    const size_t length = announcedLength(lead);
    if (length == 0 || i + length > text.size())
        return {1, 2};
    for (size_t k = 1; k < length; ++k) {
        if (!isContinuation(static_cast<unsigned char>(text[i + k])))
            return {1, 2};
    }
    return {length, 2};
}

std::vector<ChatLayout::Line> ChatLayout::splitLines(const std::string& text, int used, Line current, int lineUnits)
{
    std::vector<Line> lines;
    auto append = [&current](const std::string& piece) {
        if (!piece.empty())
            current.push_back(piece);
    };
    auto close = [&lines, &current] {
        if (!current.empty())
            lines.push_back(current);
        current.clear();
    };
    const int W = lineUnits;
    size_t i = 0, s = 0;
    int r = 0, u = used;
    bool group = false;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '[') {
            append(text.substr(s, i - s));
            if (u + r < W) {
                u += r;
            } else {
                close();
                u = 0;
            }
            s = i;
            r = 1;
            group = true;
            ++i;
        } else if (c == ']') {
            ++i;
            ++r;
            if (group) {
                if (u + r < W) {
                    append(text.substr(s, i - s));
                    u += r;
                } else {
                    close();
                    append(text.substr(s, i - s));
                    u = r;
                }
                r = 0;
                s = i;
                group = false;
            } else if (u + r >= W) {
                append(text.substr(s, i - s));
                close();
                u = r = 0;
                s = i;
            }
        } else {
            const Char ch = charAt(text, i);
            r += ch.units;
            i += ch.bytes;
            if (group) {
                if (r >= W) {
                    close();
                    append(text.substr(s, i - s));
                    close();
                    u = r = 0;
                    s = i;
                    group = false;
                }
            } else if (u + r >= W) {
                append(text.substr(s, i - s));
                close();
                u = r = 0;
                s = i;
            }
        }
    }
    append(text.substr(s));
    close();
    return lines;
}

int ChatLayout::firstLineUsed(int channel, const std::string& prefix, const std::string& name)
{
    const int nameUnits = static_cast<int>(name.size()) + 2;
    if (channel == CHANNEL_WORLD)
        return static_cast<int>(prefix.size()) + nameUnits;
    return 8 + nameUnits;
}

std::string ChatLayout::smallBarText(const std::string& name, const std::string& msg, int lineUnits)
{
    const int limit = lineUnits - SMALL_BAR_SLACK;
    std::vector<std::string> lines;
    int u = static_cast<int>(name.size()) + 2;
    size_t cut = 0;
    for (size_t i = 0; i < msg.size();) {
        const Char ch = charAt(msg, i);
        u += ch.units;
        i += ch.bytes;
        if (u >= limit) {
            lines.push_back(msg.substr(cut, i - cut));
            cut = i;
            u = 0;
        }
    }
    if (cut < msg.size() || lines.empty())
        lines.push_back(msg.substr(cut));
    const std::string first = name + FULL_WIDTH_COLON + lines.front();
    if (lines.size() == 1)
        return first;
    // Four bytes shorter, backed up to the start of the character the cut would split.
    const size_t wanted = first.size() >= 4 ? first.size() - 4 : 0;
    size_t end = 0;
    for (size_t i = 0; i < first.size();) {
        const size_t next = i + charAt(first, i).bytes;
        if (next > wanted)
            break;
        end = i = next;
    }
    return first.substr(0, end);
}

bool ChatLayout::channelShows(int channel, int64_t toPlayer, int64_t ownId)
{
    switch (channel) {
    case CHANNEL_WORLD: return toPlayer == CHANNEL_WORLD || toPlayer == TARGET_WORLD_TOO;
    case CHANNEL_CORPS: return toPlayer == CHANNEL_CORPS;
    case CHANNEL_PRIVATE:
        return toPlayer == ownId && toPlayer != CHANNEL_WORLD && toPlayer != CHANNEL_CORPS &&
               toPlayer != TARGET_WORLD_TOO;
    default: return false;
    }
}

bool ChatLayout::smallBarShows(int64_t toPlayer, int64_t ownId) { return toPlayer == CHANNEL_WORLD || toPlayer == ownId; }

void ChatLayout::keep(std::deque<SCTalkWraper>& kept, const SCTalkWraper& msg)
{
    kept.push_front(msg);
    while (kept.size() > MAX_KEPT)
        kept.pop_back();
}
