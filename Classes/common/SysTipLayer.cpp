/*
 * Hosts the system tips as children of one layer held in a static pointer, so the static show
 * calls need no handle. init fills a number-to-text map from the text table. show builds a
 * one-button TipLayer, makes room, adds it on top and re-dims the stack. The closing callbacks
 * re-dim the stack without the leaving tip, and the quit callback then ends the game.
 */
#include "Classes/common/SysTipLayer.h"

#include "Classes/common/TipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/FaultFlood.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/WaitRequestLayer.h"
#include "cscommon/table/UITextTableUtil.h"

#include <algorithm>

// Set by the last layer to init; a destructor clears it only while it still points at that layer.
SysTipLayer* SysTipLayer::s_instance = nullptr;

namespace {
// Tags a tip whose confirmation ends the game.
constexpr int kQuitTipTag = 1;
} // namespace

SysTipLayer* SysTipLayer::create() { return createNode<SysTipLayer>(); }

SysTipLayer::~SysTipLayer()
{
    if (s_instance == this)
        s_instance = nullptr;
}

bool SysTipLayer::init()
{
    if (!VeLayer::init())
        return false;
    s_instance = this;
    setTouchEnabled(true);
    static const struct {
        int id;
        const char* key;
    } kTips[] = {
        {16, "nin_de_hao_you_shang_xian_yi_man"},
        {17, "dui_fang_hao_you_shang_xian_yi_man"},
        {1, "ying_xiong_bei_bao_kong_jian_bu_zu"},
        {5, "suo_xv_jin_bi_bu_zu"},
        {6, "suo_xv_zuan_shi_bu_zu"},
        {7, "suo_xv_you_qing_dian_bu_zu"},
        {2, "suo_xv_zhan_ji_bu_zu"},
        {3, "suo_xv_sheng_wang_bu_zu"},
        {4, "suo_xy_ji_fen_bu_zu"},
        {8, "suo_xv_jun_tuan_gong_xian_bu_zu"},
        {9, "suo_xv_hong_bao_shi_sui_pian_bu_zu"},
        {10, "suo_xv_lan_bao_shi_sui_pian_bu_zu"},
        {11, "suo_xv_huang_bao_shi_sui_pian_bu_zu"},
        {12, "suo_xv_ti_li_bu_zu"},
        {14, "zeng_yu_mo_li_da_dao_shang_xian"},
        {15, "ling_qu_mo_li_da_dao_shang_xian"},
    };
    for (const auto& tip : kTips)
        m_tips[tip.id] = UITextTableUtil::instance()->getText(tip.key);
    return true;
}

std::string SysTipLayer::tipText(int id) const
{
    auto it = m_tips.find(id);
    if (it != m_tips.end())
        return it->second;
    // A number the map lacks, such as 13, is shown through the undefined-tip text with the number
    // formatted in.
    return UITextTableUtil::instance()->formatText(UNDEFINED_TIP_KEY, id);
}

void SysTipLayer::show(const std::string& text, bool quit)
{
    if (!s_instance) {
        GAME_LOG("system tip not shown (no tip layer): %s", text.c_str());
        return;
    }
    // The listener is bound to this layer, not to the tip, so every close comes back here to
    // re-dim the stack.
    CallbackListener listener = quit ? CallbackListener(s_instance, &SysTipLayer::onQuitTipClosed)
                                     : CallbackListener(s_instance, &SysTipLayer::onTipClosed);
    TipLayer* tip = TipLayer::createTip(TipLayer::BUTTON_CONFIRM, text, listener);
    if (!tip) {
        GAME_LOG("system tip could not be made: %s", text.c_str());
        return;
    }
    tip->setTouchPriority(TipLayer::OVERLAY_TOUCH_PRIORITY);
    if (quit)
        tip->setTag(kQuitTipTag);
    // Room is made before adding, so adding here never takes the stack past MAX_TIPS: with 8
    // standing, one is dropped and the new tip makes 8 again.
    s_instance->makeRoom();
    s_instance->addChild(tip, 0);
    // Null leaves no tip out: the new tip, last among the children, shows its dim and every other
    // hides it.
    s_instance->dimTopTip(nullptr);
    // A tip raised while a pressed request awaits its answer is answered over the wait.
    WaitRequestLayer::dialogOpened(tip);
}

std::vector<TipLayer*> SysTipLayer::standingTips() const
{
    std::vector<TipLayer*> tips;
    ve::VeArray* children = m_pChildren;
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (auto* tip = dynamic_cast<TipLayer*>(children->objectAtIndex(i)))
            tips.push_back(tip);
    }
    return tips;
}

void SysTipLayer::makeRoom()
{
    std::vector<TipLayer*> tips = standingTips();
    while (tips.size() >= MAX_TIPS) {
        // The oldest tip without the quit tag goes first; only when all carry it does the very
        // oldest go.
        auto dropped = std::find_if(tips.begin(), tips.end(), [](TipLayer* tip) { return tip->getTag() != kQuitTipTag; });
        if (dropped == tips.end())
            dropped = tips.begin();
        qx::countFault("system tips", "dropped unanswered, the oldest first");
        (*dropped)->removeFromParentAndCleanup(true);
        tips.erase(dropped);
    }
}

void SysTipLayer::dimTopTip(const ve::VeObject* leaving)
{
    std::vector<TipLayer*> tips = standingTips();
    // A closing tip is still a child while its listener runs, since TipAnswer::give removes it
    // only after notifying, so it is left out here by hand.
    tips.erase(std::remove(tips.begin(), tips.end(), leaving), tips.end());
    for (size_t i = 0; i < tips.size(); ++i)
        tips[i]->setDimShown(i + 1 == tips.size());
}

void SysTipLayer::showTip(std::string key) { show(UITextTableUtil::instance()->getText(key), false); }

void SysTipLayer::showTipText(std::string text) { show(text, false); }

void SysTipLayer::showTipAndQuit(std::string key) { show(UITextTableUtil::instance()->getText(key), true); }

void SysTipLayer::showTipById(int id)
{
    if (!s_instance) {
        GAME_LOG("system tip %d not shown (no tip layer)", id);
        return;
    }
    show(s_instance->tipText(id), false);
}

void SysTipLayer::onTipClosed(ve::VeObject* tip) { dimTopTip(tip); }

void SysTipLayer::onQuitTipClosed(ve::VeObject* tip)
{
    dimTopTip(tip);
    // The quit tip has only a confirm button, so any answer to it ends the game.
    GameMainScene::quitGame();
}
