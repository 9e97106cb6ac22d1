#include "Classes/social/ChatLayout.h"

#include "platform/base/FlatMap.h"
#include "platform/font/Utf8Decode.h"

#include <algorithm>
#include <utility>

namespace {
const char* const FULL_WIDTH_COLON = "\xEF\xBC\x9A";

// A "[" opens a group when the next bracket after it closes it; any other "[" is plain text.
// Each look ends at the next bracket, so the looks of a whole text read it about once.
size_t groupEnd(const std::string& text, size_t i)
{
    const size_t next = text.find_first_of("[]", i + 1);
    return next != std::string::npos && text[next] == ']' ? next + 1 : std::string::npos;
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

// Code points that draw nothing and that a name is shown without (Unicode's default-ignorable
// code points: joiners, variation selectors, directional marks, fillers, tags).
bool isIgnorable(char32_t cp)
{
    static constexpr char32_t ranges[][2] = {
        {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
        {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto& range : ranges) {
        if (cp < range[0])
            return false;
        if (cp <= range[1])
            return true;
    }
    return false;
}

// The widths of one walk's characters, each asked of the box once: a message repeats few
// distinct characters, and asking the font costs far more than looking one up.
class Widths {
public:
    // A text of `bytes` holds at most bytes / 2 characters that are not ASCII.
    Widths(const ChatLayout::LineBox& box, size_t bytes) : m_box(box), m_measured(box.width > 0 && box.charWidth)
    {
        if (m_measured)
            m_other.reserve(bytes / 2);
    }

    bool measured() const { return m_measured; }

    float of(const std::string& text, size_t i, size_t bytes)
    {
        if (!m_measured)
            return 0;
        const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
        if (*p < 0x80) {
            if (!m_asciiKnown[*p]) {
                m_ascii[*p] = m_box.charWidth(std::string(1, static_cast<char>(*p)));
                m_asciiKnown[*p] = true;
            }
            return m_ascii[*p];
        }
        // At most four bytes, the first with its high bit set: the key tells the length too.
        uint32_t key = 0;
        for (size_t k = 0; k < bytes; ++k)
            key = key << 8 | p[k];
        if (const float* found = m_other.find(key))
            return *found;
        const float width = m_box.charWidth(text.substr(i, bytes));
        m_other.tryEmplace(key, width);
        return width;
    }

private:
    const ChatLayout::LineBox& m_box;
    const bool m_measured;
    float m_ascii[0x80] = {};
    bool m_asciiKnown[0x80] = {};
    ve::platform::FlatMap<uint32_t, float> m_other;
};

// Where a line wraps, the spaces it wraps at are left out: the break stands for them, so a row
// never starts with blank room after a wrap (and a message of spaces alone is one row).
size_t pastSpaces(const std::string& text, size_t i)
{
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

// The line-breaking rules in one walk over the text. The sink is told each piece put on the
// current line (`piece(begin, end)`, never empty) and each line's end (`close(next)`, `next`
// being where the following line starts); a line that holds nothing is never closed.
//
// The walk counts units and, with a measured box, the drawn width of the line's pieces (lineW)
// and of the pending run (runW): a character that would make the line wider than the box starts
// the next line instead. A group that does not fit what is left of a line moves to the next
// whole; one that does not fit a line of its own gets a line of its own, broken where that line
// breaks, and the rest of it follows as plain text.
template <class Sink>
void walkLines(const std::string& text, int used, const ChatLayout::Line& current, const ChatLayout::LineBox& box,
               Widths& widths, Sink& sink)
{
    const bool measured = widths.measured();
    // The pieces already on the line (a prefix and a name of any length) are measured only
    // until the line is full: past that, every character starts the next line anyway.
    float lineW = 0;
    for (const std::string& piece : current) {
        if (measured && lineW <= box.width)
            lineW += widthUpTo(piece, box.width - lineW, box.charWidth);
    }
    bool open = !current.empty();
    auto append = [&](size_t begin, size_t end, float width) {
        if (begin < end) {
            sink.piece(begin, end);
            open = true;
            lineW += width;
        }
    };
    auto close = [&](size_t next) {
        if (open)
            sink.close(next);
        open = false;
        lineW = 0;
    };
    const int W = box.units;
    const size_t n = text.size();
    size_t i = 0, s = 0;   // the pending run is text[s, i)
    int r = 0, u = used;   // its units, and those of the line's pieces
    float runW = 0;
    // Ends the line with the pending run; the next line starts at `at`, past the spaces there.
    auto wrap = [&](size_t at) {
        append(s, at, runW);
        close(at);
        u = r = 0;
        runW = 0;
        s = i = pastSpaces(text, at);
    };
    while (i < n) {
        if (text[i] == '[') {
            const size_t end = groupEnd(text, i);
            // The group's units and width, until it is known not to fit a line of its own:
            // then `cut` is where that line ends (after the character that reaches the units,
            // before the one that would pass the width).
            int g = 0;
            float gw = 0;
            size_t cut = std::string::npos;
            for (size_t j = i; end != std::string::npos && j < end;) {
                const ChatLayout::Char ch = ChatLayout::charAt(text, j);
                const float cw = widths.of(text, j, ch.bytes);
                if (measured && gw > 0 && gw + cw > box.width) {
                    cut = j;
                    break;
                }
                g += ch.units;
                gw += cw;
                j += ch.bytes;
                if (j < end && g >= W) {
                    cut = j;
                    break;
                }
            }
            if (end != std::string::npos) {
                append(s, i, runW);
                u += r;
                r = 0;
                runW = 0;
                if (cut != std::string::npos) {
                    close(i);
                    s = i;
                    runW = gw;
                    wrap(cut);
                } else if (u + g < W && (!measured || lineW + gw <= box.width)) {
                    append(i, end, gw);
                    u += g;
                    s = i = end;
                } else {
                    close(i);
                    append(i, end, gw);
                    u = g;
                    s = i = end;
                }
                continue;
            }
        }
        const ChatLayout::Char ch = ChatLayout::charAt(text, i);
        const float cw = widths.of(text, i, ch.bytes);
        if (measured && lineW + runW > 0 && lineW + runW + cw > box.width) {
            // This character would run past the edge: it starts the next line.
            wrap(i);
            continue;
        }
        r += ch.units;
        runW += cw;
        i += ch.bytes;
        if (u + r >= W)
            wrap(i);
    }
    append(s, n, runW);
    close(n);
}

// Keeps every line as pieces.
struct AllLines {
    const std::string& text;
    ChatLayout::Line current;
    std::vector<ChatLayout::Line> lines;

    void piece(size_t begin, size_t end) { current.emplace_back(text, begin, end - begin); }
    void close(size_t)
    {
        lines.push_back(std::move(current));
        current.clear();
    }
};

// Counts the lines and keeps where the pieces of the last `keep` lines lie, in a ring.
struct LastLines {
    explicit LastLines(size_t keep) : ring(keep + 1) {}

    std::vector<std::vector<std::pair<size_t, size_t>>> ring;   // slot count % size: the open line
    size_t count = 0;

    void piece(size_t begin, size_t end) { ring[count % ring.size()].emplace_back(begin, end); }
    void close(size_t)
    {
        ++count;
        ring[count % ring.size()].clear();
    }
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
    std::string shown;
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    for (size_t i = 0, n = 0; i < name.size() && n < MAX_SHOWN_NAME_CHARS;) {
        const size_t len = charAt(name, i).bytes;
        if (bytes[i] < 0x80 || !isIgnorable(ve::platform::decodeUtf8Char(bytes + i, len).cp)) {
            shown.append(name, i, len);
            ++n;
        }
        i += len;
    }
    if (charWidth)
        shown.resize(fittingBytes(shown, room, charWidth));
    return shown;
}

std::string ChatLayout::shownText(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        if (c != '\0')
            shown += c == '\n' ? ' ' : c;
    }
    return shown;
}

std::vector<ChatLayout::Line> ChatLayout::splitLines(const std::string& text, int used, Line current,
                                                     const LineBox& box)
{
    Widths widths(box, text.size());
    AllLines sink{text, current, {}};
    walkLines(text, used, current, box, widths, sink);
    return std::move(sink.lines);
}

ChatLayout::Rows ChatLayout::lastRows(const std::string& text, int used, const Line& current, const LineBox& box,
                                      size_t rows)
{
    Widths widths(box, text.size());
    LastLines sink(rows);
    walkLines(text, used, current, box, widths, sink);
    Rows out;
    out.count = sink.count;
    const size_t shown = std::min(rows, sink.count);
    out.last.reserve(shown);
    for (size_t li = sink.count - shown; li < sink.count; ++li) {
        Line line;
        if (li == 0)
            line = current;
        for (const auto& [begin, end] : sink.ring[li % sink.ring.size()])
            line.emplace_back(text, begin, end - begin);
        out.last.push_back(std::move(line));
    }
    return out;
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
