/*
 * Runs the corps science screen: one row per science branch, a detail panel for the selected
 * branch, and coin and diamond donations to level up that branch. The first FIRST_ROWS rows are
 * built and filled during init, and the rest 0.2 s later. Each row is filled from the player's
 * corps skills and the corps table. A donation sends an upskill request, turns off both donate
 * buttons, and polls until the request finishes. It then compares the player's money with the
 * amount saved before and refreshes the rows, the panel and the remaining-count label.
 */
#include "Classes/social/CorpScienceUI.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/SysTipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/modules/CorpsModule.h"
#include "Classes/social/CorpsTabs.h"
#include "Classes/social/ScienceItemUI.h"
#include "Classes/social/SocialRules.h"
#include "cscommon/table/CorpsTable.h"
#include "cscommon/table/PriceTableUtil.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TouchGroup.h"

namespace {
// One branch's text-table keys, plus the CorpsElement columns that give its effect value and its
// level-up experience.
struct Branch {
    const char* name;
    const char* description;
    const char* effect;
    // Member pointers, so fillBranchRow reads the same table row through the column that belongs
    // to each branch.
    int CorpsElement::*effectColumn;
    int CorpsElement::*expColumn;
};

// A branch's index in this table is both its row index and its index in the player's corps skills.
const Branch kBranches[CorpScienceUI::BRANCHES] = {
    {"jun_tuan", "jun_tuan_deng_ji_tip", "jun_tuan_ren_shu", &CorpsElement::TO1, &CorpsElement::LV1},
    {"jin_bi_diao_luo", "jin_bi_diao_luo_tip", "jin_bi_zeng_jia_bi_lv", &CorpsElement::TO2, &CorpsElement::LV2},
    {"jian_zhi_qi_shi", "jia_bing_tip", "jian_bing_gong_xue_zeng_fu", &CorpsElement::TO3, &CorpsElement::LV3},
    {"qiang_zhi_qi_shi", "qiang_bing_tip", "qiang_bing_gong_xue_zeng_fu", &CorpsElement::TO4, &CorpsElement::LV4},
    {"gong_zhi_qi_shi", "gong_bing_tip", "gong_bing_gong_xue_zeng_fu", &CorpsElement::TO5, &CorpsElement::LV5},
    {"qi_bing_label", "qi_bing_tip", "qi_bing_gong_xue_zeng_fu", &CorpsElement::TO6, &CorpsElement::LV6},
    {"an_sha_zhe_label", "ci_ke_tip", "ci_ke_gong_xue_zeng_fu", &CorpsElement::TO7, &CorpsElement::LV7},
    {"mo_shu_shi_label", "fa_shi_tip", "fa_shi_gong_xue_zeng_fu", &CorpsElement::TO8, &CorpsElement::LV8},
    {"kuang_zhan_shi_label", "kuang_zhan_tip", "kuang_zhan_gong_xue_zeng_fu", &CorpsElement::TO9, &CorpsElement::LV9},
    {"shang_dian_gai_lv", "shop_tip", "shang_dian_kai_qi_wei_zhi_shu_liang", &CorpsElement::TO101,
     &CorpsElement::LV10},
};

// At this level or above no next-level effect is filled in.
constexpr int MAX_BRANCH_LEVEL = 10;

// Looks up a display string in the UI text table by key.
std::string text(const char* key) { return UITextTableUtil::instance()->getText(key); }
} // namespace

CorpScienceUI* CorpScienceUI::create() { return createNode<CorpScienceUI>(); }

bool CorpScienceUI::init() { return VeLayer::init() && initUI(); }

