/*
 * Shows a title and a one-line status of the resource update, polled every frame while the layer
 * is on stage. Each changed line also goes to stdout, and the final one goes to the game log.
 */
#include "Classes/core/StartLayer.h"

#include "Classes/core/CreateNode.h"
#include "Classes/core/DownloadMgr.h"
#include "Classes/core/GameLogLayer.h"
#include "engine/label/VeLabelTTF.h"

#include <cstdio>

StartLayer* StartLayer::create() { return createNode<StartLayer>(); }

bool StartLayer::init()
{
    if (!VeLayer::init())
        return false;
    addChild(ve::VeLayerGradient::create(ve::_veColor4B{24, 40, 72, 255}, ve::_veColor4B{8, 8, 16, 255}));
    if (ve::VeLabelTTF* title = ve::VeLabelTTF::createWithFont("velm", "DejaVu Sans", 64)) {
        title->setPosition(ve::VePoint(512, 330));
        addChild(title, 1);
    }
    m_pProgress = ve::VeLabelTTF::createWithFont("", "DejaVu Sans", 20);
    if (m_pProgress) {
        m_pProgress->setPosition(ve::VePoint(512, 120));
        addChild(m_pProgress, 1);
    }
    return true;
}

void StartLayer::onEnter()
{
    VeLayer::onEnter();
    // Polling runs only between enter and exit, so a layer that is off stage does not drive the
    // update.
    scheduleUpdate();
}

void StartLayer::onExit()
{
    unscheduleUpdate();
    VeLayer::onExit();
}

std::string StartLayer::statusText(const DownloadMgr::Progress& progress)
{
    // The checks run in priority order: a new-version note outranks everything, and a failure is
    // reported only once the update has finished.
    if (!progress.newVersionNote.empty())
        return "a new version exists: " + progress.newVersionNote;
    if (progress.checking)
        return "checking for updates...";
    if (!progress.finished)
        return progress.text;
    if (!progress.failure.empty())
        return "update failed (" + progress.failure + "); going on with the resources at hand";
    return progress.text.empty() ? "resources are current" : "update finished: " + progress.text;
}

void StartLayer::update(float)
{
    DownloadMgr& update = DownloadMgr::instance();
    // checkUpdate is asked again each frame until it reports that it started; nothing is shown
    // before then.
    if (!m_bChecked)
        m_bChecked = update.checkUpdate();
    if (!m_bChecked || m_bDone)
        return;
    const DownloadMgr::Progress progress = update.getProgress();
    const std::string shown = statusText(progress);
    if (shown != m_strShown && !shown.empty()) {
        m_strShown = shown;
        if (m_pProgress)
            m_pProgress->setString(shown.c_str());
        std::printf("velm: %s\n", shown.c_str());
        std::fflush(stdout);
    }
    // Once the update finishes or a new version is found, later frames return at once, so the
    // final line is logged a single time.
    m_bDone = progress.finished || !progress.newVersionNote.empty();
    if (m_bDone)
        GAME_LOG("update check: %s", shown.c_str());
}
