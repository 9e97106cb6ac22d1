#include "Classes/heroes/StoneImageView.h"

StoneImageView* StoneImageView::create(const std::string& path)
{
    auto* view = new StoneImageView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    if (!path.empty())
        view->loadTexture(path.c_str(), ve::ui::UI_TEX_TYPE_LOCAL);
    view->autorelease();
    return view;
}
