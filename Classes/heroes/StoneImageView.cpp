/*
 * Creates the picture node and loads the rune texture as a local file when a path is given.
 */
#include "Classes/heroes/StoneImageView.h"

#include "Classes/core/CreateNode.h"

StoneImageView* StoneImageView::create(const std::string& path)
{
    StoneImageView* view = createNode<StoneImageView>();
    // A null view is passed straight back to the caller.
    if (view && !path.empty())
        view->loadTexture(path.c_str(), ve::ui::UI_TEX_TYPE_LOCAL);
    return view;
}
