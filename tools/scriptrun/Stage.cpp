/*
 * Answers the runner's questions about the stage by walking the running scene's node tree, which
 * it reaches through the director. Shown nodes are gathered by a pre-order walk that stops at any
 * invisible node or disabled widget. The text, class, tip and armature queries then filter that
 * one list. Widget lookups work differently: they go through the touch groups the dispatcher
 * holds, in its handler order, and search each group's widget tree under the same hiding rules.
 * isShown works the other way, climbing from a node to the scene root, and className demangles the
 * runtime type for the class queries and for failure reports.
 */
#include "tools/scriptrun/Stage.h"

#include "engine/armature/VeArmature.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeDirector.h"
#include "engine/input/VeTouchDispatcher.h"
#include "engine/layers/VeScene.h"
#include "engine/render/VeProtocols.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

namespace scriptrun {

namespace {

// The director's existence is checked first, so a query made before it exists finds no scene;
// every caller treats null as an empty stage.
ve::VeScene* runningScene()
{
    return ve::VeDirector::hasSharedDirector() ? ve::VeDirector::sharedDirector()->getRunningScene() : nullptr;
}

// Every child, widgets and plain nodes alike (a widget's own getChildren lists widgets only).
ve::VeArray* allChildren(ve::VeNode* node) { return node->ve::VeNode::getChildren(); }

// Pre-order and depth-first: a node is pushed before its children, and the children follow in
// their array order. A hidden node or a disabled widget is dropped together with its whole
// subtree.
void collectShown(ve::VeNode* node, std::vector<ve::VeNode*>& out)
{
    if (!node->isVisible())
        return;
    if (auto* widget = dynamic_cast<ve::ui::Widget*>(node); widget && !widget->isEnabled())
        return;
    out.push_back(node);
    ve::VeArray* children = allChildren(node);
    for (unsigned i = 0; children && i < children->count(); ++i) {
        // Array entries that are not nodes are skipped.
        if (auto* child = dynamic_cast<ve::VeNode*>(children->objectAtIndex(i)))
            collectShown(child, out);
    }
}

// Depth-first over widget children only, returning the first match in that order. A hidden or
// disabled widget also hides any descendant that bears the name.
ve::VeNode* searchWidget(ve::ui::Widget* widget, const std::string& name)
{
    if (!widget->isVisible() || !widget->isEnabled())
        return nullptr;
    if (name == widget->getName())
        return widget;
    ve::VeArray* children = widget->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (auto* child = dynamic_cast<ve::ui::Widget*>(children->objectAtIndex(i))) {
            if (ve::VeNode* found = searchWidget(child, name))
                return found;
        }
    }
    return nullptr;
}

// Names are kept in first-seen order, and seen drops repeats across all groups, so a name under
// two groups is listed once, at its first place; unnamed widgets are skipped.
void collectNames(ve::ui::Widget* widget, std::vector<std::string>& out, std::set<std::string>& seen)
{
    if (!widget->isVisible() || !widget->isEnabled())
        return;
    const std::string name = widget->getName();
    if (!name.empty() && seen.insert(name).second)
        out.push_back(name);
    ve::VeArray* children = widget->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (auto* child = dynamic_cast<ve::ui::Widget*>(children->objectAtIndex(i)))
            collectNames(child, out, seen);
    }
}

// The touch groups on stage in the order the dispatcher asks its one-at-a-time handlers.
std::vector<ve::ui::TouchGroup*> touchGroups()
{
    std::vector<ve::ui::TouchGroup*> groups;
    if (!runningScene())
        return groups;
    ve::VeTouchDispatcher* dispatcher = ve::VeDirector::sharedDirector()->getTouchDispatcher();
    // In the order the next touch will find them: what was drawn since the last touch counts.
    dispatcher->orderHandlersByDrawing();
    // Each entry is cast to a touch handler unchecked. Only handlers whose delegate is a touch
    // group that has a root widget and is itself shown are kept.
    ve::VeArray* handlers = dispatcher->getTargetedHandlers();
    for (unsigned i = 0; handlers && i < handlers->count(); ++i) {
        auto* handler = static_cast<ve::VeTouchHandler*>(handlers->objectAtIndex(i));
        auto* group = dynamic_cast<ve::ui::TouchGroup*>(handler->getDelegate());
        if (group && group->getRootWidget() && isShown(group))
            groups.push_back(group);
    }
    return groups;
}

// Splits on newlines and drops empty lines: the lines "Yes", "" and "No" give {"Yes", "No"}. A
// text made only of newlines gives an empty list.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty())
            out.push_back(line);
        if (nl == std::string::npos)
            return out;
        start = nl + 1;
    }
}

} // namespace

