#pragma once
// Sample layout files for the reader tests, written next to the widget fixtures (ui.plist,
// img/, digits.png, sample.fnt), and a custom widget class with its property callback.

#include "engine/ui/ScrollView.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace ve::test::ui {

// A widget class the reader does not know, derived from the scroll view.
class LayoutSampleScroll : public ve::ui::ScrollView {
public:
    static VeObject* newInstance() { return ve::ui::createWidgetOf<LayoutSampleScroll>(); }
};

struct LayoutSamples {
    // One file holding every widget kind on a 1024 x 614 design, with one timeline
    // ("Animation0") on the button and one ("Turn") on an image view.
    static std::string allWidgets();
    // A chain of layouts `depth` deep.
    static std::string nested(int depth);
    // Registers LayoutSampleScroll and a callback recording "<class> k=<k>" per call.
    static void registerCustomClass();
    static std::vector<std::string>& customCalls();
};

} // namespace ve::test::ui
