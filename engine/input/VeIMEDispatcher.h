#pragma once
// Connects the platform keyboard to editable text: typed text and backspaces go to the one
// attached delegate, keyboard show/hide notifications to every listed delegate, newest first.

#include "engine/input/VeIMEDelegate.h"

#include <vector>

namespace ve {

class VeIMEDispatcher {
public:
    static VeIMEDispatcher* sharedDispatcher();

    void addDelegate(VeIMEDelegate* pDelegate);
    void removeDelegate(VeIMEDelegate* pDelegate);
    bool attachDelegateWithIME(VeIMEDelegate* pDelegate);
    bool detachDelegateWithIME(VeIMEDelegate* pDelegate);

    void dispatchInsertText(const char* pText, int nLen);
    void dispatchDeleteBackward();

    void dispatchKeyboardWillShow(VeIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(VeIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(VeIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(VeIMEKeyboardNotificationInfo& info);

    VeIMEDelegate* getCurrentDelegate() const { return m_pCurrent; }
    bool isListed(VeIMEDelegate* pDelegate) const;

private:
    VeIMEDispatcher() = default;
    template <class Fn>
    void notifyAll(Fn fn);

    std::vector<VeIMEDelegate*> m_delegates; // newest first
    VeIMEDelegate* m_pCurrent = nullptr;
};

} // namespace ve
