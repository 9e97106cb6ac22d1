/*
 * Holds the process-wide hook set, built on first use with file-system and stderr defaults, and
 * routes table reads and messages through it. The default read and exists hooks look up searchRoot
 * on every call, so a root set after start-up still applies. showTableMessage writes the log line
 * before it shows the box.
 */
#include "cscommon/table/TableEnv.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

std::string resolve(const std::string& path) {
    const std::string& root = tableEnv().searchRoot;
    // Absolute paths, empty paths and an empty root pass through unchanged; "a.csv" under root
    // "data" becomes "data/a.csv".
    if (root.empty() || path.empty() || path[0] == '/') return path;
    return root + "/" + path;
}

TableEnv makeDefaultEnv() {
    TableEnv env;
    env.readFile = [](const std::string& path, std::string& content) {
        return readFileBytes(resolve(path), content);
    };
    env.fileExists = [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::is_regular_file(resolve(path), ec);
    };
    env.messageBox = [](const std::string& text, const std::string& title) {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    };
    env.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    return env;
}

}  // namespace

bool readFileBytes(const std::string& path, std::string& content) {
    // The unique_ptr closes the file on every return path.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    content.clear();
    // One read of the size the file has, then whatever may have been appended meanwhile.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        // When ftell fails or the file is empty, content stays empty and the chunk loop below
        // reads the whole file.
        if (size > 0) content.resize(static_cast<size_t>(size));
        std::rewind(file.get());
    }
    size_t got = std::fread(content.data(), 1, content.size(), file.get());
    content.resize(got);
    char chunk[4096];
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) content.append(chunk, got);
    // A read error returns false, but the bytes read so far stay in content.
    return std::ferror(file.get()) == 0;
}

TableEnv& tableEnv() {
    static TableEnv env = makeDefaultEnv();
    return env;
}

// Replaces every hook and also clears searchRoot back to empty.
void resetTableEnv() { tableEnv() = makeDefaultEnv(); }

void showTableMessage(const std::string& text) {
    logTableLine("table: " + text);
    tableEnv().messageBox(text, "message");
}

void logTableLine(const std::string& line) { tableEnv().log(line); }
