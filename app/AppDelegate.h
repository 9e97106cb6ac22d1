#pragma once
// The game's application object: configures the director and runs the game scene.
#include "engine/core/VeApplication.h"

class AppDelegate : private ve::VeApplication {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    using ve::VeApplication::run;
    using ve::VeApplication::setMainLoop;
};
