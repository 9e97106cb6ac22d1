#include "cscommon/table/TableEnv.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string resolve(const std::string& path) {
    const std::string& root = tableEnv().searchRoot;
    if (root.empty() || path.empty() || path[0] == '/') return path;
    return root + "/" + path;
}

TableEnv makeDefaultEnv() {
    TableEnv env;
    env.readFile = [](const std::string& path, std::string& content) {
        std::ifstream in(resolve(path), std::ios::binary);
        if (!in) return false;
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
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

TableEnv& tableEnv() {
    static TableEnv env = makeDefaultEnv();
    return env;
}

void resetTableEnv() { tableEnv() = makeDefaultEnv(); }

void showTableMessage(const std::string& text) {
    logTableLine("table: " + text);
    tableEnv().messageBox(text, "message");
}

void logTableLine(const std::string& line) { tableEnv().log(line); }
