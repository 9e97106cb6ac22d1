/*
 * Builds one shop row from a charge table row. init loads the layout into a fixed-size node, keeps
 * the name and description labels, and stores LISTDES1. showBoughtDes later swaps that stored text
 * into the description, and getDesText reads back whichever description is currently shown.
 */
#include "Classes/heroes/BuyDiamondItemLayer.h"

#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "cscommon/table/ChargeTable.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

namespace {
// The table's way of writing "no description".
std::string shownDes(const std::string& des) { return des == "nil" ? std::string() : des; }
} // namespace

BuyDiamondItemLayer* BuyDiamondItemLayer::create(int chargeId) { return createNode<BuyDiamondItemLayer>(chargeId); }

bool BuyDiamondItemLayer::init(int chargeId)
{
    if (!Layout::init())
        return false;
    m_nChargeId = chargeId;
    // The size is fixed here rather than taken from the layout, because the shop places a second
    // row at x = WIDTH.
    setSize(ve::VeSize(WIDTH, HEIGHT));
    const ChargeElement row = ChargeTable::instance()->getChargeElement(chargeId);
    ScreenLayout layout;
    if (!layout.load(LAYOUT_FILE))
        return false;
    addChild(layout.root());
    ve::ui::ImageView* icon = layout.find<ve::ui::ImageView>("icon");
    m_pNameLabel = layout.find<ve::ui::Label>("lab_listname");
    ve::ui::Label* price = layout.find<ve::ui::Label>("lab_rmb_num");
    m_pDesLabel = layout.find<ve::ui::Label>("lab_des");
    if (!layout.ok())
        return false;
    setTouchEnabled(true);
    // An empty ICON keeps the layout's own picture.
    if (!row.ICON.empty())
        icon->loadTexture(row.ICON.c_str());
    m_pNameLabel->setText(row.LISTNAME);
    m_strBoughtDes = row.LISTDES1;
    setNumberLabel(price, row.RMB, "diamond shop: price");
    m_pDesLabel->setText(shownDes(row.LISTDES));
    return true;
}

// This needs a successful init, since m_pDesLabel is set only there.
void BuyDiamondItemLayer::showBoughtDes() { m_pDesLabel->setText(shownDes(m_strBoughtDes)); }

std::string BuyDiamondItemLayer::getDesText() { return m_pDesLabel->getStringValue(); }
