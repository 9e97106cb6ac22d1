// The formation screen on the sample layout: the next-team button shows the next team on a tree
// of its own, and when the layout can no longer be read the team shown stays, with every button
// of its tree working.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/heroes/TeamSelLayer.h"
#include "engine/core/VeFileUtils.h"
#include "engine/ui/TouchGroup.h"

using namespace screentest;

class TeamScreenTest : public ScreenTest {};

TEST_F(TeamScreenTest, ALayoutThatCannotBeReadKeepsTheTeamShown)
{
    runPlainScene();
    TeamSelLayer* team = TeamSelLayer::create();
    ASSERT_NE(team, nullptr);
    scene->addChild(team);
    frame();
    auto widget = [team](const char* name) { return team->getUILayer()->getWidgetByName(name); };
    tap(widget("change_btn"));
    frame();
    EXPECT_EQ(team->getArrayIndex(), 1);

    // From here the layout is read from a folder that holds a broken copy.
    dir.write("broken/gameui/bianduifirst_1.json", "{ \"widgetTree\": ");
    ve::VeFileUtils::sharedFileUtils()->setSearchPaths({dir.file("broken")});
    tap(widget("change_btn"));
    frame();
    EXPECT_EQ(team->getArrayIndex(), 1);
    EXPECT_TRUE(logged("bianduifirst_1.json"));
    // The second team's tree is there, and its buttons act on it: the array cleared and saved.
    ASSERT_NE(widget("qingchu_btn"), nullptr);
    tap(widget("autobtn"));
    tap(widget("qingchu_btn"));
    for (int entry : team->getBattleChar())
        EXPECT_EQ(entry, -1);
}
