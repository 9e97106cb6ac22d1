/*
 * Builds the sweep result pop-up: the checkpoint's scene, when the table names one, sits behind a
 * SettlementPanel filled from the granted prize. The panel's close handler calls the owner's
 * finishSweep, and the owner removes this layer on a later frame.
 */
#include "Classes/campaign/SaoDangLayer.h"

#include "Classes/battle/SettlementPanel.h"
#include "Classes/campaign/SelGuankaDetailLayer.h"
#include "Classes/core/CreateNode.h"
#include "cscommon/table/TableUtil.h"
#include "engine/render/VeSprite.h"

SaoDangLayer* SaoDangLayer::create(SelGuankaDetailLayer* owner, const PBBattlePrizeWraper& prize)
{
    return createNode<SaoDangLayer>(owner, prize);
}

bool SaoDangLayer::init(SelGuankaDetailLayer* owner, const PBBattlePrizeWraper& prize)
{
    if (!VeLayer::init())
        return false;
    m_pOwner = owner;
    // The checkpoint is found by the owner's current chapter and section. An empty scene name only
    // leaves the panel without a backdrop.
    const CheckpointElement e = TableUtil::instance()->getCheckpoint(owner->getChapter(), owner->getSection());
    if (!e.SCENCE.empty()) {
        if (ve::VeSprite* scene = ve::VeSprite::create(e.SCENCE.c_str())) {
            scene->setPosition(ve::VePoint(512, 307));
            addChild(scene);
        }
    }
    // A panel that cannot be built fails the whole pop-up, so the owner's create returns null.
    m_pPanel = SettlementPanel::create();
    if (!m_pPanel)
        return false;
    addChild(m_pPanel, 1);
    m_pPanel->hideFriend();
    // Ids outside the hero and item ranges take no slot; each slot shows its prize's own count.
    m_pPanel->showPrizes(prize, SettlementPanel::OtherPrize::Skip);
    m_pPanel->showPlayer(prize.getCoin());
    m_pPanel->showExpGain(prize.getExp());
    // The handler captures the owner pointer by value, so it relies on the owner outliving the
    // panel.
    SelGuankaDetailLayer* list = m_pOwner;
    m_pPanel->setCloseHandler([list] { list->finishSweep(); });
    m_pPanel->addVictoryShow(this, Z_VICTORY_BANNER);
    return true;
}
