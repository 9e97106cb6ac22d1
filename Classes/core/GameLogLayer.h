#pragma once
// The game log. Every call carries its source file, function, line and level; the finished
// line goes to the log sink (the program points it at its log file) and, when an on-screen
// log layer is attached, becomes a line of green text there. Any thread may log (the update
// worker does); only lines from the thread that attached the layer reach the screen. Never
// log passwords, login ids or store receipts.
#include "Classes/core/KeptFiles.h"
#include "engine/layers/VeLayer.h"

#include <functional>
#include <string>
#include <vector>

using log_level_t = int;

#define GAME_LOG(...) GameLogLayer::doLog(__FILE__, __func__, __LINE__, 700, __VA_ARGS__)

class GameLogLayer : public ve::VeLayer {
public:
    static constexpr size_t TEXT_BUFFER_SIZE = 16384;
    // The program's log file in the writable directory.
    static constexpr const char* LOG_FILE_NAME = KeptFiles::LOG;
    using Sink = std::function<void(const std::string& line)>;

    static GameLogLayer* create();
    bool init() override;
    ~GameLogLayer() override;

    // Formats with printf rules into the 16 KiB buffer (longer results are cut) and writes it.
    static void doLog(const char* file, const char* function, int line, log_level_t level,
                      const char* format, ...) __attribute__((format(printf, 5, 6)));
    static void writeLog(const char* file, const char* function, int line, log_level_t level,
                         const std::string& text);

    // The attached layer, or null (the usual case).
    static GameLogLayer* attached() { return s_pInstance; }
    void attach();

    // Adds one line above the ones already shown, 24 points apart.
    void addLine(const std::string& text);
    const std::vector<ve::VeNode*>& lines() const { return m_lines; }

    // Where finished lines go besides the layer; an empty sink restores stderr.
    static void setSink(Sink sink);

private:
    static GameLogLayer* s_pInstance;

    ve::VeNode* m_pContainer = nullptr;
    std::vector<ve::VeNode*> m_lines;
};

// An alert for the player (a dialog in a window, a stderr line headless), also kept in the log.
void showGameMessage(const std::string& text, const std::string& title);

// Log settings the game scene resets when it ends.
class QxLog {
public:
    static QxLog& instance();
    void setValue(int value) { m_nValue = value; }
    int getValue() const { return m_nValue; }

private:
    int m_nValue = 0;
};
