#include "Classes/core/Purchase.h"

#include "Classes/core/GameMainScene.h"
#include "Classes/core/MyObserver.h"

Purchase& Purchase::instance()
{
    static Purchase s_instance;
    return s_instance;
}

Purchase::~Purchase()
{
    if (m_pWaitPanel)
        m_pWaitPanel->release();
}

void Purchase::buy(int index) { MyObserver::sharedInstance().buy(index); }

// Until the shop's layouts exist the panel is an empty layer that swallows nothing; it keeps
// its place at z-order 3001 over the active screen.
void Purchase::showWait()
{
    hideWait();
    ve::VeLayer* screen = GameMainScene::getActiveLayer();
    if (!screen)
        return;
    m_pWaitPanel = ve::VeLayer::create();
    m_pWaitPanel->retain();
    screen->addChild(m_pWaitPanel, 3001);
}

void Purchase::hideWait()
{
    if (!m_pWaitPanel)
        return;
    if (m_pWaitPanel->getParent())
        m_pWaitPanel->removeFromParentAndCleanup(true);
    m_pWaitPanel->release();
    m_pWaitPanel = nullptr;
}
