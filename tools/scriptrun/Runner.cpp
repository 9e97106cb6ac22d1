#include "tools/scriptrun/Runner.h"

#include "Classes/core/DownloadMgr.h"
#include "Classes/core/WaitRequestLayer.h"

#include "tools/scriptrun/Commands.h"
#include "tools/scriptrun/ContactSheet.h"
#include "tools/scriptrun/Stage.h"

#include "cscommon/table/UITextTableUtil.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeNode.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/core/VeScheduler.h"
#include "engine/core/VeSet.h"
#include "engine/input/VeDoubleClickGuard.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/input/VeKeypadDispatcher.h"
#include "engine/input/VeTouchDispatcher.h"
#include "platform/gl/FrameCapture.h"
#include "platform/gl/WindowSurface.h"
#include "platform/image/Image.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <thread>

namespace scriptrun {

namespace {
constexpr int kThumbnailFactor = 4;
constexpr int kSheetColumns = 4;

bool parseNumber(const std::string& text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value);
}

} // namespace

bool parseTarget(const Step& step, size_t& i, Target& target, std::string& error)
{
    if (i >= step.args.size()) {
        error = "a target is missing (a widget name, @X,Y, text \"...\" or uitext KEY)";
        return false;
    }
    const Word& word = step.args[i];
    if (!word.quoted && (word.text == "text" || word.text == "uitext")) {
        if (i + 1 >= step.args.size()) {
            error = word.text + " needs " + (word.text == "text" ? "a text" : "a uitext key");
            return false;
        }
        target.kind = word.text == "text" ? Target::Text : Target::UiText;
        target.name = step.args[i + 1].text;
        i += 2;
        return true;
    }
    if (!word.quoted && !word.text.empty() && word.text[0] == '@') {
        const size_t comma = word.text.find(',');
        float x = 0, y = 0;
        if (comma == std::string::npos || !parseNumber(word.text.substr(1, comma - 1), x) ||
            !parseNumber(word.text.substr(comma + 1), y)) {
            error = "\"" + word.text + "\" is not a design-space point (@X,Y, e.g. @512,307)";
            return false;
        }
        target.kind = Target::Point;
        target.point = ve::VePoint(x, y);
        ++i;
        return true;
    }
    target.kind = Target::Widget;
    target.name = word.text;
    ++i;
    return true;
}

Runner::Runner(Session& session, std::string outDir) : m_session(session), m_outDir(std::move(outDir)) {}

size_t Runner::firstGameStep(const std::vector<Step>& steps)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        const CommandSpec* spec = findCommand(steps[i].command);
        if (spec && spec->needsGame)
            return i;
    }
    return steps.size();
}

bool Runner::play(const std::vector<Step>& steps, size_t begin, size_t end)
{
    for (size_t i = begin; i < end && !m_failed; ++i) {
        m_step = &steps[i];
        m_presses.clear();
        const CommandSpec* spec = findCommand(m_step->command);
        if (!spec->run(*this, *m_step) && !m_failed)
            fail("the step to succeed", "it did not");
        if (!m_failed && m_stepCheck && m_gameRunning && !m_stepCheck->afterStep(*this, *m_step) && !m_failed)
            fail("the run's checks to pass", "they did not");
        if (!m_failed && m_session.closeRequested())
            fail("the script to end before the window", "the window was closed");
        if (m_restart) {
            m_resumeAt = i + 1;
            break;
        }
    }
    if (m_failed)
        reportFailure();
    return !m_failed;
}

