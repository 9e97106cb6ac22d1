#pragma once
// How chat messages become lines: text measured in width units (one unit for an ASCII byte,
// two for any other character), broken into lines of a fixed width with "[...]" groups kept
// whole, and the one-line text of the small bar. A group is a "[" whose next bracket closes it
// (a "[" left open, or followed by another "[" first, is a plain character); a group longer or
// wider than a whole line gets a line of its own, ended where any line ends, and the rest of it
// follows as plain text. Spaces where a line wraps are left out. Chat texts are other players'
// bytes, so every walk decodes UTF-8 strictly, as the text rasterizer does: a character is never
// split, an invalid, overlong or truncated byte counts as one two-unit character of its own, and
// nothing is read past the end.
//
// Units only estimate what a font draws (a wide letter or a wide font takes more than its
// units), so when the drawn width of each character is known a line also ends before the
// character that would run past the line's width in points: whatever the font, no line is
// wider than its box.
#include "cscommon/msg/RuneTradeTaskTalkWrapers.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class ChatLayout {
public:
    // Channels; the two public ones are also the message target sent.
    static constexpr int CHANNEL_WORLD = 1;
    static constexpr int CHANNEL_CORPS = 2;
    static constexpr int CHANNEL_PRIVATE = 4;
    // The target that is shown with the world channel as well.
    static constexpr int64_t TARGET_WORLD_TOO = 3;
    static constexpr size_t MAX_KEPT = 8;
    static constexpr int LINE_UNITS = 34;
    static constexpr int SMALL_BAR_SLACK = 6;
    // A received sender's name is shown by at most this many characters (a typed name has seven),
    // so a name as long as a frame costs what is shown of it.
    static constexpr size_t MAX_SHOWN_NAME_CHARS = 64;

    using Line = std::vector<std::string>;
    // The drawn width, in points, of one character (its bytes as charAt gives them).
    using CharWidth = std::function<float(const std::string& ch)>;
    // A line's limits: its units, and its width in points when `charWidth` is set.
    struct LineBox {
        int units = LINE_UNITS;
        float width = 0;
        CharWidth charWidth;
    };

    struct Char {
        size_t bytes;   // 1 to 4, never past the end of the text
        int units;      // 1 or 2
    };
    // The character starting at byte i (i < text.size()).
    static Char charAt(const std::string& text, size_t i);
    // True when the byte's high bit is set.
    static bool isMultiByteLead(unsigned char byte) { return byte >= 0x80; }

    // The text broken into lines of `lineUnits`, the first of which already holds `current`
    // using `used` units.
    static std::vector<Line> splitLines(const std::string& text, int used, Line current, int lineUnits = LINE_UNITS);
    // The same, each line also no wider than the box's width.
    static std::vector<Line> splitLines(const std::string& text, int used, Line current, const LineBox& box);

    // The last lines of a message's measured split, the only ones a player sees of a long
    // message (it is shown from its end), and how many lines the whole split has.
    struct Rows {
        size_t count = 0;
        // The last min(count, rows asked) lines of the split, in order; the message's first
        // line, when among them, starts with its head pieces.
        std::vector<Line> last;
        // The index of last.front() in the whole split.
        size_t firstIndex() const { return count - last.size(); }
    };
    // One walk over the message finds where its lines start (every character measured once, so
    // the rows are those of the whole split whatever the characters); pieces are made only for
    // the last `rows` lines, the lines above them are only counted.
    static Rows lastRows(const std::string& text, int used, const Line& current, const LineBox& box, size_t rows);
    // The drawn width of a text, character by character.
    static float textWidth(const std::string& text, const CharWidth& charWidth);
    // The bytes of the longest start of the text, in whole characters, drawn no wider than
    // `room`; only those characters and the next are measured.
    static size_t fittingBytes(const std::string& text, float room, const CharWidth& charWidth);
    // What can be shown of a sender's name: its characters that draw nothing (joiners, variation
    // selectors and the other default-ignorable code points) left out, at most
    // MAX_SHOWN_NAME_CHARS whole characters and, when measured, no wider than `room`. A name of
    // such characters alone shows as an empty name.
    static std::string shownName(const std::string& name, float room, const CharWidth& charWidth);
    // A received text as a label can draw it whole: a label's text ends at a NUL and breaks its
    // line at a line feed, so NULs are left out and a line feed is shown as a space (the chat
    // measures it so).
    static std::string shownText(const std::string& text);
    // Units the prefix and the sender's name (as shownName gives it) take on a message's first line.
    static int firstLineUsed(int channel, const std::string& prefix, const std::string& name);
    // The small bar's text for a message, the sender's name cut to what the bar can show.
    static std::string smallBarText(const std::string& name, const std::string& msg, int lineUnits = LINE_UNITS);
    // The same, its line also no wider than the box's width.
    static std::string smallBarText(const std::string& name, const std::string& msg, const LineBox& box);

    // Whether the channel shows a message sent to `toPlayer`; `ownId` is the player's id.
    static bool channelShows(int channel, int64_t toPlayer, int64_t ownId);
    // Whether the small bar may show it (world or to the player).
    static bool smallBarShows(int64_t toPlayer, int64_t ownId);
    // Keeps a received message, newest first, dropping the oldest beyond MAX_KEPT.
    static void keep(std::deque<SCTalkWraper>& kept, const SCTalkWraper& msg);
};
