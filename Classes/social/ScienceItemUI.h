#pragma once
// A branch row of the corps science screen: name, level and description, and the effect and
// progress figures the screen's header shows when the row is selected.
#include "Classes/social/LayoutRow.h"

#include <string>

class CorpScienceUI;

namespace ve::ui {
class Label;
}

class ScienceItemUI : public LayoutRow {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/juntuan_keji _liebiao.json";
    static constexpr const char* SELECT_IMAGE = "gameui/corpselect.png";

    static ScienceItemUI* create(const char* layoutFile);
    bool initWithLayout(const char* layoutFile);

    void setup();
    void setIndex(int index) { m_nIndex = index; }
    int getIndex() const { return m_nIndex; }
    void setOwner(CorpScienceUI* owner) { m_pOwner = owner; }
    void setName(const std::string& text);
    void setLevelText(const std::string& text);
    void setDes(const std::string& text);
    void setCurrentEffect(const std::string& text) { m_strCurrentEffect = text; }
    void setNextEffect(const std::string& text) { m_strNextEffect = text; }
    void setExp(int exp) { m_nExp = exp; }
    void setLevelUpExp(int exp) { m_nLevelUpExp = exp; }
    void highlight();
    void unhighlight();
    bool isHighlighted() const { return m_pSelection != nullptr; }
    const std::string& getName() const { return m_strName; }
    const std::string& getLevelText() const { return m_strLevelText; }
    const std::string& getCurrentEffect() const { return m_strCurrentEffect; }
    const std::string& getNextEffect() const { return m_strNextEffect; }
    // Percent of the way to the next level; 0 when the level's experience is not positive.
    float getProgress() const;

    void onBackTouched(ve::VeObject* sender, ve::ui::TouchEventType type);

private:
    ve::ui::ImageView* m_pSelection = nullptr;
    int m_nIndex = 0;
    CorpScienceUI* m_pOwner = nullptr;
    std::string m_strLevelText;
    std::string m_strCurrentEffect;
    std::string m_strNextEffect;
    std::string m_strName;
    int m_nExp = 0;
    int m_nLevelUpExp = 0;
    ve::ui::Label* m_pName = nullptr;
    ve::ui::Label* m_pLevel = nullptr;
    ve::ui::Label* m_pDes = nullptr;
    ve::ui::Widget* m_pBackImage = nullptr;
};
