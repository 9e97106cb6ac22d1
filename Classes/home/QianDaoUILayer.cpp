/*
 * Shows the sign-in panel: one reward cell per login day with its amount from the optional table,
 * past days sealed, today selected and later days showing their bottom_finish image. The first
 * press of the sign-in button shows a tip with the day's prize, and closing that tip asks the main
 * map to refresh its guide and removes the panel.
 */
#include "Classes/home/QianDaoUILayer.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/home/MainMapLayer.h"
#include "cscommon/table/OptionalTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

#include <string>

QianDaoUILayer* QianDaoUILayer::create() { return createNode<QianDaoUILayer>(); }

int QianDaoUILayer::panelDay(int continuousLoginDay)
{
    // Out-of-range login days are clamped and logged: 0 shows day 1, and DAYS + 3 shows day DAYS.
    if (continuousLoginDay >= 1 && continuousLoginDay <= DAYS)
        return continuousLoginDay;
    GAME_LOG("sign-in: login day %d is outside 1..%d; day %d is shown", continuousLoginDay, DAYS,
             continuousLoginDay < 1 ? 1 : DAYS);
    return continuousLoginDay < 1 ? 1 : DAYS;
}

int QianDaoUILayer::rewardValue(int day)
{
    // Day n reads row FIRST_REWARD_ROW + n - 1, so day 1 reads FIRST_REWARD_ROW itself.
    return OptionalTable::instance()->getOptionalElement(day + FIRST_REWARD_ROW - 1).VALUE;
}

bool QianDaoUILayer::init()
{
    if (!TouchGroup::init())
        return false;
    m_nDay = 0;
    m_nRewardValue = 0;
    ScreenLayout layout;
    if (!layout.loadInto(this, LAYOUT_FILE))
        return false;
    for (int n = 1; n <= DAYS; ++n) {
        const std::string day = std::to_string(n);
        Reward reward;
        reward.count = layout.find<ve::ui::Label>(("text_variable_count_" + day).c_str());
        reward.seal = layout.find<ve::ui::ImageView>(("icon_seal_" + day).c_str());
        reward.finish = layout.find<ve::ui::ImageView>(("bottom_finish_" + day).c_str());
        reward.select = layout.find<ve::ui::ImageView>(("bottom_select_" + day).c_str());
        m_vReward.push_back(reward);
    }
    auto* button = layout.find<ve::ui::Button>("button_qiandao");
    // All cells and the button are looked up before this one check, so none is used while one may
    // be missing.
    if (!layout.ok())
        return false;
    for (int n = 1; n <= DAYS; ++n)
        m_vReward[static_cast<size_t>(n - 1)].count->setText(std::to_string(rewardValue(n)));
    button->addTouchEventListener(this, toucheventselector(QianDaoUILayer::menuEventQianDao));
    m_nDay = panelDay(LogicPlayer::instance().getContinuousLoginDay());
    showDayReward(m_nDay);
    return true;
}

void QianDaoUILayer::showDayReward(int nDay)
{
    for (int i = 0; i < static_cast<int>(m_vReward.size()); ++i) {
        // For day 3, cells 0 and 1 are sealed, cell 2 is selected and cells from 3 on show their
        // bottom_finish image.
        m_vReward[static_cast<size_t>(i)].seal->setVisible(i < nDay - 1);
        m_vReward[static_cast<size_t>(i)].finish->setVisible(i > nDay - 1);
        m_vReward[static_cast<size_t>(i)].select->setVisible(i == nDay - 1);
    }
}

void QianDaoUILayer::menuEventQianDao(ve::VeObject*, ve::ui::TouchEventType type)
{
    // One credit per panel, however often the button is pressed before the tip covers it.
    if (type != ve::ui::TOUCH_EVENT_ENDED || m_bSigned)
        return;
    m_bSigned = true;
    LogicPlayer& player = LogicPlayer::instance();
    m_nRewardValue = rewardValue(m_nDay);
    // The balances already hold the prize (the server credited it with the login), and the money
    // bar shows them as they are: the tip only says what the day brought.
    const char* key = m_nDay >= FIRST_DIAMOND_DAY ? "gong_xi_nin_huo_de_zuan_shi" : "gong_xi_nin_huo_de_jinbi";
    const std::string text = UITextTableUtil::instance()->formatText(key, m_nRewardValue);
    // Clears the player's continuous-prize flag once the prize has been shown.
    player.setFetchContinuousPrize(0);
    UITipLayer* tip = UITipLayer::createBuyTip(UITipLayer::BUTTONS_CONFIRM, "", text,
                                               UITextTableUtil::instance()->getText("qing_ming_tian_ji_xu"),
                                               CallbackListener(this, &QianDaoUILayer::onTipClosed));
    // Without a tip there is nothing to close, so the panel is closed at once rather than left
    // open.
    if (tip)
        addChild(tip, Z_TIP);
    else
        onTipClosed(nullptr);
}

void QianDaoUILayer::onTipClosed(ve::VeObject*)
{
    // The guide refresh happens only when the panel sits on the main map.
    if (auto* map = dynamic_cast<MainMapLayer*>(getParent()))
        map->refreshGuide();
    // The panel goes while its tip is still answering: keep it until the frame ends.
    retain();
    removeFromParent();
    // The autorelease balances the retain above, so the panel is freed when the frame's pool
    // drains.
    autorelease();
}
