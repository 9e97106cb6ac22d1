/*
 * Implements the base behaviour of actions. A plain action counts as done at once and has no
 * reverse, and its copies carry only the tag, not the targets.
 */
#include "engine/actions/VeAction.h"

namespace ve {

VeAction* VeAction::create()
{
    auto* pRet = new VeAction();
    pRet->autorelease();
    return pRet;
}

VeObject* VeAction::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeAction* pRet = veCopyTarget<VeAction>(pZone, local);
    // Only the tag is copied, so the copy has no target until it is started.
    pRet->m_nTag = m_nTag;
    return pRet;
}

VeObject* VeFiniteTimeAction::copyWithZone(VeZone* pZone)
{
    VeZone local;
    VeFiniteTimeAction* pRet = veCopyTarget<VeFiniteTimeAction>(pZone, local);
    VeAction::copyWithZone(pZone);
    pRet->m_fDuration = m_fDuration;
    return pRet;
}

bool VeAction::isDone()
{
    return true;
}

void VeAction::startWithTarget(VeNode* pTarget)
{
    m_pOriginalTarget = m_pTarget = pTarget;
}

void VeAction::stop()
{
    // stop clears only the running target; the original target stays set.
    m_pTarget = nullptr;
}

VeFiniteTimeAction* VeFiniteTimeAction::reverse()
{
    return nullptr;
}

} // namespace ve
