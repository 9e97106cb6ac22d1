#include "Classes/training/ServantUpLevelTipLayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/SoundMgr.h"
#include "Classes/training/ServantUpLevelUILayer.h"
#include "Classes/training/TrainingRules.h"
#include "cscommon/table/ServantUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"

// Builds the popup shown after a hero's level-up. It plays a sound and shows the experience the
// owning screen reports as gained. It also shows the hero's bar within its new level. For
// KIND_LEVEL it adds the life and attack gained, taken as the hero's figures now minus the
// screen's figures from before the change. The popup closes itself with its button.
ServantUpLevelTipLayer* ServantUpLevelTipLayer::create(int packIndex, int kind, ServantUpLevelUILayer* owner) { return createNode<ServantUpLevelTipLayer>(packIndex, kind, owner); }

bool ServantUpLevelTipLayer::init(int packIndex, int kind, ServantUpLevelUILayer* owner)
{
    if (!TouchGroup::init() || !owner)
        return false;
    SoundMgr::instance().playEffect("sound/levelup00.mp3");
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    auto* close = layout.find<ve::ui::Button>("Button_25");
    auto* exp = layout.find<ve::ui::Label>("Label_3_0");
    auto* bar = layout.find<ve::ui::LoadingBar>("ProgressBar_24");
    auto* gains = layout.find<ve::ui::Widget>("Panel_27");
    auto* life = layout.find<ve::ui::Label>("Label_3_2_3");
    auto* atk = layout.find<ve::ui::Label>("Label_3_2_3_4");
    if (!layout.ok())
        return false;
    close->addTouchEventListener(this, toucheventselector(ServantUpLevelTipLayer::menuEventClose));
    // The screen's gained figure is read at creation, so the popup keeps it even if the screen
    // changes later.
    exp->setText("+" + std::to_string(owner->getGainedExp()));
    const PBPlayerServantCoreWraper core = LogicPlayer::instance().getServantPack(packIndex);
    // The bar is the hero's experience in its current level against what that level needs, as
    // computed by training::percentOf.
    bar->setPercent(training::percentOf(core.getCurLevelExp(), getServantLevelExp(core.getIdType(), core.getLevel())));
    // Any kind other than KIND_EXP shows the gains panel.
    if (kind == KIND_EXP) {
        gains->setVisible(false);
        return true;
    }
    gains->setVisible(true);
    // The before figures are recorded by the screen on each poll in which the level did not
    // change, so they hold the last values from before the level-up.
    life->setText("+" + std::to_string(core.getLife() - owner->getLifeBefore()));
    atk->setText("+" + std::to_string(core.getAtk() - owner->getAtkBefore()));
    return true;
}

void ServantUpLevelTipLayer::menuEventClose(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    // Retained so removal cannot free the layer while this handler still runs.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}
