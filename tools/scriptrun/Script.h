#pragma once
// A scripted run's text: one command per line, words separated by blanks, "double quotes"
// around words with blanks (\" and \\ inside), '#' to the end of the line a comment. Every
// line is checked against the command table before anything runs, so a misspelt command or
// argument is named with its file and line up front.
#include <string>
#include <vector>

namespace scriptrun {

struct Word {
    std::string text;
    size_t column = 0;    // where the word starts on its line (0-based)
    bool quoted = false;
};

struct Step {
    std::string file;
    int line = 0;
    std::string source;        // the line as written, comment removed, trimmed
    std::string command;
    std::vector<Word> args;

    // The line's text from argument `index` on, as written (for protobuf text format).
    std::string restFrom(size_t index) const;
    std::string where() const { return file + ":" + std::to_string(line); }
};

// Splits one line into words; false with the reason for an unterminated quote or a bad escape.
bool splitWords(const std::string& line, std::vector<Word>& words, std::string& comment, std::string& error);

// Parses and checks a whole script. Every problem is appended to errors as "file:line: why";
// the steps are only usable when errors stays empty.
std::vector<Step> parseScript(const std::string& file, const std::string& text, std::vector<std::string>& errors);

// Reads and parses a script file; an unreadable file is one error.
std::vector<Step> loadScript(const std::string& path, std::vector<std::string>& errors);

} // namespace scriptrun
