#include "Classes/common/TipAnswer.h"

#include "engine/core/VeNode.h"

void TipAnswer::give(ve::VeNode* tip, int result)
{
    if (m_bAnswered)
        return;
    m_bAnswered = true;
    m_nResult = result;
    // The listener may remove the asking screen, and this tip with it.
    tip->retain();
    m_listener.doNotify(tip);
    tip->removeFromParentAndCleanup(true);
    tip->autorelease();
}