bool CorpScienceUI::initUI()
{
    ScreenLayout layout;
    m_pGroup = layout.loadIntoNewGroup(this, LAYOUT_FILE);
    if (!m_pGroup)
        return false;
    m_pRoot = layout.root();
    m_pScrollView = layout.find<ve::ui::ScrollView>("myscrollview");
    m_pTodayTimes = layout.find<ve::ui::Label>("todaytimes");
    m_pLevelNum = layout.find<ve::ui::Label>("levelnum");
    m_pSkillName = layout.find<ve::ui::Label>("skillname");
    m_pCoinBtn = layout.find<ve::ui::Button>("moneybtn");
    m_pDiamondBtn = layout.find<ve::ui::Button>("diamondbtn");
    auto* close = layout.find<ve::ui::Button>("closebtn");
    auto* shop = layout.find<ve::ui::ImageView>("shopbtn");
    auto* member = layout.find<ve::ui::ImageView>("memberbtn");
    auto* apply = layout.find<ve::ui::ImageView>("applybtn");
    m_pCurrentState = layout.find<ve::ui::Label>("currentstate");
    m_pNextState = layout.find<ve::ui::Label>("nextstate");
    m_pProgress = layout.find<ve::ui::LoadingBar>("myprogressbar");
    if (!layout.ok())
        return false;

    m_nPrevious = m_nSelected = 0;
    // The row cursor starts one pitch below this inner height.
    m_pScrollView->setInnerContainerSize(ve::VeSize(512, 1540));
    showTodayTimes();
    m_pCoinBtn->addTouchEventListener(this, toucheventselector(CorpScienceUI::onCoinDonateTouched));
    m_pDiamondBtn->addTouchEventListener(this, toucheventselector(CorpScienceUI::onDiamondDonateTouched));
    close->addTouchEventListener(this, toucheventselector(CorpScienceUI::onCloseTouched));
    for (ve::ui::ImageView* tab : {shop, member, apply})
        tab->setTouchEnabled(true);
    shop->addTouchEventListener(this, toucheventselector(CorpScienceUI::onShopTouched));
    member->addTouchEventListener(this, toucheventselector(CorpScienceUI::onMemberTouched));
    apply->addTouchEventListener(this, toucheventselector(CorpScienceUI::onApplyTouched));

    m_nNextRowY = static_cast<int>(m_pScrollView->getInnerContainerSize().height - ROW_PITCH);
    // Rows must exist before fillBranchRow and selectBranch can reach them by index.
    for (int i = 0; i < FIRST_ROWS; ++i)
        addRow();
    // Branch ids map row index to the branch sent in an upskill request; here it is the identity
    // mapping 0 to BRANCHES-1.
    for (int i = 0; i < BRANCHES; ++i)
        m_vBranchIds.push_back(i);
    for (int i = 0; i < FIRST_ROWS; ++i)
        fillBranchRow(i);
    // The remaining rows arrive on a one-shot timer; until then selectBranch and fillBranchRow
    // ignore their indices.
    scheduleOnce(schedule_selector(CorpScienceUI::addRemainingRows), 0.2f);
    selectBranch(0);
    return true;
}

void CorpScienceUI::addRow()
{
    ScienceItemUI* row = ScienceItemUI::create(ScienceItemUI::LAYOUT_FILE);
    if (!row) {
        // A failed row still takes its slot as null, so row indices keep lining up with branch
        // indices.
        m_vRows.push_back(nullptr);
        return;
    }
    m_pScrollView->addChild(row);
    row->setPositionY(static_cast<float>(m_nNextRowY));
    m_nNextRowY -= static_cast<int>(ROW_PITCH);
    m_vRows.push_back(row);
}

void CorpScienceUI::addRemainingRows(float)
{
    // Rows are added before they are filled, for the same reason as in initUI.
    for (int i = FIRST_ROWS; i < BRANCHES; ++i)
        addRow();
    for (int i = FIRST_ROWS; i < BRANCHES; ++i)
        fillBranchRow(i);
}

void CorpScienceUI::fillBranchRow(int branch)
{
    // Out-of-range branches and failed rows are skipped.
    if (branch < 0 || branch >= static_cast<int>(m_vRows.size()) || !m_vRows[branch])
        return;
    ScienceItemUI* row = m_vRows[branch];
    const Branch& b = kBranches[branch];
    row->setName(text(b.name));
    const PBCorpsSkillWraper skill = LogicPlayer::instance().getCorpsSkills(branch);
    const int level = skill.getLevel();
    row->setLevelText(std::to_string(level));
    row->setDes(text(b.description));
    row->setup();
    row->setIndex(branch);
    row->setOwner(this);
    CorpsTable* table = CorpsTable::instance();
    const CorpsElement now = table->getCorpsElement(level);
    // The effect label is the text-table string, a space, and the table value for the current
    // level.
    row->setCurrentEffect(text(b.effect) + " " + std::to_string(now.*b.effectColumn));
    if (level < MAX_BRANCH_LEVEL) {
        // Below the top level the next-level value comes from the table row for level + 1.
        const CorpsElement next = table->getCorpsElement(level + 1);
        row->setNextEffect(text(b.effect) + " " + std::to_string(next.*b.effectColumn));
    }
    row->setExp(skill.getExp());
    // The level-up threshold comes from the current level's row.
    row->setLevelUpExp(now.*b.expColumn);
}

void CorpScienceUI::showTodayTimes()
{
    // The count shown is coin donations left today: a limit of 10 with 3 done shows 7. Only the
    // coin counter is used, even after a diamond donation.
    m_pTodayTimes->setText(std::to_string(PriceTableUtil::instance()->getCorpsContributeLimit(CORPS_CONTRIBUTE_COIN10) -
                                          LogicPlayer::instance().getDayLimitCorpsContribute10Times()));
}

