/*
 * Runs the player's rune bar during a battle and acts as that side's rune source. init builds one
 * entry per rune slot from the battle logic's runes, binds each to its panel's widgets and a hint
 * armature, and creates the gesture layer from the entries' signs. Each frame, update first
 * refreshes affordability, cost labels and hints from the left side's stones, then turns a matched
 * stroke into ready marks. castRune later takes the first ready mark, clears it and hands its
 * index to the logic only if the stones still pay for that rune.
 */
#include "Classes/battle/UIFuwenLayer.h"

#include <string>

#include "Classes/gesture/GestureLayer.h"
#include "Classes/modules/BattleModule.h"
#include "cscommon/battle/BattleLogic.h"
#include "engine/armature/VeArmature.h"
#include "engine/armature/VeArmatureAnimation.h"
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/WidgetSearch.h"

namespace {
// The panel's widget of that name and kind, or null.
template <class W>
W* panelWidget(ve::ui::Widget* panel, const std::string& name)
{
    return panel ? dynamic_cast<W*>(ve::ui::findWidgetByName(panel, name.c_str())) : nullptr;
}

// Stone types 1 and 2 swap image numbers, 3 keeps its own, and every other value, negative ones
// included, falls to jewel_4.
const char* jewelOf(int stoneType)
{
    switch (stoneType) {
    case 1:
        return "gameui/jewel_2.png";
    case 2:
        return "gameui/jewel_1.png";
    case 3:
        return "gameui/jewel_3.png";
    default:
        return "gameui/jewel_4.png";
    }
}

// What the stones offer for a rune: its own counter and the shared one. A stone type outside
// the counters offers only the shared counter (and such a rune is never affordable).
long long availableFor(const std::vector<int>& stones, const RuneElement& rune)
{
    // With fewer counters than STONE_COUNTER_NUM, no rune shows anything available.
    if (stones.size() < STONE_COUNTER_NUM)
        return 0;
    const bool own = rune.CONSUME1 >= 0 && rune.CONSUME1 < static_cast<int>(stones.size());
    // Summed as long long so two large counters cannot overflow; for example, own counter 3 plus
    // shared counter 1 gives 4.
    return static_cast<long long>(own ? stones[rune.CONSUME1] : 0) + stones[STONE_END];
}
} // namespace

