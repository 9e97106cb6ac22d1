#include "Classes/social/CorpItemUI.h"

#include "Classes/common/FittedText.h"
#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "engine/ui/Label.h"

CorpItemUI* CorpItemUI::create() { return createWithLayout<CorpItemUI>(LAYOUT_FILE); }

bool CorpItemUI::initWithLayout(const char* layoutFile)
{
    // The row's plate and its labels are the game's own addition: without them a row is the
    // blank image view the list had before, and without one label the others still show.
    if (!ImageView::init())
        return false;
    ScreenLayout layout;
    if (!layout.loadOptional(layoutFile))
        return layout.ok();
    m_pLayout = layout.root();
    addChild(m_pLayout);
    m_pName = layout.findOptional<ve::ui::Label>("namelabel");
    m_pLevel = layout.findOptional<ve::ui::Label>("levellabel");
    m_pMembers = layout.findOptional<ve::ui::Label>("memberlabel");
    m_pRank = layout.findOptional<ve::ui::Label>("ranklabel");
    return true;
}

// The id, experience and funds are the corps' own business; the row shows what tells corps apart.
void CorpItemUI::setCorpsInfo(int64_t, const std::string& name, short level, int, int, int memberCount, int rank)
{
    setFittedText(m_pName, name);
    if (m_pLevel)
        setNumberLabel(m_pLevel, level, "corps list: level");
    if (m_pMembers)
        setNumberLabel(m_pMembers, memberCount, "corps list: members");
    if (m_pRank)
        setNumberLabel(m_pRank, rank, "corps list: rank");
}
