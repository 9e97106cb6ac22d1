#pragma once
// The action timelines of layout files, filed under each file's name without its directories.
// The layout reader hands every file's "animation" section here; screens play a timeline by
// file name and timeline name.

#include "engine/core/VeObject.h"

#include <rapidjson/document.h>

namespace ve {
class VeDictionary;
} // namespace ve

namespace ve::extension {

class ActionObject;

class ActionManager : public VeObject {
public:
    // Made on first use and kept for the life of the process.
    static ActionManager* instance();

    // Reads the timelines of `dic` (a file's "animation" object) against the widget tree under
    // `root` and files them under the file's bare name, replacing what that name held.
    void readActionList(const char* jsonName, const rapidjson::Value& dic, VeObject* root);
    // The first timeline of that name filed under exactly `jsonName`, or null.
    ActionObject* getActionByName(const char* jsonName, const char* actionName);
    // The same timeline, played from its start; null when there is none.
    ActionObject* playActionByName(const char* jsonName, const char* actionName);

private:
    ActionManager();

    VeDictionary* m_pTimelinesByFile = nullptr;
};

} // namespace ve::extension
