#include "Classes/social/ChatLayout.h"

#include "platform/font/Utf8Decode.h"

#include <iterator>

namespace {
const char* const FULL_WIDTH_COLON = "\xEF\xBC\x9A";
} // namespace

// Decoded as the text rasterizer decodes it, so a malformed byte that counts as a character
// here is the one replacement character a label draws for it.
ChatLayout::Char ChatLayout::charAt(const std::string& text, size_t i)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
    if (*p < 0x80)
        return {1, 1};
    return {ve::platform::decodeUtf8Char(p, text.size() - i).bytes, 2};
}

std::vector<ChatLayout::Line> ChatLayout::splitLines(const std::string& text, int used, Line current, int lineUnits)
{
    LineBox box;
    box.units = lineUnits;
    return splitLines(text, used, std::move(current), box);
}

float ChatLayout::textWidth(const std::string& text, const CharWidth& charWidth)
{
    float width = 0;
    for (size_t i = 0; charWidth && i < text.size();) {
        const size_t bytes = charAt(text, i).bytes;
        width += charWidth(text.substr(i, bytes));
        i += bytes;
    }
    return width;
}

// The walk counts units as it always has; with a measured box it also keeps the drawn width of
// the line's pieces (lineW) and of the pending run (runW), and a character that would make the
// line wider than the box starts the next line instead. A bracket group that does not fit what
// is left of a line moves to the next whole, as with units, and one wider than a whole line is
// cut where it reaches the edge.
std::vector<ChatLayout::Line> ChatLayout::splitLines(const std::string& text, int used, Line current,
                                                     const LineBox& box)
{
    const bool measured = box.width > 0 && box.charWidth;
    auto widthOf = [&box, measured](const std::string& ch) { return measured ? box.charWidth(ch) : 0.0f; };
    std::vector<Line> lines;
    float lineW = 0;
    for (const std::string& piece : current)
        lineW += measured ? textWidth(piece, box.charWidth) : 0;
    auto append = [&current, &lineW](const std::string& piece, float width) {
        if (!piece.empty()) {
            current.push_back(piece);
            lineW += width;
        }
    };
    auto close = [&lines, &current, &lineW] {
        if (!current.empty())
            lines.push_back(current);
        current.clear();
        lineW = 0;
    };
    const int W = box.units;
    size_t i = 0, s = 0;
    int r = 0, u = used;
    float runW = 0;
    bool group = false;
    // The pending run text[s, i) ends the current line (a group too long for any line becomes a
    // line of its own); the next run starts at i on a fresh line.
    auto endLine = [&](bool alone) {
        if (alone)
            close();
        append(text.substr(s, i - s), runW);
        close();
        u = r = 0;
        runW = 0;
        s = i;
        group = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '[') {
            append(text.substr(s, i - s), runW);
            if (u + r < W) {
                u += r;
            } else {
                close();
                u = 0;
            }
            s = i;
            r = 1;
            runW = widthOf("[");
            group = true;
            ++i;
        } else if (c == ']' && group) {
            const float cw = widthOf("]");
            if (measured && runW > 0 && runW + cw > box.width) {
                endLine(true);   // wider than a whole line: cut before its end
                continue;
            }
            ++i;
            ++r;
            runW += cw;
            const bool fitsWidth = !measured || lineW + runW <= box.width;
            if (u + r < W && fitsWidth) {
                append(text.substr(s, i - s), runW);
                u += r;
            } else {
                close();
                append(text.substr(s, i - s), runW);
                u = r;
            }
            r = 0;
            runW = 0;
            s = i;
            group = false;
        } else {
            const Char ch = charAt(text, i);
            const float cw = widthOf(text.substr(i, ch.bytes));
            if (measured && group && runW > 0 && runW + cw > box.width) {
                endLine(true);
                continue;
            }
            if (measured && !group && lineW + runW > 0 && lineW + runW + cw > box.width) {
                endLine(false);   // this character would run past the edge: it starts the next line
                continue;
            }
            r += ch.units;
            runW += cw;
            i += ch.bytes;
            if (group ? r >= W : u + r >= W)
                endLine(group);
        }
    }
    append(text.substr(s), runW);
    close();
    return lines;
}

// A line measured never holds more units than a line broken by units alone, so the text from
// the start of the last `rowsInSight` lines by units breaks, measured, into at least as many
// lines: the rows in sight are all measured ones, and they read the message's end.
std::vector<ChatLayout::Line> ChatLayout::splitLinesInSight(const std::string& text, int used, Line current,
                                                            const LineBox& box, size_t rowsInSight)
{
    const bool measured = box.width > 0 && box.charWidth;
    LineBox units;
    units.units = box.units;
    const size_t headPieces = current.size();
    std::vector<Line> lines = splitLines(text, used, current, units);
    if (!measured || lines.size() <= rowsInSight)
        return measured ? splitLines(text, used, std::move(current), box) : lines;
    // The pieces hold the text whole and in order, after the first line's head pieces.
    const size_t unmeasured = lines.size() - rowsInSight;
    size_t offset = 0;
    for (size_t li = 0; li < unmeasured; ++li) {
        for (size_t pi = li == 0 ? headPieces : 0; pi < lines[li].size(); ++pi)
            offset += lines[li][pi].size();
    }
    lines.resize(unmeasured);
    std::vector<Line> tail = splitLines(text.substr(offset), 0, Line{}, box);
    lines.insert(lines.end(), std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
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
    LineBox box;
    box.units = lineUnits;
    return smallBarText(name, msg, box);
}

// A line ends where its units reach the bar's budget or, measured, before the character that
// would make it wider than the box. Only the first line is shown, so the walk ends where it
// ends: a long text costs no more than a short one.
std::string ChatLayout::smallBarText(const std::string& name, const std::string& msg, const LineBox& box)
{
    const bool measured = box.width > 0 && box.charWidth;
    const std::string head = name + FULL_WIDTH_COLON;
    const int limit = box.units - SMALL_BAR_SLACK;
    int u = static_cast<int>(name.size()) + 2;
    float w = measured ? textWidth(head, box.charWidth) : 0;
    size_t cut = msg.size();
    for (size_t i = 0; i < msg.size();) {
        const Char ch = charAt(msg, i);
        const float cw = measured ? box.charWidth(msg.substr(i, ch.bytes)) : 0;
        if (measured && i > 0 && w + cw > box.width) {
            cut = i;
            break;
        }
        u += ch.units;
        w += cw;
        i += ch.bytes;
        if (u >= limit) {
            cut = i;
            break;
        }
    }
    const std::string first = head + msg.substr(0, cut);
    if (cut == msg.size())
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
