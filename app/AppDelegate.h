#pragma once
// The game's application object: configures the director and runs the game scene.
#include "engine/core/VeApplication.h"

#include <optional>

namespace ve::platform {
struct SurfaceEvents;
}

class AppDelegate : private ve::VeApplication {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // A window's life cycle as the game takes it: minimised (or hidden) is the background,
    // restored the foreground, and a window that lost its picture (uncovered, shown again) has
    // the next frame drawn even when nothing in the scene changed.
    void connectWindow(ve::platform::SurfaceEvents& events);

    // Where the C library's dice (every random draw of the game) start at each launch: from the
    // wall clock, unless a run fixes it (a scripted run, whose replay must draw as it drew).
    static void setRandomSeed(std::optional<unsigned> seed);

    using ve::VeApplication::run;
    using ve::VeApplication::setMainLoop;
};
