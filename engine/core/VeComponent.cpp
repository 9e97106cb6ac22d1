/*
 * A component container stores named components in a dictionary created on the first add. That
 * first add also schedules the owner's per-frame update, which reaches visit and updates each
 * stored component. Adding sets the owner and then calls onEnter; removing calls onExit and then
 * clears the owner. removeAll unschedules the owner's update.
 */
#include "engine/core/VeComponent.h"

#include "engine/core/VeDictionary.h"
#include "engine/core/VeNode.h"

namespace ve {

VeComponent* VeComponent::create()
{
    auto* pRet = new VeComponent();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

VeComponentContainer::~VeComponentContainer()
{
    VE_SAFE_RELEASE(m_pComponents);
}

VeComponent* VeComponentContainer::get(const char* pName) const
{
    if (!pName || !m_pComponents) return nullptr;
    // A stored object that is not a VeComponent comes back as null.
    return dynamic_cast<VeComponent*>(m_pComponents->objectForKey(pName));
}

bool VeComponentContainer::add(VeComponent* pCom)
{
    if (!m_pComponents) {
        m_pComponents = new VeDictionary();
        // Scheduling happens only when the dictionary is first made.
        m_pOwner->scheduleUpdate();
    }
    // A name already present is rejected, leaving the existing component in place.
    if (m_pComponents->objectForKey(pCom->getName())) return false;
    pCom->setOwner(m_pOwner);
    m_pComponents->setObject(pCom, pCom->getName());
    pCom->onEnter();
    return true;
}

bool VeComponentContainer::remove(const char* pName)
{
    if (!pName || !m_pComponents) return false;
    VeComponent* pCom = get(pName);
    if (!pCom) return false;
    // onExit runs while the owner is still set, so the component can still reach its node.
    pCom->onExit();
    pCom->setOwner(nullptr);
    m_pComponents->removeObjectForKey(pName);
    return true;
}

bool VeComponentContainer::removeObject(VeComponent* pCom)
{
    if (!m_pComponents) return false;
    VEDICT_FOREACH(m_pComponents, pElement)
    {
        if (pElement->getObject() == pCom) {
            pCom->onExit();
            pCom->setOwner(nullptr);
            m_pComponents->removeObjectForElement(pElement);
            break;
        }
    }
    // The result is true whenever the dictionary exists, whether or not the component was found.
    return true;
}

void VeComponentContainer::removeAll()
{
    if (!m_pComponents) return;
    VEDICT_FOREACH(m_pComponents, pElement)
    {
        auto* pCom = static_cast<VeComponent*>(pElement->getObject());
        // The extra reference keeps the component alive through onExit after the dictionary drops
        // its own reference.
        pCom->retain();
        m_pComponents->removeObjectForElement(pElement);
        pCom->onExit();
        pCom->setOwner(nullptr);
        pCom->release();
    }
    m_pOwner->unscheduleUpdate();
}

void VeComponentContainer::visit(float fDelta)
{
    if (!m_pComponents) return;
    VEDICT_FOREACH(m_pComponents, pElement)
    {
        static_cast<VeComponent*>(pElement->getObject())->update(fDelta);
    }
}

bool VeComponentContainer::isEmpty() const
{
    return !m_pComponents || m_pComponents->count() == 0;
}

} // namespace ve
