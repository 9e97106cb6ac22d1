#pragma once
// A list row of the corps screens: an image view holding its own copy of the row's layout file.
#include "engine/ui/ImageView.h"

class ScreenLayout;

class LayoutRow : public ve::ui::ImageView {
protected:
    // The row's own init, then the layout file read and its root added to the row; false when
    // either fails. The row then finds its widgets in `layout`.
    bool loadRow(ScreenLayout& layout, const char* layoutFile);

    ve::ui::Widget* m_pLayout = nullptr;
};
