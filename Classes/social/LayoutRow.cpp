/*
 * Initialises the row as an image view, then loads the layout file and attaches its root.
 */
#include "Classes/social/LayoutRow.h"

#include "Classes/common/ScreenLayout.h"

bool LayoutRow::loadRow(ScreenLayout& layout, const char* layoutFile)
{
    if (!ImageView::init())
        return false;
    if (!layout.load(layoutFile))
        return false;
    m_pLayout = layout.root();
    addChild(m_pLayout);
    return true;
}
