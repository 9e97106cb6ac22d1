#pragma once
// The first screen until the login screen exists: a title, and the resource update's check
// and progress (shown on screen and, headless, on stdout).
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

private:
    ve::VeLabelTTF* m_pProgress = nullptr;
    bool m_bChecked = false;
    bool m_bDone = false;
    std::string m_strShown;
};
