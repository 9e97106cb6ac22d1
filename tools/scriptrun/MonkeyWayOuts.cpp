#include "tools/scriptrun/MonkeyWayOuts.h"

#include "Classes/arena/ArenaPreChallengeLayerNew.h"
#include "Classes/arena/PrepareArenaLayerNew.h"
#include "Classes/arena/RandomCheckPointLayer.h"
#include "Classes/arena/TrialSelTowerLayerNew.h"
#include "Classes/battle/SettlementPanel.h"
#include "Classes/campaign/GuanKaFriendAssistLayer.h"
#include "Classes/campaign/SelGuankaDetailLayer.h"
#include "Classes/campaign/SelGuankaLayer.h"
#include "Classes/common/BuyTipLayer.h"
#include "Classes/common/RewardTipLayer.h"
#include "Classes/common/UIBaseGuideLayer.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/heroes/AlterSelLayer.h"
#include "Classes/heroes/BuyCoinTipLayer.h"
#include "Classes/heroes/BuyDiamondLayer.h"
#include "Classes/heroes/BuyPhysicalTipLayer.h"
#include "Classes/heroes/HeroServantShowTipLayer.h"
#include "Classes/heroes/RuneCompoundUILayer.h"
#include "Classes/heroes/RunePromotionUILayer.h"
#include "Classes/heroes/StarterSelLayer.h"
#include "Classes/heroes/StoneSelLayer.h"
#include "Classes/heroes/TeamSelLayer.h"
#include "Classes/home/EmailContentLayer.h"
#include "Classes/home/EmailLayer.h"
#include "Classes/home/MainMenu.h"
#include "Classes/home/MainMenuMoney.h"
#include "Classes/home/QianDaoUILayer.h"
#include "Classes/home/SetingLayer.h"
#include "Classes/home/TaskLayer.h"
#include "Classes/home/ZhuChengLayer.h"
#include "Classes/login/LandingLayer.h"
#include "Classes/login/LoginLayer.h"
#include "Classes/login/RegisterLayer.h"
#include "Classes/social/CorpApplyUI.h"
#include "Classes/social/CorpMemberUI.h"
#include "Classes/social/CorpScienceUI.h"
#include "Classes/social/CorpShopUI.h"
#include "Classes/social/CorpsBgUI.h"
#include "Classes/social/FriendListUILayer.h"
#include "Classes/summons/YingLingDianInfoLayer.h"
#include "Classes/summons/YingLingDianOneLayer.h"
#include "Classes/summons/YingLingDianTenLayer.h"
#include "Classes/summons/YingLingDianTypeLayerNew.h"
#include "Classes/training/ForgetSkillTipLayer.h"
#include "Classes/training/ForgetSkillUILayer.h"
#include "Classes/training/HeroSkillTrain.h"
#include "Classes/training/SelSkillHero.h"
#include "Classes/training/SelectMaterialForUpLevelLayer.h"
#include "Classes/training/SelectServantUpLevelLayer.h"
#include "Classes/training/ServantUpLevelTipLayer.h"
#include "Classes/training/ServantUpLevelUILayer.h"

#include "Classes/common/VeMenuItemSpriteSimple.h"
#include "engine/menu/VeMenuItem.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTextureCache.h"
#include "engine/ui/Widget.h"

#include <algorithm>

