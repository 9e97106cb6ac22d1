#pragma once
// How every screen loads its layout files and finds its widgets.
//
// Layout files are data: they ship with the game and can be replaced by the resource update, so
// a screen never trusts that a name it looks up is there, or is the kind of widget it expects.
// Its init goes through one ScreenLayout per layout file:
//
//     bool MailLayer::init()
//     {
//         if (!VeLayer::init())
//             return false;
//         ScreenLayout layout;
//         m_pGroup = layout.loadIntoNewGroup(this, "gameui/mail_1.json");
//         if (!m_pGroup)
//             return false;
//         m_pClose = layout.find<ve::ui::Button>("btn_close");
//         m_pList = layout.find<ve::ui::ListView>("ListView_mail");
//         if (!layout.ok())
//             return false;
//         m_pClose->addTouchEventListener(this, toucheventselector(MailLayer::menuEventClose));
//         ...
//         return true;
//     }
//
// - A screen that is itself a TouchGroup (pop-ups, dialogs) loads into `this`; a tutorial
//   screen loads into its `uiLayer` and then names `uiLayer->getRootWidget()` after the file.
// - Look every widget up first, then return false when !ok(), before touching any of them.
//   find() answers null for a missing or wrongly-kinded widget; the first such fault (or an
//   unreadable file) gives one line in the game log naming the file and the widget. The
//   screen's create() then gives null: GameMainScene::switchActiveLayer keeps the screen the
//   player is on, and a pop-up is simply not added. Nothing else is needed to be safe from a
//   broken file.
// - root() is the file's own root widget (cast it when the screen needs it as a Layout); a
//   list-row template is read with load() and added or cloned by the screen itself.
// - A second file into another group takes its own ScreenLayout.
// - A widget or file the screen can do without (the game's own additions: a lock reason, a
//   cancel button, a row's plate) goes through findOptional() or loadOptional(): its absence is
//   no fault, and the screen works without it.
#include "engine/ui/Widget.h"

#include <string>
#include <type_traits>

namespace ve::ui {
class TouchGroup;
}

class ScreenLayout {
public:
    // Reads the layout file and adds its root widget to the touch group; later finds search the
    // group's whole tree (every layout loaded into it). False, logged, when the file cannot be
    // read.
    bool loadInto(ve::ui::TouchGroup* group, const std::string& file);
    // The same into a touch group made here and added to the screen first: the group, or null,
    // logged, when it cannot be made or the file cannot be read.
    ve::ui::TouchGroup* loadIntoNewGroup(ve::VeNode* screen, const std::string& file);
    // Reads a layout file on its own (a list row, a part of a pop-up); the caller adds root().
    bool load(const std::string& file);
    // The same for a file the screen can do without: false, and no fault, when the resources
    // hold no such file; a file that is there but cannot be read is a fault as for load().
    bool loadOptional(const std::string& file);

    // The widget of that name and kind; null, with the fault recorded, when the tree holds no
    // widget of that name or the first one found is of another kind.
    template <class W>
    W* find(const char* name)
    {
        ve::ui::Widget* found = findWidget(name);
        W* typed = dynamic_cast<W*>(found);
        if (!typed)
            recordFault(name, found, kindName<W>());
        return typed;
    }

    // A widget the screen can do without: null, and no fault, when the tree holds no widget of
    // that name and kind.
    template <class W>
    W* findOptional(const char* name) const
    {
        return dynamic_cast<W*>(findWidget(name));
    }

    // The root widget of the file last read; null before and after a failed read.
    ve::ui::Widget* root() const { return m_pRoot; }
    // True while the file was read and every widget looked up was found with its kind.
    bool ok() const { return m_fault.empty(); }
    // The first fault, logged when it happened; empty while ok().
    const std::string& fault() const { return m_fault; }
    const std::string& file() const { return m_file; }

private:
    ve::ui::Widget* findWidget(const char* name) const;
    void recordFault(const char* name, ve::ui::Widget* found, const char* wanted);
    void fail(const std::string& fault);

    template <class W>
    static const char* kindName();

    std::string m_file;
    ve::ui::Widget* m_pRoot = nullptr;
    ve::ui::Widget* m_pSearchRoot = nullptr;
    std::string m_fault;
};

namespace ve::ui {
class Button;
class CheckBox;
class ImageView;
class Label;
class LabelAtlas;
class LabelBMFont;
class Layout;
class ListView;
class LoadingBar;
class PageView;
class ScrollView;
class Slider;
class TextField;
} // namespace ve::ui

template <class W>
const char* ScreenLayout::kindName()
{
    using namespace ve::ui;
    if constexpr (std::is_same_v<W, Button>) return "Button";
    else if constexpr (std::is_same_v<W, CheckBox>) return "CheckBox";
    else if constexpr (std::is_same_v<W, ImageView>) return "ImageView";
    else if constexpr (std::is_same_v<W, Label>) return "Label";
    else if constexpr (std::is_same_v<W, LabelAtlas>) return "LabelAtlas";
    else if constexpr (std::is_same_v<W, LabelBMFont>) return "LabelBMFont";
    else if constexpr (std::is_same_v<W, Layout>) return "Layout";
    else if constexpr (std::is_same_v<W, ListView>) return "ListView";
    else if constexpr (std::is_same_v<W, LoadingBar>) return "LoadingBar";
    else if constexpr (std::is_same_v<W, PageView>) return "PageView";
    else if constexpr (std::is_same_v<W, ScrollView>) return "ScrollView";
    else if constexpr (std::is_same_v<W, Slider>) return "Slider";
    else if constexpr (std::is_same_v<W, TextField>) return "TextField";
    else return "widget";
}
