/*
 * Fills the by-value servant view from a synced record. Plain fields are copied, and the skill
 * entries are padded with -1 past what the record holds. Head image and grade come from the hero's
 * model row, looked up only for a filled slot.
 */
#include "Classes/core/LogicServant.h"

#include "cscommon/table/HeroTable.h"
#include "cscommon/table/ModelTable.h"

void LogicServant::init(const PBPlayerServantCoreWraper& servant, int packIndex)
{
    m_packIndex = packIndex;
    m_idType = servant.getIdType();
    m_level = servant.getLevel();
    m_stone = servant.getStone();
    // Record skills beyond SERVANT_MAX_SKILL are dropped; positions the record lacks stay -1.
    m_skillIds.assign(SERVANT_MAX_SKILL, -1);
    for (int i = 0; i < SERVANT_MAX_SKILL && i < servant.sizeSkillId(); ++i)
        m_skillIds[static_cast<size_t>(i)] = servant.getSkillId(i);

    // Reset first, so a reused view keeps nothing of an earlier servant when the lookups fail.
    m_head.clear();
    m_grade = 0;
    if (m_idType != -1) {
        // Rows read in place: screens build a view for every servant of a full pack.
        const HeroElement* hero = HeroTable::instance()->findElement(m_idType);
        const ModelElement* model = hero ? ModelTable::instance()->findElement(hero->MODEL) : nullptr;
        if (hero && model && hero->isValidate() && model->isValidate()) {
            m_head = model->HEAD;
            m_grade = model->TONE;
        }
    }
    m_life = servant.getLife();
    m_atk = servant.getAtk();
    m_stateFlag = 0;
}
