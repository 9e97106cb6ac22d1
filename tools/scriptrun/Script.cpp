/*
 * Turns script text into checked steps. loadScript reads a whole file and hands its text to
 * parseScript, which splits each line with splitWords, skips blank and comment-only lines, looks
 * the first word up in the command table and runs that command's own check on the step. Errors are
 * collected per line instead of stopping at the first, so one parse names every bad line, and a
 * line that fails is left out of the steps. Step::restFrom later recovers an argument's raw text
 * from the stored source through the column each word recorded.
 */
#include "tools/scriptrun/Script.h"

#include "tools/scriptrun/Commands.h"

#include <fstream>
#include <sstream>

namespace scriptrun {

std::string Step::restFrom(size_t index) const
{
    if (index >= args.size())
        return std::string();
    // Cutting the source at the word's column keeps quotes and escapes exactly as written. For
    // "set a b c", the args are a (column 4), b (6) and c (8), so restFrom(1) gives "b c".
    return source.substr(args[index].column);
}

bool splitWords(const std::string& line, std::vector<Word>& words, std::string& comment, std::string& error)
{
    words.clear();
    comment.clear();
    size_t i = 0;
    const size_t n = line.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < n) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        // A '#' starts a comment only where a word could begin; inside a word such as a#b it is
        // plain text, and inside quotes it is kept too.
        if (line[i] == '#') {
            comment = line.substr(i);
            return true;
        }
        Word word;
        word.column = i;
        // A word may mix plain and quoted parts (name="two words"); quotes group, escapes work
        // inside them only.
        while (i < n && !blank(line[i])) {
            if (line[i] != '"') {
                word.text += line[i++];
                continue;
            }
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    word.text += c;
                    continue;
                }
                // A backslash as the line's last character ends the quoted part with closed still
                // false, so it is reported as an unclosed quote.
                if (i >= n) {
                    break;
                }
                const char e = line[i++];
                if (e == 'n')
                    word.text += '\n';
                else if (e == '"' || e == '\\')
                    word.text += e;
                else {
                    // The position given is that of the letter after the backslash, counted from
                    // 0.
                    error = "column " + std::to_string(i - 1) + ": unknown escape \\" + std::string(1, e) +
                            " (use \\\", \\\\ or \\n)";
                    return false;
                }
            }
            if (!closed) {
                // The position given is the start of the whole word, counted from 1.
                error = "column " + std::to_string(word.column + 1) + ": the quote is not closed";
                return false;
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

std::vector<Step> parseScript(const std::string& file, const std::string& text, std::vector<std::string>& errors)
{
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<Word> words;
        std::string comment;
        std::string error;
        const std::string where = file + ":" + std::to_string(number) + ": ";
        if (!splitWords(line, words, comment, error)) {
            errors.push_back(where + error);
            continue;
        }
        if (words.empty())
            continue;
        Step step;
        step.file = file;
        step.line = number;
        // comment holds everything from '#' to the end, so subtracting its length leaves the text
        // before it. Only trailing blanks are trimmed; leading blanks stay, so the args' columns
        // still index into source.
        step.source = line.substr(0, line.size() - comment.size());
        while (!step.source.empty() && (step.source.back() == ' ' || step.source.back() == '\t' ||
                                        step.source.back() == '\r'))
            step.source.pop_back();
        step.command = words.front().text;
        step.args.assign(words.begin() + 1, words.end());
        const CommandSpec* spec = findCommand(step.command);
        if (!spec) {
            errors.push_back(where + "unknown command \"" + step.command + "\" (" + commandNames() + ")");
            continue;
        }
        if (!spec->check(step, error)) {
            errors.push_back(where + error + "\n    usage: " + spec->usage);
            continue;
        }
        steps.push_back(std::move(step));
    }
    // An empty script counts as an error only when no line already failed, so that error does not
    // hide the real ones.
    if (steps.empty() && errors.empty())
        errors.push_back(file + ": the script has no commands");
    return steps;
}

std::vector<Step> loadScript(const std::string& path, std::vector<std::string>& errors)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot read the script");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        errors.push_back(path + ": cannot read the script");
        return {};
    }
    return parseScript(path, text.str(), errors);
}

} // namespace scriptrun
