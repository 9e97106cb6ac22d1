/*
 * Sends each finished log line to a replaceable sink, or to stderr when none is set, and mirrors
 * it as green text on an attached layer. The sink and its mutex are function statics, so logging
 * works before any layer exists. attach() records the calling thread, and writeLog calls addLine
 * only from that thread. showGameMessage copies alerts into the sink before showing the platform
 * dialog.
 */
#include "Classes/core/GameLogLayer.h"

#include "Classes/core/CreateNode.h"

#include "engine/label/VeLabelTTF.h"
#include "platform/base/MessageBox.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

GameLogLayer* GameLogLayer::s_pInstance = nullptr;

namespace {
GameLogLayer::Sink& sink()
{
    static GameLogLayer::Sink s_sink;
    return s_sink;
}

std::mutex& sinkMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

std::atomic<std::thread::id>& layerThread()
{
    static std::atomic<std::thread::id> s_id;
    return s_id;
}
} // namespace

GameLogLayer* GameLogLayer::create() { return createNode<GameLogLayer>(); }

bool GameLogLayer::init()
{
    if (!VeLayer::init())
        return false;
    m_pContainer = ve::VeNode::create();
    addChild(m_pContainer);
    return true;
}

GameLogLayer::~GameLogLayer()
{
    // Clears the static pointer only when this is the attached layer, so destroying another layer
    // leaves the attached one reachable.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void GameLogLayer::attach()
{
    layerThread() = std::this_thread::get_id();
    s_pInstance = this;
}

void GameLogLayer::setSink(Sink s)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink() = std::move(s);
}

void GameLogLayer::doLog(const char* file, const char* function, int line, log_level_t level,
                         const char* format, ...)
{
    // Text longer than the buffer is cut, and vsnprintf still ends it with a NUL.
    char buffer[TEXT_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    writeLog(file, function, line, level, buffer);
}

void GameLogLayer::writeLog(const char*, const char*, int, log_level_t, const std::string& text)
{
    {
        // The sink runs under the lock, so a setSink from another thread cannot replace it
        // mid-call.
        std::lock_guard<std::mutex> lock(sinkMutex());
        if (sink())
            sink()(text);
        else
            std::fprintf(stderr, "velm: %s\n", text.c_str());
    }
    if (std::this_thread::get_id() == layerThread().load() && s_pInstance)
        s_pInstance->addLine(text);
}

void GameLogLayer::addLine(const std::string& text)
{
    ve::VeLabelTTF* label = ve::VeLabelTTF::createWithDimensions(text.c_str(), "fonts/stxihei.ttf", 20,
                                                                 ve::VeSize(928, 24), ve::kVeTextAlignmentLeft);
    if (!label)
        return;
    label->setAnchorPoint(ve::VePoint(0, 0.5f));
    label->setColor(ve::VeColor3B{0, 255, 0});
    m_pContainer->addChild(label);
    // Each line sits 24 points above the last: the third line (size 2) goes at y = 16 + 48 = 64.
    label->setPosition(ve::VePoint(0, 16 + 24 * static_cast<float>(m_lines.size())));
    m_lines.push_back(label);
}

void showGameMessage(const std::string& text, const std::string& title)
{
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        if (sink())
            sink()("[" + title + "] " + text);
    }
    ve::platform::showMessageBox(text, title);
}

QxLog& QxLog::instance()
{
    static QxLog s_instance;
    return s_instance;
}
