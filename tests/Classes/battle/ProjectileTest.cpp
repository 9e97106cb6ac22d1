// Projectiles: hidden for their delay, then a flight that ends with the image's tip (not its
// tail) on the target, mirrored when flying left, turned along the flight, and removed from
// the scene when the flight time is over.
#include "tests/Classes/battle/BattleTestSupport.h"

#include "Classes/battle/BulletImage.h"

#include <cmath>

using namespace battletest;

namespace {

// Fixture on the screen-test base; each test calls runPlainScene before firing, and fire adds the
// bullet to that scene.
class ProjectileTest : public screentest::ScreenTest {
protected:
    // A 72 x 16 arrow at `from`, fired; retained so it can be read after it removed itself.
    BulletImage* fire(const ve::VePoint& from, const ve::VePoint& to, int type, const ve::VePoint& control = {})
    {
        BulletImage* bullet = BulletImage::create();
        bullet->loadTexture("battle/arrow.png");
        bullet->retain();
        scene->addChild(bullet);
        bullet->setPosition(from);
        bullet->setTargetPoint(to);
        bullet->setFlyType(type);
        bullet->setDelay(0.4f);
        bullet->setDuration(0.3f);
        // Straight shots (type 0) pass a zero control point; only the curved cases (type 1) hand
        // over a real one.
        bullet->setControlPoint(control);
        // fire is called last, once position, target, type, delay, duration and control point are
        // all set.
        bullet->fire();
        return bullet;
    }
};

TEST_F(ProjectileTest, FlightGeometry)
{
    runPlainScene();
    const float l = 72;
    // For a 45-degree flight the tip offset splits evenly over both axes: 72 · cos(π/4) ≈ 50.91,
    // so "right and up" stores its end as about (249.09, 249.09).
    const float d = l * std::cos(0.7853982f);
    // Start angle of "curved right" in degrees, from the first leg to the control point: rise 400
    // − 100 = 300 over run 512 − 100 = 412.
    const float a1 = std::atan(300.0f / 412.0f) * 57.29578f;
    // Angle in radians of the last leg, from the control point to the target: (700 − 512, 150 −
    // 400) = (188, −250). The end point is pulled back 72 along it.
    const double a2 = std::atan(-250.0 / 188.0);
    struct Case {
        const char* name;
        ve::VePoint from, to, control;
        int type;
        bool flipped;
        float anchorX;
        float rotation;   // at the start of the flight
        ve::VePoint end;  // the stored end point
    } cases[] = {
        {"right", {100, 100}, {400, 100}, {}, 0, false, 0, 0, {400 - l, 100}},
        {"left", {400, 100}, {100, 100}, {}, 0, true, 1, 0, {100 + l, 100}},
        {"right and up", {0, 0}, {300, 300}, {}, 0, false, 0, -45, {300 - d, 300 - d}},
        {"left and up", {300, 0}, {0, 300}, {}, 0, true, 1, 45, {d, 300 - d}},
        {"left and down", {300, 300}, {0, 0}, {}, 0, true, 1, -45, {d, d}},
        {"curved right", {100, 100}, {700, 150}, {512, 400}, 1, false, 0, -a1,
         {static_cast<float>(700 - l * std::cos(a2)), static_cast<float>(150 + l * std::fabs(std::sin(a2)))}},
        {"curved left", {700, 150}, {100, 100}, {512, 400}, 1, true, 1, std::atan(250.0f / -188.0f) * -57.29578f,
         {static_cast<float>(100 + l * std::fabs(std::cos(std::atan(-300.0 / -412.0)))),
          static_cast<float>(100 + l * std::fabs(std::sin(std::atan(-300.0 / -412.0))))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletImage* bullet = fire(c.from, c.to, c.type, c.control);
        // 0.38 s is still inside the 0.4 s delay; the next 0.04 s puts the bullet just past it,
        // visible and flying.
        runFor(0.38f);
        EXPECT_FALSE(bullet->isVisible()) << "hidden while the delay runs";
        runFor(0.04f);
        EXPECT_TRUE(bullet->isVisible());
        EXPECT_TRUE(bullet->isFlying());
        EXPECT_EQ(bullet->isFlipX(), c.flipped);
        EXPECT_FLOAT_EQ(bullet->getAnchorPoint().x, c.anchorX);
        // Rotation is checked only for straight shots, since a curve keeps turning during its
        // flight.
        if (c.type == 0) {
            EXPECT_NEAR(bullet->getRotation(), c.rotation, 0.01f);
        }
        EXPECT_NEAR(bullet->getTargetPoint().x, c.end.x, 0.01f);
        EXPECT_NEAR(bullet->getTargetPoint().y, c.end.y, 0.01f);
        // About halfway through the 0.3 s flight.
        runFor(0.15f);
        if (c.type == 1) {
            EXPECT_EQ(bullet->getRotation(), std::trunc(bullet->getRotation())) << "a curve turns in whole degrees";
        }
        // At 0.77 s the flight (0.4 + 0.3 s) is over. The bullet has left the scene and rests on
        // its stored end point, not on the target.
        runFor(0.2f);
        EXPECT_EQ(bullet->getParent(), nullptr) << "gone once the flight is over";
        EXPECT_NEAR(bullet->getPosition().x, c.end.x, 0.01f);
        // Balances the retain in fire.
        bullet->release();
    }
}

// Type 2 is neither of the fly types above. After 1 s, longer than delay plus duration, the bullet
// is still shown, still in the scene and unmoved.
TEST_F(ProjectileTest, UnknownFlyTypeStaysWhereItWasPlaced)
{
    runPlainScene();
    BulletImage* bullet = fire({100, 100}, {400, 100}, 2);
    runFor(1.0f);
    EXPECT_TRUE(bullet->isVisible());
    EXPECT_EQ(bullet->getParent(), scene);
    EXPECT_EQ(bullet->getPosition().x, 100);
    bullet->release();
}

} // namespace
