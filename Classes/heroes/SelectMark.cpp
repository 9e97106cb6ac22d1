/*
 * Adds or removes a cell's mark image and keeps the cell's pointer in step with it, so repeated
 * calls with the same flag change nothing.
 */
#include "Classes/heroes/SelectMark.h"

#include "engine/ui/ImageView.h"

namespace heroes {

void showSelectMark(ve::VeNode* cell, ve::ui::ImageView*& mark, bool selected)
{
    if (selected) {
        if (mark)
            return;
        mark = ve::ui::ImageView::create();
        // If creating the mark fails the pointer stays null, and the next selected call tries
        // again.
        if (!mark)
            return;
        mark->loadTexture(SELECT_MARK_IMAGE);
        cell->addChild(mark, SELECT_MARK_Z);
    } else if (mark) {
        mark->removeFromParentAndCleanup(true);
        mark = nullptr;
    }
}

} // namespace heroes
