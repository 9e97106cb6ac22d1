#pragma once
// What is on stage, as a player would see it: the running scene walked in drawing order,
// skipping whatever is hidden (an invisible node or a disabled widget, with everything under
// it). Widgets are looked up in the touch groups the touch dispatcher would ask, in its order,
// so the first match is the one a finger would reach first.
#include "engine/core/VeGeometry.h"

#include <string>
#include <vector>

namespace ve {
class VeNode;
class VeObject;
namespace ui {
class TouchGroup;
class Widget;
} // namespace ui
} // namespace ve

namespace scriptrun {

// The dynamic class of an object without namespaces ("TipLayer", "VeLayer").
std::string className(const ve::VeObject* object);
// The classes of a node and its ancestors, innermost first ("TouchGroup", "WaitRequestLayer", ...).
std::vector<std::string> classChain(ve::VeNode* node);

// The node and every ancestor visible, no widget among them disabled, and on stage.
bool isShown(ve::VeNode* node);

// The shown widget of that name that a touch would reach first; null when there is none.
ve::ui::Widget* findWidget(const std::string& name);
// The names of the shown widgets in the touch groups on stage (each once, in touch order).
std::vector<std::string> widgetNames();
// The centre of the widget's touch area in design points.
ve::VePoint widgetCentre(ve::ui::Widget* widget);

// Every shown node in drawing order (what is drawn last comes last).
std::vector<ve::VeNode*> shownNodes(ve::VeNode* root = nullptr);

struct ShownText {
    ve::VeNode* node = nullptr;
    std::string text;
};
// The texts of the shown labels under root (the whole scene by default), in drawing order.
std::vector<ShownText> shownTexts(ve::VeNode* root = nullptr);
// Whether every line of the text is part of some shown label's text under root.
bool textShown(const std::string& text, ve::VeNode* root = nullptr);

// Shown nodes whose dynamic class has exactly that name.
std::vector<ve::VeNode*> shownNodesOfClass(const std::string& name);
// The dialogs the screens ask and tell through (TipLayer, UITipLayer, BuyTipLayer, RewardTipLayer).
std::vector<ve::VeNode*> shownTips();
// Shown armatures of that name.
std::vector<ve::VeNode*> shownArmatures(const std::string& name);

// Items joined with commas for a failure report, at most `limit` of them (then the count).
std::string listed(const std::vector<std::string>& items, size_t limit = 40);

// The centre of a node's box in design points.
ve::VePoint nodeCentre(ve::VeNode* node);

} // namespace scriptrun