UIFuwenLayer* UIFuwenLayer::create(std::vector<ve::ui::Widget*> panels)
{
    auto* layer = new UIFuwenLayer();
    // On a failed init the layer is released and create answers null, so callers must check the
    // result.
    if (layer->init(std::move(panels))) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool UIFuwenLayer::init(std::vector<ve::ui::Widget*> panels)
{
    if (!ve::VeLayer::init())
        return false;
    m_bGestureMatched = false;
    m_vRunePanels = std::move(panels);
    // The armature file must be registered before fillEntries creates the "shoushitishi"
    // armatures.
    ve::extension::VeArmatureDataManager::instance()->addArmatureFile("runeani/shoushitishi.ExportJson");
    // The logic is used without a null check here and on every update.
    m_pBattleLogic = BattleModule::instance().getBattleLogic();
    const std::vector<RuneElement> runes = m_pBattleLogic->getLeftRunes();
    fillEntries(runes);
    std::vector<int> signs;
    // Every entry, empty ones included, contributes its SIGN, so the gesture layer's list lines up
    // with the entries' indices.
    for (const RuneData& entry : m_vRuneData)
        signs.push_back(entry.element.SIGN);
    m_pGestureLayer = GestureLayer::create(signs);
    if (m_pGestureLayer)
        addChild(m_pGestureLayer, 100);
    return true;
}

void UIFuwenLayer::fillEntries(const std::vector<RuneElement>& runes)
{
    // The bar always has BATTLE_RUNE_NUM entries: extra runes are ignored and missing ones stay
    // default, which makes them empty (ID below 1).
    m_vRuneData.assign(BATTLE_RUNE_NUM, RuneData());
    m_vCostLabels.assign(BATTLE_RUNE_NUM, nullptr);
    for (int i = 0; i < BATTLE_RUNE_NUM; ++i) {
        RuneData& entry = m_vRuneData[i];
        if (i < static_cast<int>(runes.size()))
            entry.element = runes[i];
        // A slot with no panel gets null widgets, so it is neither shown nor given a cost label.
        ve::ui::Widget* panel = i < static_cast<int>(m_vRunePanels.size()) ? m_vRunePanels[i] : nullptr;
        const std::string n = std::to_string(i + 1);
        auto* sign = panelWidget<ve::ui::ImageView>(panel, "Image_fuwen" + n);
        auto* jewel = panelWidget<ve::ui::ImageView>(panel, "Image_fuwenType" + n);
        auto* label = panelWidget<ve::ui::Label>(panel, "Label_fuwenNum" + n);
        m_vCostLabels[i] = label;
        if (entry.element.ID < 1) {
            for (ve::ui::Widget* w : {static_cast<ve::ui::Widget*>(sign), static_cast<ve::ui::Widget*>(jewel),
                                      static_cast<ve::ui::Widget*>(label)})
                if (w)
                    w->setVisible(false);
            continue;
        }
        // Without both images the entry keeps no hint armature, and refresh then has nothing to
        // show for it.
        if (!sign || !jewel)
            continue;
        sign->loadTexture(("battle/ui/" + std::to_string(entry.element.SIGN) + ".png").c_str());
        jewel->loadTexture(jewelOf(entry.element.CONSUME1));
        sign->setVisible(true);
        entry.hintArmature = ve::extension::VeArmature::create("shoushitishi");
        if (entry.hintArmature) {
            sign->addNode(entry.hintArmature);
            entry.hintArmature->getAnimation()->play(("lzts" + std::to_string(entry.element.SIGN)).c_str(), -1, -1,
                                                     1, 10000);
            // The hint stays hidden until refresh finds the rune affordable.
            entry.hintArmature->setVisible(false);
        }
    }
}

void UIFuwenLayer::onEnter()
{
    ve::VeLayer::onEnter();
    // Updates run only while the layer is on stage and stop again in onExit.
    scheduleUpdate();
}

void UIFuwenLayer::onExit()
{
    unscheduleUpdate();
    ve::VeLayer::onExit();
}

void UIFuwenLayer::update(float)
{
    // The order matters: takeStroke reads the affordable flags that this refresh has just written.
    refresh(m_pBattleLogic->getLeftStones());
    // With no gesture layer, -1 is passed, so no stroke is ever taken.
    takeStroke(m_pGestureLayer ? m_pGestureLayer->takeMatchedSign() : -1);
}

void UIFuwenLayer::refresh(const std::vector<int>& stones)
{
    for (int i = 0; i < static_cast<int>(m_vRuneData.size()); ++i) {
        RuneData& entry = m_vRuneData[i];
        if (entry.element.ID < 1)
            continue;
        entry.affordable = runeAffordable(stones, entry.element);
        if (ve::ui::Label* label = m_vCostLabels[i])
            label->setText(std::to_string(availableFor(stones, entry.element)) + "/" +
                           std::to_string(entry.element.CONSUME2));
        if (entry.hintArmature)
            entry.hintArmature->setVisible(entry.affordable);
    }
}

void UIFuwenLayer::takeStroke(int sign)
{
    // No stroke lowers the flag, but existing ready marks stay until castRune takes them or a new
    // stroke rewrites them.
    if (sign < 1) {
        m_bGestureMatched = false;
        return;
    }
    // Every entry is rewritten: a new stroke replaces all earlier marks.
    for (RuneData& entry : m_vRuneData) {
        // A mark needs the sign drawn and affordability from this frame's refresh. The flag is
        // only ever raised here; this loop never lowers it.
        entry.ready = entry.element.ID >= 1 && entry.element.SIGN == sign && entry.affordable;
        if (entry.ready)
            m_bGestureMatched = true;
    }
}

int UIFuwenLayer::castRune(const std::vector<int>& stones, const std::vector<RuneElement>& runes)
{
    // Entries are scanned in index order, so the lowest ready entry is the one considered.
    for (int i = 0; i < static_cast<int>(m_vRuneData.size()); ++i) {
        RuneData& entry = m_vRuneData[i];
        if (!entry.ready)
            continue;
        // The mark is cleared before the checks, so it is used up whether the rune is cast or
        // dropped; later marks wait for later calls.
        entry.ready = false;
        // The bar's entries are the runes in the logic's order, so the mark names its own
        // rune; a mark the stones stopped paying for is dropped.
        if (i >= static_cast<int>(runes.size()) || !runeAffordable(stones, runes[i]))
            return -1;
        return i;
    }
    return -1;
}
