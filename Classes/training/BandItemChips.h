#pragma once
// The items a level-up takes, one chip each: the layout's item frame with its icon and count
// for the first, a copy of them for every further item, placed in a row beside the one before.
// A row wider than the frame's parent is shrunk to fit, so no chip leaves the panel.
#include <cstddef>
#include <vector>

namespace ve::ui {
class ImageView;
class Label;
class Widget;
} // namespace ve::ui

namespace training {

struct ItemChip {
    ve::ui::ImageView* frame = nullptr;
    ve::ui::ImageView* icon = nullptr;
    ve::ui::Label* count = nullptr;
};

class BandItemChips {
public:
    // The layout's own chip. The icon and the count may lie inside the frame or beside it.
    void bind(ve::ui::ImageView* frame, ve::ui::ImageView* icon, ve::ui::Label* count);
    // Chips 0..count-1 made (copies as needed) and shown, the others hidden. Fill them, then
    // call arrange().
    void show(int count);
    ItemChip& at(int index) { return m_chips[static_cast<std::size_t>(index)]; }
    int shown() const { return m_nShown; }
    // Places the shown chips in a row by their filled sizes.
    void arrange();

private:
    struct Place {
        float x = 0;
        float y = 0;
        float scaleX = 1;
        float scaleY = 1;
    };
    ItemChip copyChip(int index);
    std::vector<ve::ui::Widget*> parts(const ItemChip& chip) const;

    std::vector<ItemChip> m_chips;
    // Where the layout put the first chip's separate parts (frame, and icon and count when they
    // are not inside it).
    std::vector<Place> m_home;
    int m_nShown = 0;
};

} // namespace training
