#pragma once
// The first screen until the login screen exists: a title, and the resource update's check
// and progress (shown on screen and, headless, on stdout).
#include "Classes/core/DownloadMgr.h"
#include "engine/layers/VeLayer.h"

#include <string>

namespace ve {
class VeLabelTTF;
}

class StartLayer : public ve::VeLayer {
public:
    static StartLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The line shown for a state of the update: while checking, its progress, its end or why
    // it failed.
    static std::string statusText(const DownloadMgr::Progress& progress);

private:
    ve::VeLabelTTF* m_pProgress = nullptr;
    bool m_bChecked = false;
    bool m_bDone = false;
    std::string m_strShown;
};
