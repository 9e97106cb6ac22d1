#pragma once
// The kit's looping "loading" animation (gameui/loading.ExportJson), as the wait overlay and the
// purchase wait show it: in the middle of the design screen, above everything of its panel.
namespace ve {
namespace ui {
class Widget;
}
namespace extension {
class VeArmature;
}
} // namespace ve

constexpr const char* LOADING_ARMATURE_FILE = "gameui/loading.ExportJson";

// Adds the playing animation to `panel`; null, logged, when the export does not hold it.
ve::extension::VeArmature* addLoadingArmature(ve::ui::Widget* panel);