void Runner::frame(bool draw)
{
    ++m_frames;
    m_session.countFrame();
    // Every exchange between the game and the stand-in comes to rest before the frame reads:
    // each connect taken or refused, what the game sent read and answered, the answers and
    // what a script pushed at the game, each close seen by the other side. A script meets
    // them in the same frames however busy the machine, so a run plays the same each time.
    // Where nothing changed since the last frame this is one look at the kernel.
    {
        // The wait for the stand-in is the runner's, not the game's: an idle step leaves it out.
        const double before = m_countingIdle ? threadCpuSeconds() : 0;
        if (!m_session.server().settle(kStandinSeconds * 1000) && !m_standinLate) {
            m_standinLate = true;
            std::fprintf(stderr, "velm_script: the stand-in's exchanges with the game did not come to rest within %d s (%s); the frames go on\n",
                         kStandinSeconds, m_session.server().unsettledReason().c_str());
        }
        if (m_countingIdle)
            m_idleSettleSeconds += threadCpuSeconds() - before;
    }
    settleUpdateWorker();
    ve::VeDirector* director = ve::VeDirector::sharedDirector();
    if (ve::platform::WindowSurface* window = m_session.window()) {
        window->pollEvents();
        // Minimised, the game stands still as in the background, and the replay waits with it.
        const auto* displayLink = dynamic_cast<const ve::VeDisplayLinkDirector*>(director);
        while (displayLink && displayLink->isAnimationStopped() && !m_session.closeRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            window->pollEvents();
        }
    }
    if (draw) {
        m_session.advanceFrameClock();
        const unsigned drawnBefore = director->getDrawnFrames();
        director->mainLoop();
        ++m_loopFrames;
        if (director->getDrawnFrames() != drawnBefore)
            ++m_drawnFrames;
        else
            checkSkippedFrame();
    } else {
        // What a drawn frame does besides drawing: the scheduler's tick and the pool's drain.
        if (!director->isPaused())
            director->getScheduler()->update(kFrame);
        ve::VePoolManager::sharedPoolManager()->pop();
    }
    if (!draw)
        return;
    if (m_session.isWindowed() || m_realTime) {
        // Real-time pace: one drawn frame per 1/60 s, without bursts after a late one.
        const int64_t step = 1000000 / Session::kFramesPerSecond;
        const int64_t now = m_realClock.now().totalMicroseconds();
        m_realNext = m_realNext == 0 || now > m_realNext + step ? now + step : m_realNext + step;
        m_realClock.sleepUntil(ve::platform::TimeValue::fromMicroseconds(m_realNext));
    } else {
        // The stand-ins answer on their own threads in real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Runner::idle(double seconds)
{
    const int64_t frames = std::llround(seconds * Session::kFramesPerSecond);
    const int64_t loop0 = m_loopFrames, drawn0 = m_drawnFrames;
    // The frame loop's own thread: the in-process stand-ins' threads, which a player's game
    // does not run, are not counted, nor is this thread's handing over to them before each frame.
    m_countingIdle = true;
    m_idleSettleSeconds = 0;
    const double cpu0 = threadCpuSeconds();
    for (int64_t i = 0; i < frames && !m_session.closeRequested(); ++i)
        frame(true);
    const double cpu1 = threadCpuSeconds();
    m_countingIdle = false;
    m_idle.loopFrames = m_loopFrames - loop0;
    m_idle.drawnFrames = m_drawnFrames - drawn0;
    m_idle.cpuSeconds = cpu1 - cpu0 - m_idleSettleSeconds;
    m_idle.settleSeconds = m_idleSettleSeconds;
}

double Runner::threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Runner::slowFrame(double seconds)
{
    // The clocks move on by the frame's time in whole frames, the last of them run and drawn: a
    // frame that starts now and is presented that much later, its scheduler step as long.
    const int64_t frames = std::max<int64_t>(1, std::llround(seconds * Session::kFramesPerSecond));
    for (int64_t i = 1; i < frames; ++i) {
        ++m_frames;
        m_session.countFrame();
        m_session.advanceFrameClock();
    }
    frame(true);
}

void Runner::jump(double seconds)
{
    const int64_t frames = std::llround(seconds * Session::kFramesPerSecond);
    for (int64_t i = 0; i < frames; ++i)
        frame(false);
}

bool Runner::waitFor(const Condition& condition)
{
    const int64_t limit = m_frames + std::llround(condition.timeout * Session::kFramesPerSecond);
    std::string found;
    for (;;) {
        if (evaluate(*this, condition, found))
            return true;
        if (m_frames >= limit)
            break;
        if (m_session.closeRequested())
            return fail(condition.describe(), "the window was closed");
        frame(true);
    }
    char within[32];
    std::snprintf(within, sizeof within, "%g", condition.timeout);
    return fail(condition.describe() + " within " + within + " s", found);
}

bool Runner::expect(const Condition& condition)
{
    std::string found;
    return evaluate(*this, condition, found) || fail(condition.describe(), found);
}

void Runner::awaitPressedAnswers()
{
    // The stand-ins' answers are read in the frame after the request (frame() lets them settle
    // first), so what the wait takes is the game's doing alone: it ends with the block, or after
    // 10 s of frames where no answer comes (a silent stand-in), the same on any machine.
    for (int i = 0; i < kPressedAnswerSeconds * Session::kFramesPerSecond; ++i) {
        WaitRequestLayer* wait = WaitRequestLayer::current();
        if (!wait || !wait->isBlockingTouches() || m_session.script().holdsRequests())
            return;
        frame(true);
    }
}

void Runner::showChanges()
{
    // A frame's drawing may itself change the scene (a layout placing its children): a few
    // frames at most, as a player's eye takes a moment.
    constexpr int kMostFrames = 3;
    for (int i = 0; i < kMostFrames && ve::VeDirector::sharedDirector()->hasUndrawnChanges(); ++i)
        frame(true);
}

void Runner::settleUpdateWorker()
{
    DownloadMgr& updates = DownloadMgr::instance();
    if (!updates.isWorking())
        return;
    // The update worker (the server list, the update check) fetches beside the frames in real
    // time: each frame waits for what it has under way, so the game reads its end in the frame
    // after the one that started it however busy the machine. The stand-in answers at once;
    // should it not, the frames go on beside the worker after a while (said once).
    const int64_t limit = m_realClock.now().totalMicroseconds() + kUpdateWorkerSeconds * 1000000;
    while (updates.isWorking() && m_realClock.now().totalMicroseconds() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (updates.isWorking() && !m_updateWorkerLate) {
        m_updateWorkerLate = true;
        std::fprintf(stderr, "velm_script: the update worker ran for %d s beside one frame; the frames go on beside it\n",
                     kUpdateWorkerSeconds);
    }
}

bool Runner::resolve(const Target& target, ve::VePoint& point)
{
    switch (target.kind) {
    case Target::Point: point = target.point; return true;
    case Target::Widget: {
        ve::ui::Widget* widget = findWidget(target.name);
        if (!widget)
            return fail("widget " + target.name + " shown on stage", "widgets on stage: " + listed(widgetNames()));
        point = widgetCentre(widget);
        return true;
    }
    case Target::Text:
    case Target::UiText: {
        std::string text = target.name;
        if (target.kind == Target::UiText) {
            text = UITextTableUtil::instance()->getText(target.name);
            if (text.empty())
                return fail("a text for uitext key " + target.name, "the key has no text in uitext.csv");
        }
        // The top-most label showing it: what is drawn last.
        const std::vector<ShownText> texts = shownTexts();
        for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
            if (it->text.find(text) != std::string::npos) {
                point = nodeCentre(it->node);
                return true;
            }
        }
        std::vector<std::string> shown;
        for (const ShownText& t : texts)
            shown.push_back("\"" + t.text + "\"");
        return fail("a label showing \"" + text + "\"", "texts on stage: " + listed(shown));
    }
    }
    return false;
}

namespace {
// Frame pixels (origin top left) of a design point, the inverse of the GL view's mapping.
void toFramePixels(const ve::VePoint& p, float& x, float& y)
{
    ve::VeDirector* director = ve::VeDirector::sharedDirector();
    ve::VeEGLViewProtocol* view = director->getOpenGLView();
    const ve::VeRect& viewport = view->getViewPortRect();
    x = p.x * view->getScaleX() + viewport.origin.x;
    y = (director->getWinSize().height - p.y) * view->getScaleY() + viewport.origin.y;
}

std::map<ve::VeTouchHandler*, unsigned> claimedCounts()
{
    std::map<ve::VeTouchHandler*, unsigned> counts;
    ve::VeArray* handlers = ve::VeDirector::sharedDirector()->getTouchDispatcher()->getTargetedHandlers();
    for (unsigned i = 0; handlers && i < handlers->count(); ++i) {
        auto* handler = static_cast<ve::VeTargetedTouchHandler*>(handlers->objectAtIndex(i));
        counts[handler] = handler->getClaimedTouches() ? handler->getClaimedTouches()->count() : 0;
    }
    return counts;
}
} // namespace

void Runner::paceDeliberatePress(const ve::VePoint& point)
{
    if (m_lastPressTime < 0 || point.getDistance(m_lastPressAt) > ve::VeDoubleClickGuard::DISTANCE)
        return;
    while (ve::VeDoubleClickGuard::now() - m_lastPressTime <= ve::VeDoubleClickGuard::INTERVAL)
        frame();
}

bool Runner::Press::madeObject(unsigned id) const
{
    return std::any_of(made.begin(), made.end(), [id](const auto& span) { return id > span.first && id <= span.second; });
}

void Runner::touchDown(const ve::VePoint& point, double madeAt)
{
    // A later press of one step (a double click) is told apart from the one before it by what
    // the stand-in had read when it came. Settling here moves nothing the game sees: it reads
    // what the stand-in answered only in its next frame, as it would have.
    if (!m_presses.empty())
        m_session.server().settle(kStandinSeconds * 1000);
    Press press;
    press.gameRequests = m_session.server().requests(standin::Port::Game).size();
    press.loginRequests = m_session.server().requests(standin::Port::Login).size();
    m_presses.push_back(press);
    ++m_touchesBegun;
    m_lastPressAt = point;
    m_lastPressTime = ve::VeDoubleClickGuard::now();
    if (madeAt < 0)
        madeAt = m_lastPressTime;
    float x = 0, y = 0;
    toFramePixels(point, x, y);
    m_touchId = m_nextTouchId++;
    const std::map<ve::VeTouchHandler*, unsigned> before = claimedCounts();
    const unsigned newest = ve::VeObject::newestID();
    ve::VeDirector::sharedDirector()->getOpenGLView()->handleTouchesBegin(1, &m_touchId, &x, &y, &madeAt);
    m_presses.back().made.emplace_back(newest, ve::VeObject::newestID());
    // Whoever claimed the touch holds one more claimed touch than before, in the order asked.
    m_takers.clear();
    ve::VeArray* handlers = ve::VeDirector::sharedDirector()->getTouchDispatcher()->getTargetedHandlers();
    for (unsigned i = 0; handlers && i < handlers->count(); ++i) {
        auto* handler = static_cast<ve::VeTargetedTouchHandler*>(handlers->objectAtIndex(i));
        const auto it = before.find(handler);
        const unsigned now = handler->getClaimedTouches() ? handler->getClaimedTouches()->count() : 0;
        if (now > (it == before.end() ? 0u : it->second))
            m_takers.push_back(classChain(dynamic_cast<ve::VeNode*>(handler->getDelegate())));
    }
}

void Runner::touchMove(const ve::VePoint& point)
{
    float x = 0, y = 0;
    toFramePixels(point, x, y);
    ve::VeDirector::sharedDirector()->getOpenGLView()->handleTouchesMove(1, &m_touchId, &x, &y);
}

void Runner::touchUp(const ve::VePoint& point)
{
    float x = 0, y = 0;
    toFramePixels(point, x, y);
    const unsigned newest = ve::VeObject::newestID();
    ve::VeDirector::sharedDirector()->getOpenGLView()->handleTouchesEnd(1, &m_touchId, &x, &y);
    if (!m_presses.empty())
        m_presses.back().made.emplace_back(newest, ve::VeObject::newestID());
}

void Runner::wheel(const ve::VePoint& point, float notchesRight, float notchesUp)
{
    float x = 0, y = 0;
    toFramePixels(point, x, y);
    ve::VeDirector::sharedDirector()->getOpenGLView()->handleWheel(x, y, notchesRight, notchesUp);
}

bool Runner::backKey()
{
    if (ve::VeDirector::sharedDirector()->getKeypadDispatcher()->dispatchKeypadEvent(ve::kVeKeypadBack))
        return true;
    return fail("a layer that takes the back key", "nothing is registered with the keypad dispatcher");
}

void Runner::checkSkippedFrame()
{
    // A headless surface keeps the picture last drawn; a window's buffer after presenting does not.
    if (m_staleCheckEvery <= 0 || m_session.isWindowed() || m_realTime || m_failed || m_skippedFrames++ % m_staleCheckEvery != 0)
        return;
    CapturingSurface* surface = m_session.surface();
    const int w = surface->width(), h = surface->height();
    // Both in GL's row order, into buffers kept for the whole run: this check runs hundreds of
    // times a run, and two frame-sized allocations each time cost more than the reading.
    std::vector<std::uint8_t>& shown = m_staleShown;
    std::vector<std::uint8_t>& fresh = m_staleFresh;
    ve::platform::readFramebufferRows(w, h, shown);
    ve::VeDirector::sharedDirector()->drawPictureUnpresented();
    ve::platform::readFramebufferRows(w, h, fresh);
    if (shown == fresh)
        return;
    size_t differing = 0;
    for (size_t i = 0; i + 3 < shown.size() && i + 3 < fresh.size(); i += 4)
        differing += std::memcmp(&shown[i], &fresh[i], 4) != 0;
    std::string error;
    ve::platform::writePngFile(m_outDir + "/stale_shown.png", ve::platform::flipRows(shown, w, h).data(), w, h, error);
    ve::platform::writePngFile(m_outDir + "/stale_fresh.png", ve::platform::flipRows(fresh, w, h).data(), w, h, error);
    fail("a frame the loop skipped to leave on screen what a fresh drawing of the scene shows",
         std::to_string(differing) + " pixels differ at frame " + std::to_string(m_frames) +
             " (stale_shown.png on screen, stale_fresh.png drawn anew): a change moved no scene revision");
}

bool Runner::screenshot(const std::string& name)
{
    CapturingSurface* surface = m_session.surface();
    std::vector<std::uint8_t> pixels;
    if (m_session.isWindowed()) {
        // A window's buffer holds nothing reliable once presented: the shot is a drawn frame.
        surface->captureNextFrame();
        ve::veSceneChanged();
        frame(true);
        if (!surface->hasCapture())
            return fail("a drawn frame to take as " + name + ".png", "the director drew nothing (paused or ended?)");
        pixels = surface->takeCapture();
    } else {
        // The next frame as the loop runs it, drawn or not: the shot is what is on screen then.
        frame(true);
        if (m_failed)
            return false;
        pixels = ve::platform::readFramebuffer(surface->width(), surface->height());
    }
    const std::string path = m_outDir + "/" + name + ".png";
    std::string error;
    if (!ve::platform::writePngFile(path, pixels.data(), surface->width(), surface->height(), error))
        return fail("the screenshot written to " + path, error);
    m_shots.push_back(makeThumbnail(name, pixels, surface->width(), surface->height(), kThumbnailFactor));
    return true;
}

bool Runner::fail(const std::string& expected, const std::string& found)
{
    if (!m_failed) {
        m_failed = true;
        m_expected = expected;
        m_found = found;
    }
    return false;
}

void Runner::reportFailure()
{
    std::string picture;
    if (m_gameRunning && m_session.surface()) {
        CapturingSurface* surface = m_session.surface();
        surface->captureNextFrame();
        ve::veSceneChanged();
        frame(true);
        if (surface->hasCapture()) {
            const std::vector<std::uint8_t> pixels = surface->takeCapture();
            const std::string path = m_outDir + "/failed.png";
            std::string error;
            if (ve::platform::writePngFile(path, pixels.data(), surface->width(), surface->height(), error)) {
                picture = path;
                m_shots.push_back(makeThumbnail("FAILED line " + std::to_string(m_step->line), pixels,
                                                surface->width(), surface->height(), kThumbnailFactor));
            }
        }
    }
    std::fprintf(stderr, "%s: failed at %.2f s (virtual): %s\n  expected: %s\n  found:    %s\n", m_step->where().c_str(),
                 virtualSeconds(), m_step->source.c_str(), m_expected.c_str(), m_found.c_str());
    if (!picture.empty())
        std::fprintf(stderr, "  frame:    %s\n", picture.c_str());
}

bool Runner::finish(std::string& error)
{
    return writeContactSheet(m_shots, kSheetColumns, m_outDir + "/contact.png", error);
}

} // namespace scriptrun
