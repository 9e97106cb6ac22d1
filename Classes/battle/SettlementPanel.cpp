#include "Classes/battle/SettlementPanel.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/LogicPlayer.h"
#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ItemTable.h"
#include "cscommon/table/MasterTable.h"
#include "cscommon/table/ModelTable.h"
#include "cscommon/table/MonsterTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TouchGroup.h"

#include <algorithm>

namespace {
constexpr float kPrizeScale = 0.9f;
} // namespace

std::string activeCaptainHead()
{
    const LogicPlayer& player = LogicPlayer::instance();
    const int active = player.getBattleArrayActive();
    if (active < 0 || active >= BATTLE_ARRAY_NUM)
        return std::string();
    const PBBattleArrayWraper array = player.getBattleArrayGroup(active);
    const int captain = array.getCaptainIndex();
    if (captain < 0 || captain >= array.sizeBattleChar())
        return std::string();
    const int slot = array.getBattleChar(captain);
    if (slot < 0 || slot >= LogicPlayer::sizeServantPack())
        return std::string();
    const int id = player.getServantPack(slot).getIdType();
    int model = -1;
    if (HeroTable::instance()->isHasHeroElement(id))
        model = HeroTable::instance()->getHeroElement(id).MODEL;
    else if (MonsterTable::instance()->isHasMonsterElement(id))
        model = MonsterTable::instance()->getMonsterElement(id).MODEL;
    return model == -1 ? std::string() : ModelTable::instance()->getModelElement(model).HEAD;
}

int experiencePercent(int exp, int levelExp)
{
    if (levelExp <= 0)
        return 100;
    return static_cast<int>(std::clamp(static_cast<long long>(exp) * 100 / levelExp, 0LL, 100LL));
}

std::string prizeImage(int id)
{
    if (id > 1000000 && id < 1100000)
        return ItemTable::instance()->getItemElement(id).RESOURCES;
    if (id > 900000 && id < 1000000) {
        const int model = HeroTable::instance()->getHeroElement(id).MODEL;
        return ModelTable::instance()->getModelElement(model).HEAD;
    }
    return std::string();
}

bool SettlementPanel::load()
{
    auto* made = ve::ui::TouchGroup::create();
    if (!made)
        return false;
    ScreenLayout layout;
    if (!layout.loadInto(made, LAYOUT_FILE))
        return false;
    prizeArea = layout.find<ve::ui::Widget>("Panel_42");
    friendFrame = layout.find<ve::ui::Widget>("friendkuang");
    close = layout.find<ve::ui::Button>("Button_40");
    captainHead = layout.find<ve::ui::ImageView>("Image_player_icon");
    name = layout.find<ve::ui::Label>("Label_player_name");
    coins = layout.find<ve::ui::Label>("Label_player_coin_num");
    exp = layout.find<ve::ui::Label>("Label_player_exp_num");
    expBar = layout.find<ve::ui::LoadingBar>("ProgressBar_exp");
    tip = layout.find<ve::ui::Label>("Label_tip");
    servantButton = layout.find<ve::ui::Button>("Button_servant");
    runeButton = layout.find<ve::ui::Button>("Button_lingzhou");
    for (int i = 0; i < PRIZE_SLOTS; ++i) {
        const std::string n = std::to_string(i + 1);
        prizeFrames[i] = layout.find<ve::ui::ImageView>(("icon_" + n).c_str());
        prizeImages[i] = layout.find<ve::ui::ImageView>(("prize_" + n).c_str());
        prizeCounts[i] = layout.find<ve::ui::Label>(("Label_num_" + n).c_str());
    }
    if (!layout.ok())
        return false;
    group = made;
    friendFrame->setEnabled(false);
    return true;
}

void SettlementPanel::showPlayer()
{
    const std::string head = activeCaptainHead();
    if (!head.empty())
        captainHead->loadTexture(head.c_str());
    const LogicPlayer& player = LogicPlayer::instance();
    name->setText(player.getBaseNickName());
    expBar->setPercent(
        experiencePercent(player.getBaseExp(), MasterTable::instance()->getMasterElement(player.getBaseLevel()).EXP));
}

void SettlementPanel::showPrize(const PBBattlePrizeWraper& prize)
{
    const std::vector<int32_t>& ids = prize.getPrize();
    const std::vector<int32_t>& counts = prize.getPrizeCount();
    const bool any = std::any_of(ids.begin(), ids.end(), [](int32_t id) { return id != -1; });
    prizeArea->setVisible(any);
    for (ve::ui::ImageView* frame : prizeFrames)
        frame->setVisible(false);
    int slot = 0;
    for (size_t i = 0; i < ids.size() && slot < PRIZE_SLOTS; ++i) {
        if (ids[i] == -1)
            continue;
        prizeFrames[slot]->setVisible(true);
        prizeImages[slot]->setScale(kPrizeScale);
        prizeCounts[slot]->setVisible(true);
        prizeCounts[slot]->setText(std::to_string(i < counts.size() ? counts[i] : 0));
        const std::string image = prizeImage(ids[i]);
        if (!image.empty())
            prizeImages[slot]->loadTexture(image.c_str());
        ++slot;
    }
    coins->setText(std::to_string(prize.getCoin()));
    exp->setText("+" + std::to_string(prize.getExp()));
}
