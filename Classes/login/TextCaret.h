#pragma once
// The blinking bar that marks where typed text goes in a form's text field: one 1 x 1 white
// texture per form, one 3 x 20 sprite per field in the colour of the field's text, added to
// the field and hidden until the field is edited.
#include "engine/ui/TextField.h"

namespace ve {
class VeSprite;
class VeTexture2D;
} // namespace ve

class TextCaret {
public:
    // Autoreleased; null when the texture cannot be made (the forms then go without carets).
    static ve::VeTexture2D* createTexture();
    // The caret of a field, added to it hidden; null without a texture.
    static ve::VeSprite* attach(ve::ui::TextField* field, ve::VeTexture2D* texture);
    // After any event of the field: the caret moves behind the shown text and blinks anew; it
    // shows while the field is edited and hides (its blinking stopped) when editing ends.
    static void follow(ve::ui::TextField* field, ve::VeSprite* caret, ve::ui::TextFieldEventType type);
};
