#pragma once
// A chapter's button on the chapter map: its picture (open or locked), with a plate
// ("gameui/jiaowai_4.json") showing the name, the stars and the finished mark.
#include "engine/ui/Button.h"

#include <string>

namespace ve::ui {
class ImageView;
class Label;
} // namespace ve::ui

class GuanKaWidget : public ve::ui::Button {
public:
    static constexpr const char* PLATE_FILE = "gameui/jiaowai_4.json";

    // Null, logged, when the plate cannot be used.
    static GuanKaWidget* create(int chapter);

    using Button::init;
    bool init(int chapter);

    void setNameText(const std::string& text);
    void setStarText(const std::string& text);
    // 1: finished (the mark instead of the chapter icon); 0: not finished; others: no change.
    void setFinished(int finished);

private:
    ve::ui::Label* m_pNameLabel = nullptr;
    ve::ui::Label* m_pStarLabel = nullptr;
    ve::ui::ImageView* m_pChapterIcon = nullptr;
    ve::ui::ImageView* m_pFinishedImage = nullptr;
};
