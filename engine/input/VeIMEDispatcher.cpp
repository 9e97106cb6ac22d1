/*
 * Routes keyboard input among text-taking delegates. Each delegate adds itself to the dispatcher's
 * list on construction and removes itself on destruction. Attaching and detaching move the single
 * current pointer, and only after consulting the can/did hooks. Typed text and backspace go to the
 * current delegate only, while keyboard show and hide notices go to every listed delegate through
 * notifyAll. The dispatcher itself is a singleton that is never destroyed.
 */
#include "engine/input/VeIMEDispatcher.h"
#include "engine/core/VeSceneRevision.h"

#include <algorithm>

namespace ve {

VeIMEDelegate::VeIMEDelegate()
{
    VeIMEDispatcher::sharedDispatcher()->addDelegate(this);
}

VeIMEDelegate::~VeIMEDelegate()
{
    VeIMEDispatcher::sharedDispatcher()->removeDelegate(this);
}

bool VeIMEDelegate::attachWithIME()
{
    return VeIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

bool VeIMEDelegate::detachWithIME()
{
    return VeIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
}

VeIMEDispatcher* VeIMEDispatcher::sharedDispatcher()
{
    // Never destroyed: delegates that are static objects unregister during exit.
    static VeIMEDispatcher* s_pInstance = new VeIMEDispatcher();
    return s_pInstance;
}

bool VeIMEDispatcher::isListed(VeIMEDelegate* pDelegate) const
{
    return std::find(m_delegates.begin(), m_delegates.end(), pDelegate) != m_delegates.end();
}

void VeIMEDispatcher::addDelegate(VeIMEDelegate* pDelegate)
{
    if (!pDelegate || isListed(pDelegate)) return;
    // Inserting at the front keeps the list newest first, so notices reach the most recently
    // constructed delegate first.
    m_delegates.insert(m_delegates.begin(), pDelegate);
}

void VeIMEDispatcher::removeDelegate(VeIMEDelegate* pDelegate)
{
    if (!pDelegate) return;
    auto it = std::find(m_delegates.begin(), m_delegates.end(), pDelegate);
    if (it == m_delegates.end()) return;
    // The pointer is cleared without calling didDetachWithIME, so a delegate removed while
    // attached gets no detach callback.
    if (m_pCurrent == pDelegate) m_pCurrent = nullptr;
    m_delegates.erase(it);
}

bool VeIMEDispatcher::attachDelegateWithIME(VeIMEDelegate* pDelegate)
{
    if (!pDelegate || !isListed(pDelegate)) return false;
    if (m_pCurrent) {
        // Switching needs both sides to agree; if either refuses, the old delegate stays attached
        // and nothing is called.
        if (!m_pCurrent->canDetachWithIME() || !pDelegate->canAttachWithIME()) return false;
        VeIMEDelegate* pOld = m_pCurrent;
        // The pointer is cleared before didDetachWithIME, so getCurrentDelegate returns null
        // during that callback.
        m_pCurrent = nullptr;
        pOld->didDetachWithIME();
    } else if (!pDelegate->canAttachWithIME()) {
        return false;
    }
    m_pCurrent = pDelegate;
    pDelegate->didAttachWithIME();
    return true;
}

bool VeIMEDispatcher::detachDelegateWithIME(VeIMEDelegate* pDelegate)
{
    // Only the attached delegate can detach, and only if it agrees.
    if (!pDelegate || pDelegate != m_pCurrent || !pDelegate->canDetachWithIME()) return false;
    m_pCurrent = nullptr;
    pDelegate->didDetachWithIME();
    return true;
}

void VeIMEDispatcher::dispatchInsertText(const char* pText, int nLen)
{
    // veSceneChanged runs before the checks, so it runs on every call even when nothing takes the
    // text.
    veSceneChanged();
    if (!pText || nLen <= 0 || !m_pCurrent) return;
    m_pCurrent->insertText(pText, nLen);
}

void VeIMEDispatcher::dispatchDeleteBackward()
{
    // As with text, veSceneChanged runs even when no delegate is attached.
    veSceneChanged();
    if (m_pCurrent) m_pCurrent->deleteBackward();
}

template <class Fn>
void VeIMEDispatcher::notifyAll(Fn fn)
{
    // A delegate may construct or destroy others from a notification: walk a copy and skip
    // anything that is gone by the time its turn comes.
    const std::vector<VeIMEDelegate*> snapshot = m_delegates;
    for (VeIMEDelegate* d : snapshot) {
        // A delegate destroyed by an earlier notice has left the list, so it is skipped rather
        // than called through a dangling pointer.
        if (isListed(d)) fn(d);
    }
}

void VeIMEDispatcher::dispatchKeyboardWillShow(VeIMEKeyboardNotificationInfo& info)
{
    notifyAll([&](VeIMEDelegate* d) { d->keyboardWillShow(info); });
}

void VeIMEDispatcher::dispatchKeyboardDidShow(VeIMEKeyboardNotificationInfo& info)
{
    notifyAll([&](VeIMEDelegate* d) { d->keyboardDidShow(info); });
}

void VeIMEDispatcher::dispatchKeyboardWillHide(VeIMEKeyboardNotificationInfo& info)
{
    notifyAll([&](VeIMEDelegate* d) { d->keyboardWillHide(info); });
}

void VeIMEDispatcher::dispatchKeyboardDidHide(VeIMEKeyboardNotificationInfo& info)
{
    notifyAll([&](VeIMEDelegate* d) { d->keyboardDidHide(info); });
}

} // namespace ve
