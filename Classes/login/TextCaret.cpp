#include "Classes/login/TextCaret.h"

#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"

ve::VeTexture2D* TextCaret::createTexture()
{
    const unsigned char white[3] = {255, 255, 255};
    auto* texture = new ve::VeTexture2D();
    if (!texture->initWithData(white, ve::kVeTexture2DPixelFormat_RGB888, 1, 1, ve::VeSize(1, 1))) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

ve::VeSprite* TextCaret::attach(ve::ui::TextField* field, ve::VeTexture2D* texture)
{
    if (!field || !texture)
        return nullptr;
    ve::VeSprite* caret = ve::VeSprite::createWithTexture(texture);
    if (!caret)
        return nullptr;
    caret->setTextureRect(ve::VeRect(0, 0, 3, 20));
    // The white bar takes the colour of the field's text, so it shows on the field's box.
    caret->setColor(field->getColor());
    caret->setVisible(false);
    field->addNode(caret);
    return caret;
}

namespace {
// The width of what the field shows (its text, or the mask of a password): the label itself
// spans the field's whole text area.
float shownWidth(ve::ui::TextField* field)
{
    ve::ui::UIVeTextField* renderer = field->getTextFieldRenderer();
    const ve::VeLabelTTF* measure =
        ve::VeLabelTTF::createWithFont(renderer->getShownText(), renderer->getFontName(), renderer->getFontSize());
    return measure ? measure->getContentSize().width : 0.0f;
}
} // namespace

void TextCaret::follow(ve::ui::TextField* field, ve::VeSprite* caret, ve::ui::TextFieldEventType type)
{
    if (!field || !caret)
        return;
    // The renderer is the field's label, its text left-aligned in its box.
    const ve::VeRect box = field->getRenderer()->boundingBox();
    const bool empty = field->getStringValue()[0] == '\0';
    const float x = box.getMinX() + (empty ? 0.0f : static_cast<float>(static_cast<int>(shownWidth(field))));
    caret->setPosition(ve::VePoint(x + 2.0f, (box.getMinY() + box.getMaxY()) / 2));
    caret->stopAllActions();
    caret->runAction(ve::VeRepeatForever::create(ve::VeBlink::create(1.0f, 1)));
    if (type == ve::ui::TEXT_FIELD_KEYBOARD_DETACHED) {
        caret->setVisible(false);
        caret->stopAllActions();
    } else {
        caret->setVisible(true);
    }
}
