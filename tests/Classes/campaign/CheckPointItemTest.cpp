// A checkpoint row as the list shows it, drawn: the pulsing selection frame leaves the
// challenge and sweep buttons of the selected row whole.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/campaign/CheckPointItem.h"
#include "cscommon/table/CheckpointTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace screentest;

namespace {

// Each test gets the checkpoint table freshly loaded from the project's CSV and emptied again
// afterwards. A row created by id finds its data, and no table state carries over into the next
// test.
class CheckPointItemTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A fatal failure in the base setup ends the setup here, so the table is never loaded into
        // a fixture that failed.
        if (HasFatalFailure())
            return;
        // Binary mode hands the CSV's bytes to the loader unchanged, with no newline translation.
        std::ifstream in(sourceDir() + "/assets/table/checkpoint.csv", std::ios::binary);
        std::stringstream rows;
        rows << in.rdbuf();
        // Clearing first means the load starts from an empty table.
        CheckpointTable::instance()->clearForTests();
        ASSERT_TRUE(CheckpointTable::instance()->loadDataCsv(rows.str()));
        runPlainScene();
    }

    void TearDown() override
    {
        CheckpointTable::instance()->clearForTests();
        ScreenTest::TearDown();
    }
};

// The window rectangle (top-left origin) a widget's hit box covers.
ve::test::Region regionOf(ve::ui::Widget* widget)
{
    // The anchor offset moves from the anchor point to the widget's bottom-left corner. Converting
    // it gives that corner in world space, with a bottom-left origin. Subtracting y and height
    // from 614 flips it to a top-left row: a corner at y 200 with height 50 gives 614 - 200 - 50 =
    // 364.
    const ve::VeSize& size = widget->getSize();
    const ve::VePoint& anchor = widget->getAnchorPoint();
    const ve::VePoint bottomLeft = widget->convertToWorldSpace(
        ve::VePoint(-anchor.x * size.width, -anchor.y * size.height));
    return {static_cast<int>(bottomLeft.x), static_cast<int>(614 - bottomLeft.y - size.height),
            static_cast<int>(size.width), static_cast<int>(size.height)};
}

// Counts the pixels in the region whose colour differs between the two frames. The region must lie
// inside both frames.
int differingPixels(const ve::test::Frame& a, const ve::test::Frame& b, const ve::test::Region& r)
{
    int differing = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            const ve::test::Rgba p = a.at(x, y), q = b.at(x, y);
            // Alpha is not compared, and the bool adds 1 for each pixel that differs.
            differing += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    }
    return differing;
}

TEST_F(CheckPointItemTest, TheSelectionFrameLeavesTheButtonsWhole)
{
    CheckPointItem* row = CheckPointItem::create(304);
    ASSERT_NE(row, nullptr);
    row->setEnabled(true);  // as the list's frame enables its rows
    row->setOpen(true);
    row->setSelected(true);
    // Freezing the frame's actions keeps its look the same between the two readbacks.
    row->getSelectedImage()->stopAllActions();  // the pulse at its brightest
    row->setPosition(ve::VePoint(100, 200));
    scene->addChild(row);
    frame();
    const ve::test::Frame framed = readBack();
    // Hiding only the selection image makes it the one difference between the two frames.
    row->getSelectedImage()->setVisible(false);
    frame();
    const ve::test::Frame bare = readBack();
    for (ve::ui::Button* button : {row->getChallengeButton(), row->getSweepButton()}) {
        SCOPED_TRACE(button->getName());
        ASSERT_TRUE(button->isVisible());
        EXPECT_EQ(differingPixels(framed, bare, regionOf(button)), 0);
    }
    // Without a difference somewhere in the row, the zero counts for the buttons would also pass
    // with no frame drawn at all.
    EXPECT_GT(differingPixels(framed, bare, regionOf(row)), 0) << "the frame is drawn";
}

} // namespace
