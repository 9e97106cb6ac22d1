/*
 * Loads a layout file into a widget tree and looks widgets up in it, keeping the first fault as
 * one logged line. load reads the file and searches only its own root. loadInto then widens the
 * search to the touch group's whole tree, and loadIntoNewGroup makes that group on the screen
 * first. find and recordFault turn a missing or wrongly kinded widget into a fault through fail.
 */
#include "Classes/common/ScreenLayout.h"

#include "Classes/core/GameLogLayer.h"
#include "engine/core/VeFileUtils.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/WidgetSearch.h"

bool ScreenLayout::load(const std::string& file)
{
    m_file = file;
    m_pRoot = ve::extension::GUIReader::instance()->widgetFromJsonFile(file.c_str());
    m_pSearchRoot = m_pRoot;
    if (!m_pRoot)
        fail("cannot be read");
    return m_pRoot != nullptr;
}

bool ScreenLayout::loadOptional(const std::string& file)
{
    ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
    // A missing file is no fault: root and search root are cleared, so later finds answer null.
    if (!files->isFileExist(files->fullPathForFilename(file.c_str()))) {
        m_file = file;
        m_pRoot = nullptr;
        m_pSearchRoot = nullptr;
        return false;
    }
    return load(file);
}

bool ScreenLayout::loadInto(ve::ui::TouchGroup* group, const std::string& file)
{
    if (!group) {
        m_file = file;
        fail("has no touch group to go into");
        return false;
    }
    if (!load(file))
        return false;
    group->addWidget(m_pRoot);
    m_pSearchRoot = group->getRootWidget();
    return true;
}

ve::ui::TouchGroup* ScreenLayout::loadIntoNewGroup(ve::VeNode* screen, const std::string& file)
{
    ve::ui::TouchGroup* group = ve::ui::TouchGroup::create();
    if (group)
        screen->addChild(group);
    return loadInto(group, file) ? group : nullptr;
}

ve::ui::Widget* ScreenLayout::findWidget(const char* name) const
{
    return m_pSearchRoot && name ? ve::ui::findWidgetByName(m_pSearchRoot, name) : nullptr;
}

void ScreenLayout::recordFault(const char* name, ve::ui::Widget* found, const char* wanted)
{
    const std::string quoted = std::string("\"") + (name ? name : "") + "\"";
    if (!m_pSearchRoot)
        fail("was not read, so it has no " + std::string(wanted) + " " + quoted);
    else if (!found)
        fail("has no " + std::string(wanted) + " " + quoted);
    else
        fail("has " + quoted + " as a " + found->getDescription() + ", not a " + wanted);
}

void ScreenLayout::fail(const std::string& fault)
{
    // Later faults are dropped, so a layout logs at most one line.
    if (!m_fault.empty())
        return;
    m_fault = "layout " + m_file + " " + fault;
    GAME_LOG("%s", m_fault.c_str());
}
