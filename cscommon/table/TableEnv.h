#pragma once
// The outside services that table loading needs: reading a file whole, testing that a
// resource exists, the message box and the log. Table code is shared with the server and
// must not depend on the engine, so the client installs engine-backed hooks at start-up;
// the defaults read the file system (relative paths below `searchRoot`) and write
// messages and log lines to stderr. Tests replace the hooks to capture what is shown.
#include <functional>
#include <string>

struct TableEnv {
    // Reads the whole file; false when it cannot be opened.
    std::function<bool(const std::string& path, std::string& content)> readFile;
    std::function<bool(const std::string& path)> fileExists;
    // A non-blocking alert (text and title, UTF-8).
    std::function<void(const std::string& text, const std::string& title)> messageBox;
    std::function<void(const std::string& line)> log;
    // Directory that relative paths are resolved against by the default hooks.
    std::string searchRoot;
};

// The hooks in use; never empty.
TableEnv& tableEnv();
// Restores the defaults (tests call this between cases).
void resetTableEnv();

// Reads a whole file (NUL bytes included) in one go; false when it cannot be read.
bool readFileBytes(const std::string& path, std::string& content);

// Shows a table-loading message (title "message") and always writes it to the log as
// well, so the reason survives a start-up that stops before the alert is drawn.
void showTableMessage(const std::string& text);
void logTableLine(const std::string& line);
