#include "Classes/social/CorpItemUI.h"

#include "Classes/common/FittedText.h"
#include "Classes/common/NumberText.h"
#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "engine/ui/Label.h"

CorpItemUI* CorpItemUI::create() { return createWithLayout<CorpItemUI>(LAYOUT_FILE); }

bool CorpItemUI::initWithLayout(const char* layoutFile)
{
    ScreenLayout layout;
    if (!loadRow(layout, layoutFile))
        return false;
    m_pName = layout.find<ve::ui::Label>("namelabel");
    m_pLevel = layout.find<ve::ui::Label>("levellabel");
    m_pMembers = layout.find<ve::ui::Label>("memberlabel");
    m_pRank = layout.find<ve::ui::Label>("ranklabel");
    return layout.ok();
}

// The id, experience and funds are the corps' own business; the row shows what tells corps apart.
void CorpItemUI::setCorpsInfo(int64_t, const std::string& name, short level, int, int, int memberCount, int rank)
{
    setFittedText(m_pName, name);
    setNumberLabel(m_pLevel, level, "corps list: level");
    setNumberLabel(m_pMembers, memberCount, "corps list: members");
    setNumberLabel(m_pRank, rank, "corps list: rank");
}