void CorpScienceUI::selectBranch(int index)
{
    if (index < 0 || index >= static_cast<int>(m_vRows.size()) || !m_vRows[index])
        return;
    // The previous row loses its highlight before the new row gains one, so choosing the same
    // branch again leaves it highlighted.
    m_nPrevious = m_nSelected;
    m_nSelected = index;
    if (m_nPrevious < static_cast<int>(m_vRows.size()) && m_vRows[m_nPrevious])
        m_vRows[m_nPrevious]->unhighlight();
    ScienceItemUI* row = m_vRows[index];
    row->highlight();
    // The detail panel copies the selected row's texts and progress.
    m_pSkillName->setText(row->getName());
    m_pLevelNum->setText(row->getLevelText());
    m_pCurrentState->setText(row->getCurrentEffect());
    m_pNextState->setText(row->getNextEffect());
    m_pProgress->setPercent(static_cast<int>(row->getProgress()));
}

void CorpScienceUI::donate(int kind, bool canPay, const char* payTip, int doneToday)
{
    // The checks run in order: can the player pay, then the daily limit for this kind, then the
    // send. Each failed check shows its tip and stops.
    if (!canPay) {
        SysTipLayer::showTip(payTip);
        return;
    }
    const int limit = PriceTableUtil::instance()->getCorpsContributeLimit(kind);
    if (!SocialRules::canDonate(limit, doneToday)) {
        SysTipLayer::showTip("juan_xian_da_dao_shang_xian");
        return;
    }
    const SendResult sent = CorpsModule::instance().requestCorpsUpskill(static_cast<signed char>(m_vBranchIds[m_nSelected]),
                                                                       static_cast<signed char>(kind));
    // A request that was not sent changes nothing, and the buttons stay on.
    if (!sent.sent)
        return;
    m_nDonationSeq = sent.seq;
    m_nDonationKind = kind;
    // The balance of the paid currency is saved so the result can be measured once the request
    // finishes.
    m_nMoneyBeforeDonation = kind == CORPS_CONTRIBUTE_COIN10 ? LogicPlayer::instance().getMoneyCoin()
                                                             : LogicPlayer::instance().getMoneyDiamond();
    // Both donate buttons stay off until the request finishes, which stops a second donation from
    // overlapping.
    m_pCoinBtn->setTouchEnabled(false);
    m_pDiamondBtn->setTouchEnabled(false);
    schedule(schedule_selector(CorpScienceUI::waitDonation), 0.2f);
}

void CorpScienceUI::onCoinDonateTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    const LogicPlayer& player = LogicPlayer::instance();
    // A coin donation needs at least COIN_DONATION coins and counts against the 10-times daily
    // counter.
    donate(CORPS_CONTRIBUTE_COIN10, player.getMoneyCoin() >= COIN_DONATION, "jin_bi_bu_zu",
           player.getDayLimitCorpsContribute10Times());
}

void CorpScienceUI::onDiamondDonateTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    const LogicPlayer& player = LogicPlayer::instance();
    // A diamond donation needs at least DIAMOND_DONATION diamonds and counts against the 20-times
    // daily counter.
    donate(CORPS_CONTRIBUTE_DIAMOND20, player.getMoneyDiamond() >= DIAMOND_DONATION, "zuan_shi_bu_zu",
           player.getDayLimitCorpsContribute20Times());
}

void CorpScienceUI::waitDonation(float)
{
    // Polling goes on every 0.2 s while the request is still open.
    if (WaitRequestLayer::isRequestInProcess(m_nDonationSeq))
        return;
    m_pCoinBtn->setTouchEnabled(true);
    m_pDiamondBtn->setTouchEnabled(true);
    unschedule(schedule_selector(CorpScienceUI::waitDonation));
    showDonationResult();
}

void CorpScienceUI::showDonationResult()
{
    const bool coins = m_nDonationKind == CORPS_CONTRIBUTE_COIN10;
    const LogicPlayer& player = LogicPlayer::instance();
    // The amount taken is the balance before minus the balance now: 5000 before and 4000 after
    // gives 1000.
    const int given = m_nMoneyBeforeDonation - (coins ? player.getMoneyCoin() : player.getMoneyDiamond());
    // A refused donation took nothing: the server's own tip, if any, says why.
    if (given <= 0)
        return;
    // Every row is filled again, and the selected branch is chosen again, so the detail panel
    // shows the new level and progress.
    for (int i = 0; i < static_cast<int>(m_vRows.size()); ++i)
        fillBranchRow(i);
    selectBranch(m_nSelected);
    showTodayTimes();
    // The result is the game's own notice: a text table without it shows no empty box.
    const char* key = coins ? "juan_xian_jin_bi" : "juan_xian_zuan_shi";
    // The notice formats the amount taken into the text-table string for the currency paid.
    if (!text(key).empty())
        SysTipLayer::showTipText(UITextTableUtil::instance()->formatText(key, given));
}

void CorpScienceUI::onCloseTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        closeCorpsScreen();
}

void CorpScienceUI::onMemberTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openCorpsMembers();
}

void CorpScienceUI::onShopTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openCorpsShop(m_corpsData);
}

void CorpScienceUI::onApplyTouched(ve::VeObject*, ve::ui::TouchEventType type)
{
    if (type == ve::ui::TOUCH_EVENT_ENDED)
        openCorpsApplications(m_corpsData);
}
