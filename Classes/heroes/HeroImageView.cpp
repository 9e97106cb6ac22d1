/*
 * Creates a hero picture, loading a local texture only when a path is given.
 */
#include "Classes/heroes/HeroImageView.h"

#include "Classes/core/CreateNode.h"

HeroImageView* HeroImageView::create(const std::string& path)
{
    HeroImageView* view = createNode<HeroImageView>();
    if (view && !path.empty())
        view->loadTexture(path.c_str(), ve::ui::UI_TEX_TYPE_LOCAL);
    return view;
}
