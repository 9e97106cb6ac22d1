#include "Classes/social/ChatLayout.h"

#include "platform/font/Utf8Decode.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <unordered_map>

namespace {
const char* const FULL_WIDTH_COLON = "\xEF\xBC\x9A";

// A "[" opens a group when the next bracket after it closes it; any other "[" is plain text.
// Each look ends at the next bracket, so the looks of a whole text read it about once.
bool opensGroup(const std::string& text, size_t i)
{
    const size_t next = text.find_first_of("[]", i + 1);
    return next != std::string::npos && text[next] == ']';
}

// The drawn width of the text, measured only until it passes `limit`.
float widthUpTo(const std::string& text, float limit, const ChatLayout::CharWidth& charWidth)
{
    float width = 0;
    for (size_t i = 0; i < text.size() && width <= limit;) {
        const size_t bytes = ChatLayout::charAt(text, i).bytes;
        width += charWidth(text.substr(i, bytes));
        i += bytes;
    }
    return width;
}

// Widths for finding where a long message's rows in sight start: every ASCII character and
// the first distinct others measured once. Past those, a character is taken as wide as the
// first one measured with its lead byte (one script block: ideographs, syllables and kana of a
// font share one width); at most one more is measured for each lead byte.
class AboveWidths {
public:
    explicit AboveWidths(const ChatLayout::LineBox& box) : m_box(box) {}

    float operator()(const std::string& ch)
    {
        const auto lead = static_cast<unsigned char>(ch[0]);
        if (lead < 0x80) {
            if (!m_known[lead]) {
                m_width[lead] = m_box.charWidth(ch);
                m_known[lead] = true;
            }
            return m_width[lead];
        }
        auto found = m_other.find(ch);
        if (found != m_other.end())
            return found->second;
        if (m_other.size() >= ChatLayout::MAX_MEASURED_ABOVE && m_known[lead])
            return m_width[lead];
        const float width = m_box.charWidth(ch);
        if (!m_known[lead]) {
            m_width[lead] = width;
            m_known[lead] = true;
        }
        if (m_other.size() < ChatLayout::MAX_MEASURED_ABOVE)
            m_other.emplace(ch, width);
        return width;
    }

private:
    const ChatLayout::LineBox& m_box;
    // By a character's first byte: the width of an ASCII one, or of the first other measured.
    float m_width[0x100] = {};
    bool m_known[0x100] = {};
    std::unordered_map<std::string, float> m_other;
};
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

size_t ChatLayout::fittingBytes(const std::string& text, float room, const CharWidth& charWidth)
{
    float width = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t bytes = charAt(text, i).bytes;
        width += charWidth(text.substr(i, bytes));
        if (width > room)
            break;
        i += bytes;
    }
    return i;
}

std::string ChatLayout::shownName(const std::string& name, float room, const CharWidth& charWidth)
{
    size_t end = 0;
    for (size_t n = 0; end < name.size() && n < MAX_SHOWN_NAME_CHARS; ++n)
        end += charAt(name, end).bytes;
    std::string shown = name.substr(0, end);
    if (charWidth)
        shown.resize(fittingBytes(shown, room, charWidth));
    return shown;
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
    // The pieces already on the line (a prefix and a name of any length) are measured only
    // until the line is full: past that, every character starts the next line anyway.
    float lineW = 0;
    for (const std::string& piece : current) {
        if (measured && lineW <= box.width)
            lineW += widthUpTo(piece, box.width - lineW, box.charWidth);
    }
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
        if (c == '[' && opensGroup(text, i)) {
            // The run before it is plain text, already kept within the line's units and width.
            append(text.substr(s, i - s), runW);
            u += r;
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

// The rows in sight start where the measured walk of the whole message starts its line
// `rowsInSight` from the end. That walk measures the ASCII characters and a few others; as
// every line starts afresh, the measured walk from there gives the rows the whole split shows.
// The text before it is broken by units alone.
std::vector<ChatLayout::Line> ChatLayout::splitLinesInSight(const std::string& text, int used, Line current,
                                                            const LineBox& box, size_t rowsInSight)
{
    if (box.width <= 0 || !box.charWidth)
        return splitLines(text, used, std::move(current), box.units);
    LineBox above = box;
    auto widths = std::make_shared<AboveWidths>(box);
    above.charWidth = [widths](const std::string& ch) { return (*widths)(ch); };
    const std::vector<Line> whole = splitLines(text, used, current, above);
    if (whole.size() <= rowsInSight)
        return splitLines(text, used, std::move(current), box);
    // The pieces hold the text whole and in order, after the first line's head pieces.
    const size_t headPieces = current.size();
    size_t offset = 0;
    for (size_t li = 0; li + rowsInSight < whole.size(); ++li) {
        for (size_t pi = li == 0 ? headPieces : 0; pi < whole[li].size(); ++pi)
            offset += whole[li][pi].size();
    }
    std::vector<Line> lines = splitLines(text.substr(0, offset), used, std::move(current), box.units);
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
// ends: a long text costs no more than a short one, and a long name no more than what the bar
// shows of it.
std::string ChatLayout::smallBarText(const std::string& name, const std::string& msg, const LineBox& box)
{
    const bool measured = box.width > 0 && box.charWidth;
    const float colonW = measured ? textWidth(FULL_WIDTH_COLON, box.charWidth) : 0;
    const std::string shown = shownName(name, std::max(box.width - colonW, 0.0f), measured ? box.charWidth : CharWidth{});
    const std::string head = shown + FULL_WIDTH_COLON;
    const int limit = box.units - SMALL_BAR_SLACK;
    int u = static_cast<int>(shown.size()) + 2;
    float w = measured ? textWidth(shown, box.charWidth) + colonW : 0;
    size_t cut = msg.size();
    for (size_t i = 0; i < msg.size();) {
        const Char ch = charAt(msg, i);
        const float cw = measured ? box.charWidth(msg.substr(i, ch.bytes)) : 0;
        if (measured && w + cw > box.width) {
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
