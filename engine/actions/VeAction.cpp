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
    VeAction* pRet = nullptr;
    if (pZone && pZone->m_pCopyObject) {
        pRet = static_cast<VeAction*>(pZone->m_pCopyObject);
    } else {
        pRet = new VeAction();
    }
    pRet->m_nTag = m_nTag;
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
    m_pTarget = nullptr;
}

VeFiniteTimeAction* VeFiniteTimeAction::reverse()
{
    return nullptr;
}

} // namespace ve