std::string className(const ve::VeObject* object)
{
    if (!object)
        return "(none)";
    const char* mangled = typeid(*object).name();
    int status = 0;
    // The runtime allocates the demangled buffer, and the pointer frees it with std::free. When
    // demangling fails, status is non-zero and the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const size_t angle = name.find('<');
    // Cuts at the last "::" before any template argument list. So "ve::ui::TouchGroup" gives
    // "TouchGroup", and "ns::Box<ve::Item>" gives "Box<ve::Item>"; with no '<', angle is npos and
    // the whole name is searched.
    const size_t colon = name.rfind("::", angle);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::vector<std::string> classChain(ve::VeNode* node)
{
    std::vector<std::string> chain;
    // Innermost first: the node's own class, then each parent's in turn up to the root.
    for (; node; node = node->getParent())
        chain.push_back(className(node));
    return chain;
}

bool isShown(ve::VeNode* node)
{
    // A node that is not running counts as off stage, even while it is still linked to a parent.
    if (!node || !node->isRunning())
        return false;
    for (ve::VeNode* n = node; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
        if (auto* widget = dynamic_cast<ve::ui::Widget*>(n); widget && !widget->isEnabled())
            return false;
        // The topmost ancestor must be the running scene itself, so a subtree cut loose or
        // belonging to another scene fails here.
        if (!n->getParent() && n != runningScene())
            return false;
    }
    return true;
}

ve::ui::Widget* findWidget(const std::string& name)
{
    // Groups are tried in dispatcher order and the first match is returned; the static cast holds
    // because searchWidget only ever returns widgets.
    for (ve::ui::TouchGroup* group : touchGroups()) {
        if (ve::VeNode* found = searchWidget(group->getRootWidget(), name))
            return static_cast<ve::ui::Widget*>(found);
    }
    return nullptr;
}

std::vector<std::string> widgetNames()
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (ve::ui::TouchGroup* group : touchGroups())
        collectNames(group->getRootWidget(), names, seen);
    return names;
}

ve::VePoint widgetCentre(ve::ui::Widget* widget)
{
    // The same box the widget's own hit test uses: its size around the anchor.
    const ve::VeSize& size = widget->getSize();
    const ve::VePoint& anchor = widget->getAnchorPoint();
    // Worked example: size 100x40 with anchor (0,0) gives local (50,20). With anchor (0.5,0.5) it
    // gives (0,0), because the box is then centred on the node's position.
    return widget->convertToWorldSpace(
        ve::VePoint((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height));
}

std::vector<ve::VeNode*> shownNodes(ve::VeNode* root)
{
    std::vector<ve::VeNode*> out;
    // With no root given, the whole running scene is walked. A root that is not itself shown
    // yields nothing, so hidden ancestors above it also count.
    if (!root)
        root = runningScene();
    if (root && isShown(root))
        collectShown(root, out);
    return out;
}

std::vector<ShownText> shownTexts(ve::VeNode* root)
{
    std::vector<ShownText> texts;
    for (ve::VeNode* node : shownNodes(root)) {
        if (auto* label = dynamic_cast<ve::VeLabelProtocol*>(node)) {
            const char* text = label->getString();
            // Labels whose string is null or empty are left out.
            if (text && *text)
                texts.push_back({node, text});
        }
    }
    return texts;
}

bool textShown(const std::string& text, ve::VeNode* root)
{
    const std::vector<ShownText> texts = shownTexts(root);
    const std::vector<std::string> wanted = lines(text);
    // An empty text, or one made only of newlines, never counts as shown.
    if (wanted.empty())
        return false;
    // Each wanted line may match a different label, and only as a substring, so "Gold 10" is found
    // in a label reading "Gold 100".
    return std::all_of(wanted.begin(), wanted.end(), [&](const std::string& line) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const ShownText& t) { return t.text.find(line) != std::string::npos; });
    });
}

std::vector<ve::VeNode*> shownNodesOfClass(const std::string& name)
{
    std::vector<ve::VeNode*> out;
    for (ve::VeNode* node : shownNodes())
        if (className(node) == name)
            out.push_back(node);
    return out;
}

std::vector<ve::VeNode*> shownTips()
{
    // Matched by exact class name, so a subclass with a name of its own is not taken as a tip.
    static const char* const kinds[] = {"TipLayer", "UITipLayer", "BuyTipLayer", "RewardTipLayer"};
    std::vector<ve::VeNode*> out;
    for (ve::VeNode* node : shownNodes()) {
        const std::string name = className(node);
        if (std::find(std::begin(kinds), std::end(kinds), name) != std::end(kinds))
            out.push_back(node);
    }
    return out;
}

std::vector<ve::VeNode*> shownArmatures(const std::string& name)
{
    std::vector<ve::VeNode*> out;
    for (ve::VeNode* node : shownNodes()) {
        auto* armature = dynamic_cast<ve::extension::VeArmature*>(node);
        if (armature && armature->getName() == name)
            out.push_back(node);
    }
    return out;
}

std::string listed(const std::vector<std::string>& items, size_t limit)
{
    std::string out;
    for (size_t i = 0; i < items.size() && i < limit; ++i)
        out += (i ? ", " : "") + items[i];
    // For example, 45 items with the default limit give the first 40 and then ", ... (45 in all)";
    // no items at all give "(none)".
    if (items.size() > limit)
        out += ", ... (" + std::to_string(items.size()) + " in all)";
    return out.empty() ? "(none)" : out;
}

ve::VePoint nodeCentre(ve::VeNode* node)
{
    // The box runs from the local origin over the content size and ignores the anchor, unlike
    // widgetCentre.
    const ve::VeSize& size = node->getContentSize();
    return node->convertToWorldSpace(ve::VePoint(size.width / 2, size.height / 2));
}

} // namespace scriptrun
