#pragma once
// What a tip is beside its own class: a dialog that asks or tells one thing and goes once it is
// answered. Each of its buttons is an answer, and an answer takes the tip off the stage (a
// dialog whose confirm may keep it open, as a form that says what is wrong with what was typed,
// is no tip). The checks of the screens tell tips from other dialogs by it, whatever holds them.
class TipDialog {
public:
    virtual ~TipDialog() = default;
};
