#pragma once
// The selected mark of a picker cell ("gameui/selectedbag.png"): added on the cell's centre while
// the cell is selected, and removed when it is not. The picture outlines the whole cell, so it
// covers none of the cell's texts.
namespace ve {
class VeNode;
}
namespace ve::ui {
class ImageView;
}

namespace heroes {

constexpr const char* SELECT_MARK_IMAGE = "gameui/selectedbag.png";
constexpr int SELECT_MARK_Z = 4;

// `mark` is the cell's own pointer to its mark, null while it has none.
void showSelectMark(ve::VeNode* cell, ve::ui::ImageView*& mark, bool selected);

} // namespace heroes
