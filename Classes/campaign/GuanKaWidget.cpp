/*
 * Builds a chapter button: the plate from PLATE_FILE is loaded and added as a child. The setters
 * then write its labels and choose between the chapter icon and the finished mark.
 */
#include "Classes/campaign/GuanKaWidget.h"

#include "Classes/common/ScreenLayout.h"
#include "Classes/core/CreateNode.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"

GuanKaWidget* GuanKaWidget::create(int chapter) { return createNode<GuanKaWidget>(chapter); }

// The chapter number is not used here. All plate widgets are found before ok() is checked, so
// after a successful init the setters use them without null checks.
bool GuanKaWidget::init(int)
{
    if (!Button::init())
        return false;
    ScreenLayout plate;
    if (!plate.load(PLATE_FILE))
        return false;
    ve::ui::Widget* root = plate.root();
    ve::ui::Widget* back = plate.find<ve::ui::Widget>("bottom_1_0");
    m_pStarLabel = plate.find<ve::ui::Label>("label_2");
    m_pNameLabel = plate.find<ve::ui::Label>("label_1");
    m_pChapterIcon = plate.find<ve::ui::ImageView>("icon_1");
    m_pFinishedImage = plate.find<ve::ui::ImageView>("Image_21");
    if (!plate.ok())
        return false;
    // The plate root is offset and given the size of its background widget.
    root->setPosition(ve::VePoint(-50, -100));
    root->setSize(back->getSize());
    addChild(root);
    return true;
}

void GuanKaWidget::setNameText(const std::string& text) { m_pNameLabel->setText(text); }

void GuanKaWidget::setStarText(const std::string& text) { m_pStarLabel->setText(text); }

void GuanKaWidget::setFinished(int finished)
{
    // Values other than 0 and 1 leave both pictures as they are. After a valid call, exactly one
    // of the two is visible.
    if (finished != 0 && finished != 1)
        return;
    m_pChapterIcon->setVisible(finished == 0);
    m_pFinishedImage->setVisible(finished == 1);
}
