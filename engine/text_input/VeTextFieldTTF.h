#pragma once
// An editable single-line text on screen: a system-font label fed by the keyboard through the
// text-input dispatcher. It shows a grey placeholder while empty, can mask its content with
// bullets, and lets a delegate veto or take over each step. A typed newline ends the input.
// The colour it is given is the text's; the placeholder shows in its own colour, set whenever
// the field turns empty or not, so drawing changes nothing (a change while drawing would have
// every frame drawn again).

#include "engine/input/VeIMEDelegate.h"
#include "engine/label/VeLabelTTF.h"

#include <string>

namespace ve {

class VeTextFieldTTF;

// Each answer true means the delegate refuses the step or has done it itself.
class VeTextFieldDelegate {
public:
    virtual ~VeTextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(VeTextFieldTTF* sender) { return false; }
    virtual bool onTextFieldDetachWithIME(VeTextFieldTTF* sender) { return false; }
    virtual bool onTextFieldInsertText(VeTextFieldTTF* sender, const char* text, int nLen) { return false; }
    virtual bool onTextFieldDeleteBackward(VeTextFieldTTF* sender, const char* delText, int nLen) { return false; }
    virtual bool onDraw(VeTextFieldTTF* sender) { return false; }
};

class VeTextFieldTTF : public VeLabelTTF, public VeIMEDelegate {
public:
    VeTextFieldTTF() = default;
    ~VeTextFieldTTF() override = default;

    static VeTextFieldTTF* createWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);

    bool attachWithIME() override;
    bool detachWithIME() override;

    virtual VeTextFieldDelegate* getDelegate() { return m_pDelegate; }
    virtual void setDelegate(VeTextFieldDelegate* pDelegate) { m_pDelegate = pDelegate; }
    virtual int getCharCount() { return m_nCharCount; }
    virtual const VeColor3B& getColorSpaceHolder() { return m_ColorSpaceHolder; }
    virtual void setColorSpaceHolder(const VeColor3B& color);
    // The text's colour (the placeholder keeps its own).
    void setColor(const VeColor3B& color) override;
    const VeColor3B& getColor() override { return m_ColorText; }
    virtual void setPlaceHolder(const char* text);
    virtual const char* getPlaceHolder() { return m_sPlaceHolder.c_str(); }
    virtual void setSecureTextEntry(bool value);
    virtual bool isSecureTextEntry() { return m_bSecureTextEntry; }

    void setString(const char* text) override;
    const char* getString() override { return m_sInputText.c_str(); }
    void draw() override;

    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void insertText(const char* text, int len) override;
    void deleteBackward() override;
    const char* getContentText() override { return m_sInputText.c_str(); }

private:
    // Shows the placeholder's colour while the field is empty, the text's otherwise.
    void showColor();

    VeTextFieldDelegate* m_pDelegate = nullptr; // not retained
    int m_nCharCount = 0;
    std::string m_sInputText;
    std::string m_sPlaceHolder;
    VeColor3B m_ColorSpaceHolder{127, 127, 127};
    VeColor3B m_ColorText{255, 255, 255};
    bool m_bSecureTextEntry = false;
};

} // namespace ve
