/*
 * Gives every widget one way to build, fill, mirror and size its image renderers. Each helper
 * takes a scale9 flag that must match how the renderer was made by makeImageRenderer, because the
 * helpers cast by that flag. Loading picks file or sprite-frame initialisation by texture kind.
 * Sizing and cropping change a plain sprite's scale or texture rect, never the image itself.
 */
#include "engine/ui/ImageLoading.h"

#include "engine/render/VeSprite.h"
#include "engine/ui/VeScale9Sprite.h"
#include "engine/ui/Widget.h"

namespace ve::ui {

void loadImageInto(VeNode* renderer, bool scale9, const char* name, int texType, const VeRect& capInsets)
{
    if (scale9) {
        // The cast trusts the flag, so passing true for a plain sprite is undefined behaviour.
        auto* nine = static_cast<extension::VeScale9Sprite*>(renderer);
        if (texType == UI_TEX_TYPE_PLIST) {
            nine->initWithSpriteFrameName(name);
            nine->setCapInsets(capInsets);
        } else if (texType == UI_TEX_TYPE_LOCAL) {
            nine->initWithFile(name);
            nine->setCapInsets(capInsets);
        }
        return;
    }
    auto* sprite = static_cast<VeSprite*>(renderer);
    if (texType == UI_TEX_TYPE_PLIST) {
        sprite->initWithSpriteFrameName(name);
    } else if (texType == UI_TEX_TYPE_LOCAL) {
        sprite->initWithFile(name);
    }
}

VeNode* makeImageRenderer(bool scale9)
{
    if (scale9) return extension::VeScale9Sprite::create();
    return VeSprite::createEmpty();
}

void setRendererCapInsets(VeNode* renderer, bool scale9, const VeRect& capInsets)
{
    if (scale9) static_cast<extension::VeScale9Sprite*>(renderer)->setCapInsets(capInsets);
}

void flipRendererX(VeNode* renderer, bool scale9, bool flip)
{
    if (scale9) {
        // Sets the whole X scale, so a nine-slice renderer scaled to 2 ends up at -1 or 1 after
        // this call.
        renderer->setScaleX(flip ? -1.0f : 1.0f);
    } else {
        static_cast<VeSprite*>(renderer)->setFlipX(flip);
    }
}

void flipRendererY(VeNode* renderer, bool scale9, bool flip)
{
    if (scale9) {
        renderer->setScaleY(flip ? -1.0f : 1.0f);
    } else {
        static_cast<VeSprite*>(renderer)->setFlipY(flip);
    }
}

VePoint fitSpriteToSize(VeNode* renderer, const VeSize& own, const VeSize& target)
{
    // An image without area, e.g. one not loaded yet, would divide by zero, so it keeps scale 1.
    if (own.width <= 0.0f || own.height <= 0.0f) {
        renderer->setScale(1.0f);
        return VePoint(1.0f, 1.0f);
    }
    // For example, own 50x20 and target 100x40 give scales 2 and 2; own 50x40 gives 2 and 1.
    const VePoint scale(target.width / own.width, target.height / own.height);
    renderer->setScaleX(scale.x);
    renderer->setScaleY(scale.y);
    return scale;
}

void fitTextRendererToSize(VeNode* renderer, bool ignoreSize, VeSize& widgetSize)
{
    if (ignoreSize) {
        renderer->setScale(1.0f);
        // The widget size is written back through the reference.
        widgetSize = renderer->getContentSize();
        return;
    }
    fitSpriteToSize(renderer, renderer->getContentSize(), widgetSize);
}

} // namespace ve::ui

namespace ve::ui {

void cropSpriteWidth(VeNode* renderer, float imageWidth, float fraction)
{
    auto* sprite = static_cast<VeSprite*>(renderer);
    VeRect rect = sprite->getTextureRect();
    // For example, imageWidth 200 and fraction 0.25 give a 50-wide rect; origin, height and
    // rotation stay as they were.
    rect.size.width = imageWidth * fraction;
    sprite->setTextureRectRotated(rect, sprite->isTextureRectRotated(), rect.size);
}

} // namespace ve::ui
