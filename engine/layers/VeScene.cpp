/*
 * Builds a scene node sized to the director's window and anchored at its centre, through the usual
 * create, init, then autorelease pattern.
 */
#include "engine/layers/VeScene.h"

#include "engine/core/VeDirector.h"

namespace ve {

VeScene::VeScene()
{
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(VePoint(0.5f, 0.5f));
}

VeScene* VeScene::create()
{
    auto* pRet = new VeScene();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

bool VeScene::init()
{
    VeDirector* pDirector = VeDirector::sharedDirector();
    // No director means no window size, so create releases the object and returns null.
    if (!pDirector) return false;
    setContentSize(pDirector->getWinSize());
    return true;
}

} // namespace ve