namespace scriptrun {

namespace {

// The back arrow of the checkpoint map and the server list, the chat panel's minimise button,
// and the items of the menu a sender's name opens in the chat (private talk, add as a friend).
const char* const kBackArrow = "common/btnback.png";
const char* const kChatMinimise = "chat/menutosmall.png";
const char* const kChatWhisper = "chat/privatetalk.png";
const char* const kChatAddFriend = "chat/addfriend.png";

WayOut widget(const char* name)
{
    WayOut way;
    way.name = name;
    return way;
}

WayOut widgetIn(const char* parent, const char* name)
{
    WayOut way = widget(name);
    way.parent = parent;
    return way;
}

WayOut picture(const char* file)
{
    WayOut way;
    way.kind = WayOut::Picture;
    way.name = file;
    return way;
}

WayOutRow row(const char* holder, HolderKind kind, std::vector<std::string> layouts = {}, std::vector<WayOut> ways = {})
{
    return {holder, kind, std::move(layouts), std::move(ways)};
}

// A screen with a tutorial (UIBaseGuideLayer) may show the tutorial's dialog over it, in a touch
// group of the screen's own; a tap on its picture finishes the step and takes it away.
WayOutRow guided(WayOutRow r)
{
    r.layouts.emplace_back(UIBaseGuideLayer::DIALOG_FILE);
    r.ways.push_back(widget("backimage"));
    return r;
}

WayOutTable makeTable()
{
    using K = HolderKind;
    return {
        // Tips: every button answers.
        row("TipLayer", K::Tip),
        row("UITipLayer", K::Tip, {UITipLayer::LAYOUT_FILE},
            {widget("Button_queding"), widget("Button_queding_1"), widget("Button_cancel")}),
        row("BuyTipLayer", K::Tip, {BuyTipLayer::LAYOUT_FILE}, {widget("Button_queding"), widget("Button_cancel")}),
        row("RewardTipLayer", K::Tip, {RewardTipLayer::LAYOUT_FILE}, {widget("Button_fetch")}),
        row("BuyPhysicalTipLayer", K::Tip, {BuyPhysicalTipLayer::LAYOUT_FILE},
            {widget("Button_queding"), widget("Button_cancel")}),
        row("BuyCoinTipLayer", K::Tip, {BuyCoinTipLayer::LAYOUT_FILE}, {widget("Button_queding"), widget("Button_cancel")}),
        row("ServantUpLevelTipLayer", K::Tip, {ServantUpLevelTipLayer::LAYOUT_FILE}, {widget("Button_25")}),

        // Pop-ups and dialogs over a screen. The forget question's OK sends the forgetting and
        // shows the result in its place; its cancel and the result's close leave it.
        row("BuyDiamondLayer", K::Popup, {BuyDiamondLayer::LAYOUT_FILE}, {widget("btn_cls")}),
        row("ForgetSkillTipLayer", K::Popup, {ForgetSkillTipLayer::LAYOUT_FILE},
            {widget("Button_cancel"), widget("Button_27")}),
        // A tap anywhere on the hero's tip but its skills.
        row("HeroServantShowTipLayer", K::Popup, {HeroServantShowTipLayer::LAYOUT_FILE}, {widget("Panel")}),
        row("SelectServantUpLevelLayer", K::Popup, {SelectServantUpLevelLayer::LAYOUT_FILE},
            {widget("Image_6_0"), widget("Button_172")}),
        row("SelectMaterialForUpLevelLayer", K::Popup, {SelectMaterialForUpLevelLayer::LAYOUT_FILE},
            {widget("Button_19"), widget("Button_20")}),
        row("EmailLayer", K::Popup, {EmailLayer::LAYOUT_FILE}, {widget("deco_mail_close")}),
        row("EmailContentLayer", K::Popup, {EmailContentLayer::LAYOUT_FILE}, {widget("Image_return")}),
        row("SetingLayer", K::Popup, {SetingLayer::LAYOUT_FILE}, {widget("btn_close")}),
        // The task list, and over it the panel of a finished task, whose collect button sends
        // the claim and hides the panel.
        guided(row("TaskLayer", K::Popup, {TaskLayer::LAYOUT_FILE, TaskLayer::PANEL_FILE},
                   {widget("Btn_close"), widget("complete_botton")})),
        // The day's sign-in: its button shows the prize's tip, whose OK takes the panel away.
        row("QianDaoUILayer", K::Popup, {QianDaoUILayer::LAYOUT_FILE}, {widget("button_qiandao")}),
        guided(row("GuanKaFriendAssistLayer", K::Popup, {GuanKaFriendAssistLayer::LAYOUT_FILE}, {widget("Button_528")})),
        row("SettlementPanel", K::Popup, {SettlementPanel::LAYOUT_FILE}, {widget("Button_40")}),
        // The account form, and in it the terms it shows.
        row("RegisterLayer", K::Popup, {RegisterLayer::LAYOUT_FILE}, {widget("btn_close"), widget("btn_close_protocol")}),
        row("ServerListLayer", K::Popup, {}, {picture(kBackArrow)}),

        // Screens. Their ways out open another screen; a screen without one (the main map, the
        // login) is left by its other controls, which the way-out check (MonkeyWatch.h) judges.
        guided(row("MainMapLayer", K::Screen)),
        row("LoginLayer", K::Screen, {LoginLayer::PANEL_FILE}),
        row("SelectInfoLayer", K::Screen),
        row("InterludeAnimation", K::Screen),
        guided(row("ZhuChengLayer", K::Screen, {ZhuChengLayer::LAYOUT_FILE}, {widget("Button_close")})),
        guided(row("SelGuankaLayer", K::Screen, {SelGuankaLayer::LAYOUT_FILE}, {widget("Button_close")})),
        guided(row("SelGuankaDetailLayer", K::Screen, {SelGuankaDetailLayer::LAYOUT_FILE}, {widget("Button_close")})),
        guided(row("TeamSelLayer", K::Screen, {TeamSelLayer::LAYOUT_FILE}, {widget("quit_btn")})),
        // The pickers of a battle array: close, or confirm, goes back to the formation.
        guided(row("HeroGroupSelLayer", K::Screen, {StarterSelLayer::LAYOUT_FILE, AlterSelLayer::LAYOUT_FILE},
                   {widget("closebtn"), widget("surebtn")})),
        guided(row("StarterSelLayer", K::Screen, {StarterSelLayer::LAYOUT_FILE}, {widget("closebtn"), widget("surebtn")})),
        guided(row("AlterSelLayer", K::Screen, {AlterSelLayer::LAYOUT_FILE}, {widget("closebtn"), widget("surebtn")})),
        guided(row("StoneSelLayer", K::Screen, {StoneSelLayer::LAYOUT_FILE}, {widget("closebtn"), widget("surebtn")})),
        guided(row("RuneCompoundUILayer", K::Screen, {RuneCompoundUILayer::LAYOUT_FILE}, {widget("closebtn")})),
        row("RunePromotionUILayer", K::Screen, {RunePromotionUILayer::LAYOUT_FILE}, {widget("closebtn")}),
        // The training screen, and over it the result of a training: its OK ("surebtn" of the
        // result's layout; the slots' own "surebtn" sends a request).
        row("HeroSkillTrain", K::Screen, {HeroSkillTrain::LAYOUT_FILE, HeroSkillTrain::RESULT_TIP},
            {widget("closebtn"), widgetIn("Panel", "surebtn")}),
        row("SelSkillHero", K::Screen, {SelSkillHero::LAYOUT_FILE}, {widget("closebtn")}),
        row("ForgetSkillUILayer", K::Screen, {ForgetSkillUILayer::LAYOUT_FILE}, {widget("Button_28")}),
        row("ServantUpLevelUILayer", K::Screen, {ServantUpLevelUILayer::LAYOUT_FILE}, {widget("bt_close")}),
        row("FriendListUILayer", K::Screen, {FriendListUILayer::LAYOUT_FILE}, {widget("Button_52")}),
        // The corps of a player in none, and over it the naming pop-up (its cancel; a tap beside
        // its panel leaves it too).
        row("CorpsBgUI", K::Screen, {CorpsBgUI::LAYOUT_FILE, CorpsBgUI::NAME_POPUP_FILE},
            {widget("closebtn"), widget("cancelbtn")}),
        row("CorpMemberUI", K::Screen, {CorpMemberUI::LAYOUT_FILE}, {widget("closebtn")}),
        row("CorpScienceUI", K::Screen, {CorpScienceUI::LAYOUT_FILE}, {widget("closebtn")}),
        row("CorpShopUI", K::Screen, {CorpShopUI::LAYOUT_FILE}, {widget("closebtn")}),
        row("CorpApplyUI", K::Screen, {CorpApplyUI::LAYOUT_FILE}),
        row("ArenaPreChallengeLayerNew", K::Screen, {ArenaPreChallengeLayerNew::LAYOUT_FILE}),
        // The arena, and in it the score and the ring panels, each with its way back.
        row("PrepareArenaLayerNew", K::Screen, {PrepareArenaLayerNew::LAYOUT_FILE},
            {widget("btn_quit"), widget("btn_return"), widget("btn_back_ring")}),
        row("TrialSelTowerLayerNew", K::Screen, {TrialSelTowerLayerNew::LAYOUT_FILE}, {widget("btn_close")}),
        row("RandomCheckPointLayer", K::Screen, {RandomCheckPointLayer::LAYOUT_FILE}, {widget("btn_close")}),
        row("TmxMapLayer", K::Screen, {}, {picture(kBackArrow)}),
        guided(row("YingLingDianTypeLayerNew", K::Screen, {YingLingDianTypeLayerNew::LAYOUT_FILE}, {widget("btn_close")})),
        guided(row("YingLingDianOneLayer", K::Screen, {YingLingDianOneLayer::LAYOUT_FILE}, {widget("btn_close")})),
        row("YingLingDianTenLayer", K::Screen, {YingLingDianTenLayer::LAYOUT_FILE}, {widget("btn_close"), widget("btn_finish")}),
        guided(row("YingLingDianInfoLayer", K::Screen, {YingLingDianInfoLayer::LAYOUT_FILE},
                   {widget("btn_close"), widget("btn_summon_close")})),

        // Parts of a screen or of the scene: they go with what holds them.
        guided(row("UIBaseGuideLayer", K::Part)),
        guided(row("MainMenu", K::Part, {MainMenu::LAYOUT_FILE})),
        row("MainMenuMoney", K::Part, {MainMenuMoney::LAYOUT_FILE}),
        // The chat: its button opens the panel, whose minimise button closes it again.
        row("TalkLayer", K::Part, {}, {picture(kChatMinimise)}),
        // The chat's menu of a tapped sender name: each item acts and takes it away (a tap beside
        // it does not; the panel's minimise button, a channel tab and another name do too).
        row("ChatPlayerMenu", K::Part, {}, {picture(kChatWhisper), picture(kChatAddFriend)}),
        row("LandingLayer", K::Part, {LandingLayer::LAYOUT_FILE}),
        row("UIBattleLayer", K::Part),
        row("MyMainTaskBattleLayer", K::Part),

        // Nothing to press of their own: what they show is held by the classes above.
        row("BackgroundNode", K::None),
        row("BattleFieldLayer", K::None),
        row("BattleRoleLayer", K::None),
        row("DiamondShopOffer", K::None),
        row("GameLogLayer", K::None),
        row("GameMainScene", K::None),
        row("GestureLayer", K::None),
        row("QuitLayer", K::None),
        row("RazerLayer", K::None),
        row("RazerTrackLayer", K::None),
        row("SaoDangLayer", K::None),
        row("SysTipLayer", K::None),
        row("TmxMapPlayerLayer", K::None),
        row("TowerBattleLayer", K::None),
        row("UIFuwenLayer", K::None),
        row("UIRoleBloodLayer", K::None),
        row("WaitRequestLayer", K::None),
    };
}

// Whether the menu item shows the picture (its normal image drawn from that file).
bool showsPicture(ve::VeMenuItem* item, const std::string& file)
{
    ve::VeNode* image = nullptr;
    if (auto* sprite = dynamic_cast<ve::VeMenuItemSprite*>(item))
        image = sprite->getNormalImage();
    else if (auto* simple = dynamic_cast<VeMenuItemSpriteSimple*>(item))
        image = simple->getNormalImage();
    auto* drawn = dynamic_cast<ve::VeSprite*>(image);
    return drawn && drawn->getTexture() &&
           drawn->getTexture() == ve::VeTextureCache::instance()->textureForKey(file.c_str());
}

} // namespace

std::string WayOut::describe() const
{
    if (kind == Picture)
        return "the menu item showing " + name;
    return parent.empty() ? name : parent + "/" + name;
}

const WayOutTable& wayOutTable()
{
    static const WayOutTable table = makeTable();
    return table;
}

const WayOutRow* findWayOutRow(const WayOutTable& table, const std::string& holder)
{
    const auto found =
        std::find_if(table.begin(), table.end(), [&holder](const WayOutRow& r) { return r.holder == holder; });
    return found == table.end() ? nullptr : &*found;
}

bool isWayOut(const WayOutTable& table, const Control& control)
{
    const WayOutRow* r = findWayOutRow(table, control.holder);
    if (!r)
        return false;
    // A tip's dimmed background is a menu item too, and answers nothing.
    if (r->kind == HolderKind::Tip && (control.kind == "Button" || control.kind == "MenuItemBtn"))
        return true;
    for (const WayOut& way : r->ways) {
        if (way.kind == WayOut::Widget && !control.item && control.name == way.name &&
            (way.parent.empty() || control.parent == way.parent))
            return true;
        if (way.kind == WayOut::Picture && control.item && showsPicture(control.item, way.name))
            return true;
    }
    return false;
}

std::vector<std::string> unknownHolders(const WayOutTable& table, const PlayerChoices& choices)
{
    std::vector<std::string> unknown;
    for (const ControlGroup& group : choices.groups) {
        const WayOutRow* r = findWayOutRow(table, group.holder);
        if (r && r->kind != HolderKind::None)
            continue;
        std::string held;
        for (const Control& c : group.controls)
            held += (held.empty() ? "" : ", ") + c.describe();
        const std::string entry = group.holder + (r ? " (the table says it holds nothing; it holds " : " (holding ") + held + ")";
        if (std::find(unknown.begin(), unknown.end(), entry) == unknown.end())
            unknown.push_back(entry);
    }
    return unknown;
}

} // namespace scriptrun
