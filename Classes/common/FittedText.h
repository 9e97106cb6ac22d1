#pragma once
// Texts the server sends (names, corps names, mail subjects) are kept whole, however long; a
// one-line label with a layout box shows such a text shrunk to its box, down to six tenths of
// its size (a corps name of 17 CJK characters fits whole), and past that the start of the text
// that fits, ended with "...". A label without a box (made in code) shows the text as it is.
#include <string>

namespace ve::ui {
class Label;
}

void setFittedText(ve::ui::Label* label, const std::string& text);
