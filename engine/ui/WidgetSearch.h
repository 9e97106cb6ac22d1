#pragma once
// Searches of a widget tree: depth first, pre-order, first match wins; null when the root is
// null or nothing matches.

namespace ve::ui {

class Widget;

Widget* findWidgetByTag(Widget* root, int tag);
Widget* findWidgetByName(Widget* root, const char* name);
Widget* findWidgetByActionTag(Widget* root, int tag);
// Among direct widget children only: the one whose relative layout parameter has the name.
Widget* findChildByRelativeName(Widget* parent, const char* name);

} // namespace ve::ui
