/*
 * Implements the editable field on top of the label. Keyboard input arrives through the
 * input-method delegate calls, is trimmed, and is offered to the optional delegate before it is
 * stored in m_sInputText. setString rebuilds what the label shows (the text, its mask, or the
 * placeholder while empty), recounts the characters and recolours. insertText, setSecureTextEntry
 * and most of deleteBackward go through setString. Attaching to and detaching from the input
 * method also opens and closes the on-screen keyboard.
 */
#include "engine/text_input/VeTextFieldTTF.h"

#include "engine/core/VeDirector.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/input/VeIMEDispatcher.h"
#include "platform/font/Utf8Decode.h"

#include <cstring>

namespace ve {

namespace {

// Does nothing when no director exists yet or when it has no view.
void setKeyboardState(bool open)
{
    if (!VeDirector::hasSharedDirector()) return;
    if (VeEGLViewProtocol* view = VeDirector::sharedDirector()->getOpenGLView()) view->setIMEKeyboardState(open);
}

} // namespace

VeTextFieldTTF* VeTextFieldTTF::createWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize)
{
    auto* pRet = new VeTextFieldTTF();
    // The label starts with empty text. The placeholder is set after autorelease, and a null
    // placeholder leaves the field without one.
    if (!pRet->initWithFont("", fontName, fontSize)) {
        pRet->release();
        return nullptr;
    }
    pRet->autorelease();
    if (placeholder) pRet->setPlaceHolder(placeholder);
    return pRet;
}

bool VeTextFieldTTF::attachWithIME()
{
    const bool ok = VeIMEDelegate::attachWithIME();
    // The keyboard is opened only when the base class actually attached the field.
    if (ok) setKeyboardState(true);
    return ok;
}

bool VeTextFieldTTF::detachWithIME()
{
    const bool ok = VeIMEDelegate::detachWithIME();
    if (ok) setKeyboardState(false);
    return ok;
}

bool VeTextFieldTTF::canAttachWithIME()
{
    // A delegate answering true refuses the step, so its answer is negated. With no delegate the
    // step is allowed.
    return m_pDelegate ? !m_pDelegate->onTextFieldAttachWithIME(this) : true;
}

bool VeTextFieldTTF::canDetachWithIME()
{
    return m_pDelegate ? !m_pDelegate->onTextFieldDetachWithIME(this) : true;
}

void VeTextFieldTTF::insertText(const char* text, int len)
{
    if (!text || len <= 0) return;
    std::string inserted(text, static_cast<size_t>(len));
    // Only the text before the first newline is kept. For "ab\ncd", "ab" is appended, the newline
    // then ends the input, and "cd" is dropped.
    const size_t newline = inserted.find('\n');
    const bool hasNewline = newline != std::string::npos;
    if (hasNewline) inserted.erase(newline);

    if (!inserted.empty()) {
        if (m_pDelegate &&
            m_pDelegate->onTextFieldInsertText(this, inserted.c_str(), static_cast<int>(inserted.size())))
            return;
        setString((m_sInputText + inserted).c_str());
    }
    // Unless the delegate takes the newline itself, the newline detaches the field from the input
    // method, which closes the keyboard.
    if (!hasNewline) return;
    if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, "\n", 1)) return;
    detachWithIME();
}

void VeTextFieldTTF::deleteBackward()
{
    const size_t n = m_sInputText.size();
    if (n == 0) return;
    // The last character as it is drawn: a malformed byte goes alone.
    const size_t k = platform::lastUtf8CharBytes(m_sInputText);

    // The delegate sees the bytes about to go, from the last k bytes of the text, and can refuse
    // the deletion.
    if (m_pDelegate && m_pDelegate->onTextFieldDeleteBackward(this, m_sInputText.c_str() + n - k, static_cast<int>(k)))
        return;
    // Deleting the only character shows the placeholder directly and resets the count, as
    // setString would for an empty text.
    if (n <= k) {
        m_sInputText.clear();
        m_nCharCount = 0;
        VeLabelTTF::setString(m_sPlaceHolder.c_str());
        showColor();
        return;
    }
    setString(m_sInputText.substr(0, n - k).c_str());
}

void VeTextFieldTTF::setString(const char* text)
{
    // The argument may point into the current text (setSecureTextEntry passes a copy anyway).
    std::string input = text ? text : "";
    m_sInputText.swap(input);

    std::string display;
    if (m_bSecureTextEntry) {
        display.reserve(m_sInputText.size() * 3);
        // Adds one three-byte mask sequence for each byte of the text, which is why three times
        // its size is reserved.
        for (size_t i = 0; i < m_sInputText.size(); ++i) display += "\xE2\x80\xA2";
    } else {
        display = m_sInputText;
    }
    VeLabelTTF::setString(m_sInputText.empty() ? m_sPlaceHolder.c_str() : display.c_str());
    // Counts characters, not bytes.
    m_nCharCount = static_cast<int>(platform::countUtf8Chars(m_sInputText));
    showColor();
}

void VeTextFieldTTF::setPlaceHolder(const char* text)
{
    m_sPlaceHolder = text ? text : "";
    if (m_sInputText.empty()) VeLabelTTF::setString(m_sPlaceHolder.c_str());
    showColor();
}

void VeTextFieldTTF::setSecureTextEntry(bool value)
{
    // An unchanged setting returns early so the label is not rebuilt.
    if (m_bSecureTextEntry == value) return;
    m_bSecureTextEntry = value;
    const std::string copy = m_sInputText;
    setString(copy.c_str());
}

void VeTextFieldTTF::setColorSpaceHolder(const VeColor3B& color)
{
    m_ColorSpaceHolder = color;
    showColor();
}

void VeTextFieldTTF::setColor(const VeColor3B& color)
{
    m_ColorText = color;
    showColor();
}

void VeTextFieldTTF::showColor()
{
    const VeColor3B& shown = m_sInputText.empty() ? m_ColorSpaceHolder : m_ColorText;
    // Sets the label's colour only when it differs, so showColor can follow every change without
    // touching the label needlessly.
    if (!(VeLabelTTF::getColor() == shown))
        VeLabelTTF::setColor(shown);
}

void VeTextFieldTTF::draw()
{
    // A delegate returning true has drawn the field itself, so the label does not draw.
    if (m_pDelegate && m_pDelegate->onDraw(this)) return;
    VeLabelTTF::draw();
}

} // namespace ve
