/*
 * UIVeTextField is its own keyboard delegate: it cuts inserted text to a character limit, redraws
 * the password mask after edits, and in each callback raises a pending flag. TextField owns one
 * such renderer, forwards settings to it, attaches the keyboard on a hit, and in update turns
 * raised flags into listener events, refitting the label after text changes. The label either
 * keeps its natural size, which becomes the widget size, or is laid out in the widget size and
 * scaled to fill it.
 */
#include "engine/ui/TextField.h"

#include "engine/support/VeSaturate.h"
#include "engine/ui/ObjectFactory.h"
#include "platform/font/Utf8Decode.h"

#include <cstring>

namespace ve::ui {

VE_UI_REGISTER_CLASS(TextField, "TextField")

namespace {

int characterCount(const std::string& text) { return static_cast<int>(platform::countUtf8Chars(text)); }

// The first `count` characters of text, never splitting one.
std::string firstCharacters(const std::string& text, int count)
{
    // A count of 0 or less gives an empty string; otherwise platform::utf8PrefixBytes turns the
    // character count into a byte length.
    return count <= 0 ? std::string() : text.substr(0, platform::utf8PrefixBytes(text, static_cast<size_t>(count)));
}

} // namespace

// --- renderer ---------------------------------------------------------------------------------

UIVeTextField* UIVeTextField::create(const char* placeholder, const char* fontName, float fontSize)
{
    // The label starts empty; a failed font init releases it and returns null, otherwise it is
    // autoreleased before the optional placeholder is set.
    auto* field = new UIVeTextField();
    if (!field->initWithFont("", fontName, fontSize)) {
        field->release();
        return nullptr;
    }
    field->autorelease();
    if (placeholder) field->setPlaceHolder(placeholder);
    return field;
}

void UIVeTextField::onEnter()
{
    VeTextFieldTTF::onEnter();
    setDelegate(this);
}

void UIVeTextField::insertText(const char* text, int len)
{
    if (!text || len <= 0) return;
    std::string copy(text, static_cast<size_t>(len));
    // A lone newline skips the limit and always reaches the base insertion.
    if (copy != "\n" && m_bMaxLengthEnabled) {
        const int current = getCharCount();
        // At the limit nothing goes in and only the mask is redrawn.
        if (current >= m_nMaxLength) {
            if (m_bPasswordEnabled) showMask(getString());
            return;
        }
        // Overflowing text is cut to what fits: limit 5, 3 characters present, "abcd" typed, only
        // "ab" goes in.
        if (current + characterCount(copy) > m_nMaxLength) copy = firstCharacters(copy, m_nMaxLength - current);
    }
    VeTextFieldTTF::insertText(copy.data(), static_cast<int>(copy.size()));
    // With no characters the label is left as the base set it instead of an empty mask.
    if (m_bPasswordEnabled && getCharCount() > 0) showMask(getString());
}

void UIVeTextField::deleteBackward()
{
    VeTextFieldTTF::deleteBackward();
    if (getCharCount() > 0 && m_bPasswordEnabled) showMask(getString());
}

bool UIVeTextField::onTextFieldAttachWithIME(VeTextFieldTTF*)
{
    // Raises a flag for TextField::update to report, and returns false.
    m_bAttachPending = true;
    return false;
}

bool UIVeTextField::onTextFieldDetachWithIME(VeTextFieldTTF*)
{
    m_bDetachPending = true;
    return false;
}

bool UIVeTextField::onTextFieldInsertText(VeTextFieldTTF*, const char* text, int len)
{
    // A newline raises no insertion flag; otherwise the result is true only when the limit is on
    // and already reached.
    if (len == 1 && std::strcmp(text, "\n") == 0) return false;
    m_bInsertPending = true;
    return m_bMaxLengthEnabled && getCharCount() >= m_nMaxLength;
}

bool UIVeTextField::onTextFieldDeleteBackward(VeTextFieldTTF*, const char*, int)
{
    m_bDeletePending = true;
    return false;
}

void UIVeTextField::setPasswordStyleText(const char* text)
{
    // Only one printable character from 33 to 126 is accepted, which excludes space; anything else
    // keeps the current style text.
    if (!text || std::strlen(text) > 1) return;
    const int c = static_cast<signed char>(text[0]);
    if (c < 33 || c > 126) return;
    m_strPasswordStyleText = text;
}

void UIVeTextField::showMask(const char* text)
{
    std::string mask;
    const size_t n = text ? std::strlen(text) : 0;
    // One copy of the style text for each byte of text.
    for (size_t i = 0; i < n; ++i) mask += m_strPasswordStyleText;
    // Naming VeLabelTTF::setString skips any override in VeTextFieldTTF, so only the shown label
    // changes.
    VeLabelTTF::setString(mask.c_str());
}

// --- widget -----------------------------------------------------------------------------------

TextField::~TextField()
{
    m_pEventTarget = nullptr;
    m_pfnEventCallback = nullptr;
}

TextField* TextField::create() { return createWidgetOf<TextField>(); }

bool TextField::init()
{
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void TextField::initRenderer()
{
    m_pRenderer = UIVeTextField::create("input words here", "Thonburi", 20);
    addRenderer(m_pRenderer, -1);
}

void TextField::onEnter()
{
    Widget::onEnter();
    scheduleUpdate();
}

const VeSize& TextField::getContentSize() const { return m_pRenderer ? m_pRenderer->getContentSize() : VeSizeZero; }

void TextField::setAnchorPoint(const VePoint& pt)
{
    VeNode::setAnchorPoint(pt);
    if (m_pRenderer) m_pRenderer->setAnchorPoint(pt);
}

VeRect TextField::hitRect()
{
    if (!m_bTouchAreaEnabled) return Widget::hitRect();
    const VePoint& anchor = getAnchorPoint();
    // The anchor lands on the origin: anchor (0.5, 0.5) with 100 by 40 gives (-50, -20, 100, 40).
    return VeRect(-m_fTouchWidth * anchor.x, -m_fTouchHeight * anchor.y, m_fTouchWidth, m_fTouchHeight);
}

bool TextField::onTouchBegan(VeTouch* touch, VeEvent* event)
{
    const bool taken = Widget::onTouchBegan(touch, event);
    if (m_bHitted) m_pRenderer->attachWithIME();
    return taken;
}

void TextField::detachKeyboard() { m_pRenderer->detachWithIME(); }

void TextField::setTouchSize(const VeSize& size)
{
    m_fTouchWidth = size.width;
    m_fTouchHeight = size.height;
}

void TextField::setText(const std::string& text)
{
    // The maximum counts characters: cutting by bytes would split a multi-byte one.
    std::string copy = text;
    // With a limit of 3, "héllo" keeps "hél", four bytes.
    if (isMaxLengthEnabled()) copy = firstCharacters(copy, getMaxLength());
    // In password mode the cleared renderer takes the text through insertText, so its limit and
    // mask redraw apply.
    if (isPasswordEnabled()) {
        m_pRenderer->showMask(copy.c_str());
        m_pRenderer->setString("");
        m_pRenderer->insertText(copy.data(), static_cast<int>(copy.size()));
    } else {
        m_pRenderer->setString(copy.c_str());
    }
    fitRendererToSize();
}

void TextField::setPlaceHolder(const std::string& text)
{
    m_pRenderer->setPlaceHolder(text.c_str());
    fitRendererToSize();
}

const char* TextField::getPlaceHolder() { return m_pRenderer->getPlaceHolder(); }

void TextField::setFontSize(int size)
{
    m_pRenderer->setFontSize(static_cast<float>(size));
    fitRendererToSize();
}

void TextField::setFontName(const std::string& name)
{
    m_pRenderer->setFontName(name.c_str());
    fitRendererToSize();
}

const char* TextField::getStringValue() { return m_pRenderer->getString(); }

void TextField::setMaxLengthEnabled(bool enabled) { m_pRenderer->setMaxLengthEnabled(enabled); }
bool TextField::isMaxLengthEnabled() { return m_pRenderer->isMaxLengthEnabled(); }

void TextField::setMaxLength(int length)
{
    m_pRenderer->setMaxLength(length);
    setText(getStringValue());
}

int TextField::getMaxLength() { return m_pRenderer->getMaxLength(); }
void TextField::setPasswordEnabled(bool enabled) { m_pRenderer->setPasswordEnabled(enabled); }
bool TextField::isPasswordEnabled() { return m_pRenderer->isPasswordEnabled(); }

void TextField::setPasswordStyleText(const char* text)
{
    m_pRenderer->setPasswordStyleText(text);
    // Stored even when the renderer refuses it; cloning copies this value, and re-setting the text
    // redraws the mask.
    m_strPasswordStyleText = text ? text : "";
    setText(getStringValue());
}

void TextField::addTextFieldEventListener(VeObject* target, SEL_TextFieldEvent selector)
{
    m_pEventTarget = target;
    m_pfnEventCallback = selector;
}

void TextField::setTextAreaSize(const VeSize& size) { m_pRenderer->setDimensions(size); }
void TextField::setTextHorizontalAlignment(int alignment) { m_pRenderer->setHorizontalAlignment(alignment); }
void TextField::setTextVerticalAlignment(int alignment) { m_pRenderer->setVerticalAlignment(alignment); }

void TextField::textFieldEvent(TextFieldEventType type)
{
    if (m_pEventTarget && m_pfnEventCallback) (m_pEventTarget->*m_pfnEventCallback)(this, type);
}

void TextField::update(float)
{
    // A listener may remove the field; keep it until the deliveries are done.
    retain();
    // Each flag is cleared before its event goes out, so one a listener raises again waits for the
    // next frame; events go attach, detach, insert, delete.
    if (m_pRenderer->isAttachPending()) {
        m_pRenderer->setAttachPending(false);
        textFieldEvent(TEXT_FIELD_KEYBOARD_ATTACHED);
    }
    if (m_pRenderer->isDetachPending()) {
        m_pRenderer->setDetachPending(false);
        textFieldEvent(TEXT_FIELD_KEYBOARD_DETACHED);
    }
    if (m_pRenderer->isInsertPending()) {
        m_pRenderer->setInsertPending(false);
        textFieldEvent(TEXT_FIELD_TEXT_INSERTED);
        // The text change alters the label size, so it is refitted after the listener has run.
        fitRendererToSize();
    }
    if (m_pRenderer->isDeletePending()) {
        m_pRenderer->setDeletePending(false);
        textFieldEvent(TEXT_FIELD_TEXT_DELETED);
        fitRendererToSize();
    }
    release();
}

void TextField::onSizeChanged()
{
    Widget::onSizeChanged();
    fitRendererToSize();
}

void TextField::fitRendererToSize()
{
    if (m_bIgnoreSize) {
        m_pRenderer->setDimensions(VeSizeZero);
        m_pRenderer->setScale(1.0f);
        m_size = m_pRenderer->getContentSize();
        return;
    }
    m_pRenderer->setDimensions(m_size);
    const VeSize content = m_pRenderer->getContentSize();
    if (content.width <= 0.0f || content.height <= 0.0f) {
        m_pRenderer->setScale(1.0f);
        return;
    }
    // Axes scale separately: a 200 by 40 widget over content of 200 by 50 gives 1 and 0.8.
    m_pRenderer->setScaleX(m_size.width / content.width);
    m_pRenderer->setScaleY(m_size.height / content.height);
}

void TextField::copyClassProperties(Widget* widget)
{
    auto* model = dynamic_cast<TextField*>(widget);
    if (!model) return;
    // setMaxLength and setPasswordStyleText both re-set the text, so by the end it is cut to the
    // model's limit and masked in its style.
    setText(model->getStringValue());
    setPlaceHolder(model->getPlaceHolder());
    setFontSize(veSaturatedInt(model->m_pRenderer->getFontSize()));
    setFontName(model->m_pRenderer->getFontName());
    setMaxLengthEnabled(model->isMaxLengthEnabled());
    setMaxLength(model->getMaxLength());
    setPasswordEnabled(model->isPasswordEnabled());
    setPasswordStyleText(model->m_strPasswordStyleText.c_str());
    // The pending flags are copied so the clone reports events the model had not yet sent.
    m_pRenderer->setAttachPending(model->m_pRenderer->isAttachPending());
    m_pRenderer->setDetachPending(model->m_pRenderer->isDetachPending());
    m_pRenderer->setInsertPending(model->m_pRenderer->isInsertPending());
    m_pRenderer->setDeletePending(model->m_pRenderer->isDeletePending());
}

} // namespace ve::ui
