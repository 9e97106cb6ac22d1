/*
 * Builds one list row for a rune id. It loads the row layout, keeps the background, selection
 * mark, count label and badge for later calls, and fills the picture, effect, name and level once
 * from the rune table. Afterwards only setSelected and setNum change the row, and the screens read
 * its stored id and background.
 */
#include "Classes/heroes/RuneWidget.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "Classes/heroes/HeroPictures.h"
#include "cscommon/table/RuneTable.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

RuneWidget* RuneWidget::create(int runeId) { return createNode<RuneWidget>(runeId); }

bool RuneWidget::init(int runeId)
{
    if (!Layout::init())
        return false;
    m_nRuneId = runeId;
    // The row's size is fixed at 500 by 129 whatever the loaded layout measures.
    setSize(ve::VeSize(500, 129));
    ScreenLayout layout;
    if (!layout.load(LAYOUT_FILE))
        return false;
    m_pImageBg = layout.find<ve::ui::ImageView>("Image_bg");
    auto* picture = layout.find<ve::ui::ImageView>("runeimage");
    auto* effect = layout.find<ve::ui::Label>("xiaoguolabel");
    auto* name = layout.find<ve::ui::Label>("namelabel");
    auto* level = layout.find<ve::ui::Label>("levelnum");
    m_pLabelNum = layout.find<ve::ui::Label>("Label_num");
    m_pImageSelected = layout.find<ve::ui::ImageView>("Image_selected");
    m_pImageNumBg = layout.find<ve::ui::ImageView>("Image_15");
    // Checked once after all the lookups, so a missing widget fails init before the layout root is
    // added to the row.
    if (!layout.ok())
        return false;
    addChild(layout.root());
    // The table row is copied once here; the texts do not follow later changes.
    const RuneElement rune = RuneTable::instance()->getRuneElement(runeId);
    picture->loadTexture(runeImage(rune.SIGN).c_str());
    effect->setText(rune.SCRIPT);
    name->setText(rune.NAME);
    level->setText(std::to_string(rune.Level));
    return true;
}

void RuneWidget::setSelected(bool selected) { m_pImageSelected->setVisible(selected); }

bool RuneWidget::isSelectedShown() const { return m_pImageSelected->isVisible(); }

void RuneWidget::setNum(int count)
{
    // Only 0 hides the count; a negative count is shown too, as "x-2".
    const bool shown = count != 0;
    m_pLabelNum->setVisible(shown);
    m_pImageNumBg->setVisible(shown);
    if (shown)
        m_pLabelNum->setText("x" + std::to_string(count));
}
