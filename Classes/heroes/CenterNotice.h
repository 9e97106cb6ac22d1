#pragma once
// The short green notice over the middle of a screen ("the group is full", "opens at level
// 8"): a label on a stretched background, shown for two seconds. Showing it again restarts the
// two seconds.
#include "engine/core/VeObject.h"

#include <string>

namespace ve {
class VeNode;
}
namespace ve::ui {
class ImageView;
class Label;
} // namespace ve::ui

class CenterNotice {
public:
    static constexpr float SECONDS = 2.0f;
    static constexpr int Z_LABEL = 10000;
    static constexpr int Z_BACKGROUND = 9000;

    // Builds the hidden label and background on `owner`; false when either cannot be made.
    bool build(ve::VeNode* owner);
    // Shows the text; after two seconds `hideCall` of `owner` runs, which calls hide().
    void show(const std::string& text, ve::VeObject* owner, ve::SEL_CallFunc hideCall);
    void hide();
    bool isShown() const;
    ve::ui::Label* label() const { return m_pLabel; }

private:
    ve::ui::Label* m_pLabel = nullptr;
    ve::ui::ImageView* m_pBackground = nullptr;
};
