/*
 * Searches a widget tree through the widget lists; a single recursive pre-order walk takes a
 * predicate, so the tag, name and action-tag searches differ only in it, while the relative-name
 * search scans direct children only.
 */
#include "engine/ui/WidgetSearch.h"

#include "engine/ui/Widget.h"

#include <cstring>

namespace ve::ui {

namespace {
template <class Match>
Widget* findFirst(Widget* root, const Match& match)
{
    if (!root) return nullptr;
    // The root itself is tested first, so a matching root is returned before any child.
    if (match(root)) return root;
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(root->getChildren(), obj)
    {
        if (Widget* found = findFirst(static_cast<Widget*>(obj), match)) return found;
    }
    return nullptr;
}
} // namespace

Widget* findWidgetByTag(Widget* root, int tag)
{
    return findFirst(root, [tag](Widget* w) { return w->getTag() == tag; });
}

Widget* findWidgetByName(Widget* root, const char* name)
{
    if (!name) return nullptr;
    // A null name returns null here rather than reaching strcmp.
    return findFirst(root, [name](Widget* w) { return std::strcmp(w->getName(), name) == 0; });
}

Widget* findWidgetByActionTag(Widget* root, int tag)
{
    return findFirst(root, [tag](Widget* w) { return w->getActionTag() == tag; });
}

Widget* findChildByRelativeName(Widget* parent, const char* name)
{
    if (!parent || !name) return nullptr;
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(parent->getChildren(), obj)
    {
        auto* child = static_cast<Widget*>(obj);
        // Children without a relative layout parameter are skipped.
        auto* parameter = static_cast<RelativeLayoutParameter*>(child->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
        if (parameter && std::strcmp(parameter->getRelativeName(), name) == 0) return child;
    }
    return nullptr;
}

} // namespace ve::ui
