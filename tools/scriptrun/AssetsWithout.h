#pragma once
// Runs on a copy of the resource directory with parts taken away, so that a screen can be played
// without a widget, a ui text or a file the game is meant to do without, or with tutorial steps
// the sample table has not, so that any tutorial screen can be played with its finger shown.
// The script says what changes, before its first game command:
//   assets-without FILE                 the copy has no FILE (a path inside the resources)
//   assets-without FILE WIDGET...       layout FILE has none of the named widgets (nor what they hold)
//   assets-without uitext KEY...        the ui text table has none of the keys
//   guide-step SCREEN WIDGET [COUNT]    the tutorial table has COUNT finger steps more (default 1),
//                                       one after another, on the widget of the screen whose root
//                                       is named SCREEN, in a tutorial module of their own
// Whatever a step takes away must be there, so a misspelt name fails the run up front.
#include "tools/scriptrun/Script.h"

#include <string>
#include <vector>

namespace scriptrun {

// The word checks of the command table.
bool checkAssetsWithout(const Step& step, std::string& error);
bool checkGuideStep(const Step& step, std::string& error);

// The copy, in a temporary directory of its own that goes with this object.
class ResourceCopy {
public:
    ResourceCopy() = default;
    ResourceCopy(const ResourceCopy&) = delete;
    ResourceCopy& operator=(const ResourceCopy&) = delete;
    ~ResourceCopy();

    // When the script changes the resources: copies resDir, makes the changes and points resDir
    // at the copy. Without such steps nothing is done. False with "file:line: why" for a step
    // placed after the game started or naming what the resources do not hold.
    bool make(const std::vector<Step>& steps, std::string& resDir, std::string& error);
    const std::string& dir() const { return m_dir; }

private:
    std::string m_dir;
};

} // namespace scriptrun
