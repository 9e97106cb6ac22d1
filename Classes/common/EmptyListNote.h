#pragma once
// The short text that says a list is empty ("No mail."), centred over the list's area. It stands
// beside the list, in the list's parent and drawn over it, so it does not scroll with the rows,
// takes no touch and goes with the parent when a tab hides it; the screen shows it while the
// list has nothing to hold.
namespace ve::ui {
class Label;
class Widget;
} // namespace ve::ui

class EmptyListNote {
public:
    static constexpr int FONT_SIZE = 22;

    // Builds the hidden note of `list` with the ui text of `key`; false, logged, when the list has
    // no parent to hold it or the label cannot be made.
    bool build(ve::ui::Widget* list, const char* key);
    void show(bool empty);
    bool isShown() const;
    ve::ui::Label* label() const { return m_pLabel; }

private:
    ve::ui::Label* m_pLabel = nullptr;
};
