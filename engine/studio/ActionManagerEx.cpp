/*
 * Stores the editor's action timelines per layout file and plays them by name. readActionList
 * builds one ActionObject per entry of a file's "actionlist" array and keys the list by the file's
 * base name; getActionByName scans that list and playActionByName starts what it finds.
 */
#include "engine/studio/ActionManagerEx.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/studio/ActionObject.h"
#include "engine/studio/DictionaryHelper.h"

#include <cstring>
#include <string>

namespace ve::extension {

ActionManager* ActionManager::instance()
{
    // Created once, on the first call.
    static ActionManager* s_manager = new ActionManager();
    return s_manager;
}

ActionManager::ActionManager()
{
    m_pTimelinesByFile = VeDictionary::create();
    // Retained so the dictionary outlives the autorelease of create.
    m_pTimelinesByFile->retain();
}

void ActionManager::readActionList(const char* jsonName, const rapidjson::Value& dic, VeObject* root)
{
    if (!jsonName) return;
    std::string key = jsonName;
    const std::size_t slash = key.rfind('/');
    // Only the part after the last '/' is the key: "ui/menu.json" is stored as "menu.json", and
    // getActionByName must be given that base name.
    if (slash != std::string::npos) key.erase(0, slash + 1);

    DictionaryHelper& d = *DictionaryHelper::instance();
    VeArray* timelines = VeArray::create();
    const int count = d.getArrayCount(dic, "actionlist", 0);
    for (int i = 0; i < count; ++i) {
        auto* timeline = new ActionObject();
        timeline->readFromJson(d.getSubDictionaryFromArray(dic, "actionlist", i), root);
        timelines->addObject(timeline);
        // The array now holds the timeline; this drops the reference from new.
        timeline->release();
    }
    m_pTimelinesByFile->setObject(timelines, key);
}

ActionObject* ActionManager::getActionByName(const char* jsonName, const char* actionName)
{
    if (!jsonName || !actionName) return nullptr;
    auto* timelines = dynamic_cast<VeArray*>(m_pTimelinesByFile->objectForKey(jsonName));
    if (!timelines) return nullptr;
    for (unsigned int i = 0; i < timelines->count(); ++i) {
        auto* timeline = static_cast<ActionObject*>(timelines->objectAtIndex(i));
        // The first timeline with a matching name wins.
        if (std::strcmp(timeline->getName(), actionName) == 0) return timeline;
    }
    return nullptr;
}

ActionObject* ActionManager::playActionByName(const char* jsonName, const char* actionName)
{
    ActionObject* timeline = getActionByName(jsonName, actionName);
    // Null when no timeline matches, and nothing is played.
    if (timeline) timeline->play();
    return timeline;
}

} // namespace ve::extension
