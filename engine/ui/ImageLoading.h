#pragma once
// The one image loader of the widgets: every image slot (image view, button states, bars)
// is either a plain sprite or a nine-slice sprite, filled from a file or a sheet frame.

#include "engine/core/VeGeometry.h"
#include "engine/core/VeNode.h"

namespace ve::ui {

// Loads the image into the renderer by kind (0 file, 1 sprite frame; other kinds load
// nothing); a nine-slice renderer then takes the cap insets.
void loadImageInto(VeNode* renderer, bool scale9, const char* name, int texType, const VeRect& capInsets);

// A new empty renderer of the kind: a nine-slice sprite or a sprite without texture.
VeNode* makeImageRenderer(bool scale9);

// Sets the cap insets when the renderer is a nine-slice sprite.
void setRendererCapInsets(VeNode* renderer, bool scale9, const VeRect& capInsets);

// Mirrors a renderer: sprites flip their image, nine-slice sprites scale by -1.
void flipRendererX(VeNode* renderer, bool scale9, bool flip);
void flipRendererY(VeNode* renderer, bool scale9, bool flip);

// Scales a plain renderer of the given own size to the target size; scale 1 for an image
// without area. Answers the scales set.
VePoint fitSpriteToSize(VeNode* renderer, const VeSize& own, const VeSize& target);

// How the glyph labels fit their renderer: while the widget ignores its size the renderer keeps
// scale 1 and the widget takes the renderer's size; otherwise the renderer is scaled to it.
void fitTextRendererToSize(VeNode* renderer, bool ignoreSize, VeSize& widgetSize);

} // namespace ve::ui

namespace ve::ui {

// Crops a plain sprite to the given fraction of its image width, keeping origin, height and
// rotation: how bars show a part of their image.
void cropSpriteWidth(VeNode* sprite, float imageWidth, float fraction);

} // namespace ve::ui
