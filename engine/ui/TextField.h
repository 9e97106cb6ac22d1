/*
 * Declares the renderer, which does the keyboard work and keeps a pending flag per kind of
 * keyboard event, and the widget, which owns one renderer, forwards most settings to it and drains
 * the flags in its per-frame update into one listener selector. The limit, password and style
 * settings live in the renderer, so the widget's getters read them back from it.
 */
#pragma once
// A one-line text input: an editable system-font label fed by the keyboard, counting
// characters (not bytes), with an optional maximum length and a password mask. Keyboard
// events are recorded as they happen and reported at most once per kind each frame.

#include "engine/text_input/VeTextFieldTTF.h"
#include "engine/ui/Widget.h"

namespace ve::ui {

// Kinds reported to the listener, in the order update checks them: attach, detach, insert, delete.
enum TextFieldEventType {
    TEXT_FIELD_KEYBOARD_ATTACHED = 0,
    TEXT_FIELD_KEYBOARD_DETACHED = 1,
    TEXT_FIELD_TEXT_INSERTED = 2,
    TEXT_FIELD_TEXT_DELETED = 3,
};

typedef void (VeObject::*SEL_TextFieldEvent)(VeObject* sender, TextFieldEventType type);
#define textfieldeventselector(_SELECTOR) static_cast<::ve::ui::SEL_TextFieldEvent>(&_SELECTOR)

// Acts as its own delegate, so it both edits its text and receives the callbacks about those
// edits.
class UIVeTextField : public VeTextFieldTTF, public VeTextFieldDelegate {
public:
    UIVeTextField() = default;
    static UIVeTextField* create(const char* placeholder, const char* fontName, float fontSize);

    void onEnter() override;
    void insertText(const char* text, int len) override;
    void deleteBackward() override;
    bool onTextFieldAttachWithIME(VeTextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(VeTextFieldTTF* sender) override;
    bool onTextFieldInsertText(VeTextFieldTTF* sender, const char* text, int len) override;
    bool onTextFieldDeleteBackward(VeTextFieldTTF* sender, const char* delText, int len) override;

    // The limit counts characters and is enforced in insertText; TextField::setText cuts to it
    // before setting text.
    void setMaxLengthEnabled(bool enabled) { m_bMaxLengthEnabled = enabled; }
    bool isMaxLengthEnabled() const { return m_bMaxLengthEnabled; }
    void setMaxLength(int length) { m_nMaxLength = length; }
    int getMaxLength() const { return m_nMaxLength; }
    void setPasswordEnabled(bool enabled) { m_bPasswordEnabled = enabled; }
    bool isPasswordEnabled() const { return m_bPasswordEnabled; }
    // Accepts one printable ASCII character; other input is ignored.
    void setPasswordStyleText(const char* text);
    const std::string& getPasswordStyleText() const { return m_strPasswordStyleText; }
    // Shows a mask for the given text without changing the stored text.
    void showMask(const char* text);
    // What the label shows: the text, the mask or the placeholder.
    const char* getShownText() { return VeLabelTTF::getString(); }

    // Raised by the delegate callbacks and cleared by TextField::update once reported.
    void setAttachPending(bool value) { m_bAttachPending = value; }
    bool isAttachPending() const { return m_bAttachPending; }
    void setDetachPending(bool value) { m_bDetachPending = value; }
    bool isDetachPending() const { return m_bDetachPending; }
    void setInsertPending(bool value) { m_bInsertPending = value; }
    bool isInsertPending() const { return m_bInsertPending; }
    void setDeletePending(bool value) { m_bDeletePending = value; }
    bool isDeletePending() const { return m_bDeletePending; }

private:
    bool m_bMaxLengthEnabled = false;
    // Zero with the limit on refuses any insertion other than a newline.
    int m_nMaxLength = 0;
    bool m_bPasswordEnabled = false;
    // Repeated once per byte of text to form the mask.
    std::string m_strPasswordStyleText = "*";
    bool m_bAttachPending = false;
    bool m_bDetachPending = false;
    bool m_bInsertPending = false;
    bool m_bDeletePending = false;
};

class TextField : public Widget {
public:
    TextField() = default;
    ~TextField() override;
    static TextField* create();
    static VeObject* newInstance() { return create(); }
    bool init() override;

    void update(float dt) override;
    void setAnchorPoint(const VePoint& pt) override;
    const VeSize& getContentSize() const override;
    void onEnter() override;
    VeRect hitRect() override;
    bool onTouchBegan(VeTouch* touch, VeEvent* event) override;
    VeNode* getRenderer() override { return m_pRenderer; }
    std::string getDescription() const override { return "TextField"; }
    // Detaches from the keyboard; attaching happens in onTouchBegan on a hit.
    virtual void detachKeyboard();

    // Only sizes the touch area; hitRect uses it only while m_bTouchAreaEnabled is set.
    void setTouchSize(const VeSize& size);
    void setText(const std::string& text);
    void setPlaceHolder(const std::string& text);
    const char* getPlaceHolder();
    void setFontSize(int size);
    void setFontName(const std::string& name);
    const char* getStringValue();
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled();
    void setMaxLength(int length);
    int getMaxLength();
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled();
    void setPasswordStyleText(const char* text);
    void addTextFieldEventListener(VeObject* target, SEL_TextFieldEvent selector);
    void setTextAreaSize(const VeSize& size);
    void setTextHorizontalAlignment(int alignment);
    void setTextVerticalAlignment(int alignment);
    void fitRendererToSize();
    UIVeTextField* getTextFieldRenderer() const { return m_pRenderer; }

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void updateRendererColor() override { applyColorToRenderer(m_pRenderer); }
    void updateRendererOpacity() override { applyOpacityToRenderer(m_pRenderer); }
    void updateRendererRGBA() override { applyRGBAToRenderer(m_pRenderer); }
    Widget* createEmptyClone() override { return TextField::create(); }
    void copyClassProperties(Widget* model) override;

    void textFieldEvent(TextFieldEventType type);

    UIVeTextField* m_pRenderer = nullptr;
    float m_fTouchWidth = 0.0f;
    float m_fTouchHeight = 0.0f;
    bool m_bTouchAreaEnabled = false;
    // The one listener, replaced by each addTextFieldEventListener call and cleared by the
    // destructor.
    VeObject* m_pEventTarget = nullptr;
    SEL_TextFieldEvent m_pfnEventCallback = nullptr;
    // Last requested style text, kept even when the renderer refused it, for cloning.
    std::string m_strPasswordStyleText;
};

} // namespace ve::ui
