#pragma once
// One row of the checkpoint list ("gameui/jiaowai_5.json"): the checkpoint's picture and name, a
// grey picture while it is locked at the difficulty shown, a pulsing selection frame, and the
// challenge and sweep buttons, shown only on the selected row while it is open. The list owns
// the handlers. Every row can be selected, locked or not: the whole row is its touch target.
#include "engine/ui/Layout.h"

class GraySprite;

namespace ve::ui {
class Button;
class ImageView;
} // namespace ve::ui

class CheckPointItem : public ve::ui::Layout {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/jiaowai_5.json";
    static constexpr float WIDTH = 580;
    static constexpr float HEIGHT = 135;
    static constexpr float PULSE = 0.75f;

    // Null, logged, when the row's layout lacks a widget.
    static CheckPointItem* create(int checkpointId);

    using Layout::init;
    bool init(int checkpointId);

    void setOpen(bool open);
    void setSelected(bool selected);
    bool isOpen() const { return m_bOpen; }
    bool isSelected() const { return m_bSelected; }

    ve::ui::ImageView* getPicture() const { return m_pPicture; }
    ve::ui::Button* getChallengeButton() const { return m_pBtnChallenge; }
    ve::ui::Button* getSweepButton() const { return m_pBtnSweep; }
    ve::ui::ImageView* getSelectedImage() const { return m_pSelectedImage; }
    GraySprite* getGrayPicture() const { return m_pGrayPicture; }

private:
    ve::ui::ImageView* m_pPicture = nullptr;
    ve::ui::ImageView* m_pSelectedImage = nullptr;
    bool m_bOpen = false;
    bool m_bSelected = false;
    GraySprite* m_pGrayPicture = nullptr;
    ve::ui::Button* m_pBtnChallenge = nullptr;
    ve::ui::Button* m_pBtnSweep = nullptr;
};
