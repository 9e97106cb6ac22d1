#pragma once
// Anything that can take typed text. Every delegate is listed with the text-input dispatcher for
// its whole life; at most one at a time is attached to the keyboard.

#include "engine/core/VeGeometry.h"

namespace ve {

struct VeIMEKeyboardNotificationInfo {
    VeRect begin; // keyboard rectangle before its animation, design points
    VeRect end;   // after it
    float duration = 0.0f;
};

class VeIMEDelegate {
public:
    virtual ~VeIMEDelegate();

    virtual bool attachWithIME();
    virtual bool detachWithIME();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    // The text is UTF-8 and not terminated; len is in bytes.
    virtual void insertText(const char* text, int len) {}
    virtual void deleteBackward() {}
    virtual const char* getContentText() { return nullptr; }

    virtual void keyboardWillShow(VeIMEKeyboardNotificationInfo& info) {}
    virtual void keyboardDidShow(VeIMEKeyboardNotificationInfo& info) {}
    virtual void keyboardWillHide(VeIMEKeyboardNotificationInfo& info) {}
    virtual void keyboardDidHide(VeIMEKeyboardNotificationInfo& info) {}

protected:
    VeIMEDelegate();
    VeIMEDelegate(const VeIMEDelegate&) = delete;
    VeIMEDelegate& operator=(const VeIMEDelegate&) = delete;
};

} // namespace ve
