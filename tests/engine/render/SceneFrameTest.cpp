// Whole frames through the director on the real GL surface: node placement (anchor, skew,
// rotation, parent chains), drawing order among equal z orders, and the frame loop's clock,
// pause and pool rules seen from what is drawn.

#include "engine/core/VeScheduler.h"
#include "engine/core/VeAutoreleasePool.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "engine/actions/VeActionMove.h"
#include "engine/core/VeArray.h"
#include "engine/effects/VeClippingNode.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeShaders.h"
#include "engine/render/VeSprite.h"
#include "engine/sprites/VeSpriteBatchNode.h"
#include "engine/render/VeTexture2D.h"
#include "tests/engine/GLDirectorFixture.h"

namespace ve {
namespace {

using test::Rgba;

VeSprite* solid(float w, float h, VeColor3B colour)
{
    VeSprite* s = VeSprite::createEmpty();
    s->setTextureRect(VeRect(0, 0, w, h));
    s->setColor(colour);
    return s;
}

class SceneFrameTest : public test::GLDirectorTest {
protected:
    // The pixel at GL coordinates (origin bottom left).
    Rgba at(const test::Frame& frame, int x, int y) const { return frame.at(x, frame.height - 1 - y); }
    static bool near(Rgba a, Rgba b) { return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8; }
};

constexpr Rgba kBlack{0, 0, 0, 255};

TEST_F(SceneFrameTest, PlacementByPixels)
{
    struct Case {
        const char* name;
        VeColor3B colour;
        std::function<void(VeNode* parent, VeSprite* s)> place;
        std::vector<std::pair<int, int>> inside, outside; // GL pixels
    };
    const Case cases[] = {
        {"anchor at lower left", {255, 0, 0},
         [](VeNode*, VeSprite* s) { s->setAnchorPoint(VePoint(0, 0)); s->setPosition(VePoint(100, 100)); },
         {{102, 102}, {137, 117}}, {{97, 110}, {143, 110}, {110, 123}}},
        {"anchor ignored for position", {0, 255, 0},
         [](VeNode*, VeSprite* s) { s->setIgnoreAnchorPointForPosition(true); s->setPosition(VePoint(200, 100)); },
         {{202, 102}, {237, 117}}, {{197, 110}, {190, 95}}},
        {"parent scaled and moved", {0, 0, 255},
         [](VeNode* parent, VeSprite* s) {
             parent->setPosition(VePoint(300, 100));
             parent->setScale(2);
             s->setAnchorPoint(VePoint(0, 0));
             s->setPosition(VePoint(10, 0));
         },
         {{323, 103}, {397, 137}}, {{317, 110}, {403, 110}, {350, 143}}},
        {"rotated a quarter clockwise", {255, 255, 0},
         [](VeNode*, VeSprite* s) { s->setAnchorPoint(VePoint(0, 0)); s->setPosition(VePoint(500, 100)); s->setRotation(90); },
         {{503, 63}, {517, 97}}, {{510, 103}, {523, 80}}},
        {"skewed along x", {255, 0, 255},
         [](VeNode*, VeSprite* s) { s->setAnchorPoint(VePoint(0, 0)); s->setPosition(VePoint(600, 100)); s->setSkewX(45); },
         {{620, 115}, {652, 115}, {603, 102}}, {{604, 118}, {645, 102}}},
    };
    for (const Case& c : cases) {
        VeNode* parent = VeNode::create();
        VeSprite* s = solid(40, 20, c.colour);
        parent->addChild(s);
        c.place(parent, s);
        scene->addChild(parent);
    }
    const test::Frame frame = drawFrame();
    for (const Case& c : cases) {
        const Rgba want{c.colour.r, c.colour.g, c.colour.b, 255};
        for (auto [x, y] : c.inside) EXPECT_TRUE(near(at(frame, x, y), want)) << c.name << " at " << x << "," << y;
        for (auto [x, y] : c.outside) EXPECT_TRUE(near(at(frame, x, y), kBlack)) << c.name << " at " << x << "," << y;
    }
}

TEST_F(SceneFrameTest, EqualZInArrivalOrderAndReorderGoesOnTop)
{
    VeSprite* first = solid(40, 40, {255, 0, 0});
    VeSprite* second = solid(40, 40, {0, 255, 0});
    first->setPosition(VePoint(100, 100));
    second->setPosition(VePoint(120, 100));
    scene->addChild(first);
    scene->addChild(second);
    EXPECT_TRUE(near(at(drawFrame(), 110, 100), (Rgba{0, 255, 0, 255}))); // added last, drawn last
    scene->reorderChild(first, 0);
    EXPECT_TRUE(near(at(drawFrame(), 110, 100), (Rgba{255, 0, 0, 255}))); // same z, newer arrival
    second->setVisible(false);
    EXPECT_TRUE(near(at(drawFrame(), 135, 100), kBlack));
}

// Steps its colour by the frame time it is given: red grows by 100 per second.
class Fader : public VeSprite {
public:
    static Fader* make()
    {
        auto* f = new Fader();
        f->initWithTextureRect(nullptr, VeRect(0, 0, 40, 40));
        f->setColor(VeColor3B{0, 0, 0});
        f->autorelease();
        return f;
    }
    void update(float dt) override
    {
        dts.push_back(dt);
        m_red += dt * 100;
        setColor(VeColor3B{static_cast<unsigned char>(m_red), 0, 255});
    }
    std::vector<float> dts;
    float m_red = 0;
};

class Mortal : public VeObject {
public:
    explicit Mortal(int* deaths) : m_deaths(deaths) {}
    ~Mortal() override { ++*m_deaths; }
    int* m_deaths;
};

TEST_F(SceneFrameTest, FrameLoopClockPauseAndPool)
{
    VeTimeval now{5000, 0};
    director->setTimeSource([&now] { return now; });
    director->startAnimation(); // the clock starts here
    auto advance = [&](long us) {
        now.tv_usec += us;
        now.tv_sec += now.tv_usec / 1000000;
        now.tv_usec %= 1000000;
    };
    Fader* fader = Fader::make();
    fader->setPosition(VePoint(200, 200));
    scene->addChild(fader);
    fader->scheduleUpdate();

    advance(300000);
    drawFrame(); // the scheduler runs before the scene enters: the fader is still paused
    EXPECT_TRUE(fader->dts.empty());
    advance(500000);
    test::Frame frame = drawFrame();
    ASSERT_EQ(fader->dts.size(), 1u);
    EXPECT_NEAR(fader->dts[0], 0.5f, 1e-5);
    EXPECT_TRUE(near(at(frame, 200, 200), (Rgba{50, 0, 255, 255})));

    // Paused: frames are still drawn, nothing scheduled runs.
    director->pause();
    int deaths = 0;
    (new Mortal(&deaths))->autorelease();
    fader->setPosition(VePoint(300, 200)); // a change made outside the scheduler still shows
    advance(250000);
    frame = drawFrame();
    EXPECT_EQ(fader->dts.size(), 1u);
    EXPECT_EQ(deaths, 1); // the pool is drained after every drawn frame, paused or not
    EXPECT_TRUE(near(at(frame, 300, 200), (Rgba{50, 0, 255, 255})));

    // Resumed after ten seconds away: the first frame time is 0, not the time spent paused.
    advance(10000000);
    director->resume();
    drawFrame();
    ASSERT_EQ(fader->dts.size(), 2u);
    EXPECT_EQ(fader->dts[1], 0.0f);

    // Stopped (in the background): nothing is drawn and nothing is drained.
    (new Mortal(&deaths))->autorelease();
    director->stopAnimation();
    director->mainLoop();
    EXPECT_EQ(deaths, 1);
    director->startAnimation();
    director->mainLoop();
    EXPECT_EQ(deaths, 2);
}

// A node that, the first time it is visited, moves another node already drawn in that frame.
class MovesOnFirstVisit : public VeNode {
public:
    static MovesOnFirstVisit* make(VeNode* target)
    {
        auto* n = new MovesOnFirstVisit();
        n->init();
        n->m_target = target;
        n->autorelease();
        return n;
    }
    void visit() override
    {
        if (!m_moved) m_target->setPosition(VePoint(400, 300));
        m_moved = true;
        VeNode::visit();
    }
    VeNode* m_target = nullptr;
    bool m_moved = false;
};

TEST_F(SceneFrameTest, AFrameIsDrawnOnlyWhenThePictureMayHaveChanged)
{
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
    VeSprite* sprite = solid(40, 40, {255, 0, 0});
    sprite->setPosition(VePoint(100, 100));
    scene->addChild(sprite);
    EXPECT_TRUE(near(at(drawFrame(), 100, 100), red));

    // Green painted behind the director's back shows what a frame leaves: a frame with nothing
    // changed leaves it, a drawn one paints over it.
    auto tick = [&] {
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
        const unsigned drawn = director->getDrawnFrames();
        test::Frame frame = drawFrame();
        return std::make_pair(director->getDrawnFrames() > drawn, frame);
    };
    auto [drawnUnchanged, unchanged] = tick();
    EXPECT_FALSE(drawnUnchanged);
    EXPECT_TRUE(near(at(unchanged, 100, 100), green)) << "nothing changed: not drawn";
    EXPECT_TRUE(near(at(unchanged, 500, 500), green));

    // Nodes made and changed outside the running scene (a screen prepared ahead) are on no
    // picture: nothing is drawn for them until they enter.
    VeSprite* ahead = solid(30, 30, {255, 255, 0});
    ahead->retain();
    ahead->setPosition(VePoint(600, 300));
    ahead->setColor({255, 0, 255});
    ahead->setTextureRect(VeRect(0, 0, 40, 40));
    EXPECT_FALSE(tick().first);
    scene->addChild(ahead);
    auto [drawnEntered, entered] = tick();
    EXPECT_TRUE(drawnEntered);
    EXPECT_TRUE(near(at(entered, 600, 300), (Rgba{255, 0, 255, 255})));
    scene->removeChild(ahead);
    EXPECT_TRUE(tick().first);
    ahead->setColor({0, 0, 0});
    EXPECT_FALSE(tick().first) << "left the scene: its changes show nowhere";
    ahead->release();

    VeTexture2D* blue = new VeTexture2D();
    const unsigned char bluePixels[4 * 4 * 4] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255,
                                                 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255,
                                                 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255,
                                                 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    struct Case {
        const char* name;
        std::function<void()> change;
        std::pair<int, int> where; // GL pixel that shows the change
        Rgba want;
    };
    VeSprite* other = solid(20, 20, {255, 255, 255});
    other->retain(); // added and removed again below
    other->setPosition(VePoint(300, 100));
    const Case cases[] = {
        {"moved", [&] { sprite->setPosition(VePoint(200, 100)); }, {200, 100}, red},
        {"coloured", [&] { sprite->setColor({0, 0, 255}); }, {200, 100}, Rgba{0, 0, 255, 255}},
        {"faded", [&] { sprite->setOpacity(0); }, {200, 100}, kBlack},
        {"shown again", [&] { sprite->setOpacity(255); sprite->setColor({255, 0, 0}); }, {200, 100}, red},
        {"hidden", [&] { sprite->setVisible(false); }, {200, 100}, kBlack},
        {"visible", [&] { sprite->setVisible(true); }, {200, 100}, red},
        {"resized", [&] { sprite->setTextureRect(VeRect(0, 0, 80, 40)); }, {235, 100}, red},
        {"child added", [&] { scene->addChild(other); }, {300, 100}, Rgba{255, 255, 255, 255}},
        {"child removed", [&] { scene->removeChild(other); }, {300, 100}, kBlack},
        {"texture uploaded", [&] {
             blue->initWithData(bluePixels, kVeTexture2DPixelFormat_RGBA8888, 4, 4, VeSize(4, 4));
             sprite->setTexture(blue);
             sprite->setTextureRect(VeRect(0, 0, 4, 4));
             sprite->setScale(10);
             sprite->setColor({255, 255, 255});
         }, {200, 100}, Rgba{0, 0, 255, 255}},
        {"touched (what a handler changes may not tell)", [&] { test::touchBegan(1, 5, 5); test::touchEnded(1, 5, 5); },
         {200, 100}, Rgba{0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        auto [drawn, frame] = tick();
        EXPECT_TRUE(drawn);
        EXPECT_TRUE(near(at(frame, c.where.first, c.where.second), c.want));
        EXPECT_FALSE(near(at(frame, 600, 500), green)) << "the whole picture is drawn";
        EXPECT_FALSE(tick().first) << "and only once";
    }

    other->release();
    blue->release(); // the sprite keeps it

    // A running action draws every frame it moves something (with time standing still it moves
    // nothing, and nothing is drawn).
    sprite->runAction(VeMoveBy::create(10.0f, VePoint(100, 0)));
    tick();
    EXPECT_FALSE(tick().first);
    long clockUs = 0;
    director->setTimeSource([&clockUs] {
        clockUs += 16667;
        return VeTimeval{1000 + clockUs / 1000000, clockUs % 1000000};
    });
    EXPECT_TRUE(tick().first);
    EXPECT_TRUE(tick().first);
    sprite->stopAllActions();
    director->setTimeSource([] { return VeTimeval{1000, 0}; });
    tick();

    // A change made while the scene is drawn may come after what it moved was drawn: one more
    // frame is drawn, then none.
    VeSprite* moved = solid(20, 20, {0, 255, 255});
    moved->setPosition(VePoint(100, 300));
    scene->addChild(moved);
    scene->addChild(MovesOnFirstVisit::make(moved));
    EXPECT_TRUE(tick().first);
    auto [drawnAgain, after] = tick();
    EXPECT_TRUE(drawnAgain);
    EXPECT_TRUE(near(at(after, 400, 300), (Rgba{0, 255, 255, 255})));
    EXPECT_FALSE(tick().first);

    // The statistics change every frame.
    director->setDisplayStats(true);
    EXPECT_TRUE(tick().first);
    EXPECT_TRUE(tick().first);
    director->setDisplayStats(false);
    EXPECT_TRUE(tick().first);
    EXPECT_FALSE(tick().first);

    // Frames run are counted whether drawn or not.
    const unsigned total = director->getTotalFrames();
    tick();
    EXPECT_EQ(director->getTotalFrames(), total + 1);
}

// A 2 x 1 texture, red then blue, each texel shown 100 pixels wide.
VeTexture2D* redBlueTexture()
{
    const unsigned char pixels[2 * 4] = {255, 0, 0, 255, 0, 0, 255, 255};
    auto* texture = new VeTexture2D();
    texture->initWithData(pixels, kVeTexture2DPixelFormat_RGBA8888, 2, 1, VeSize(2, 1));
    texture->autorelease();
    return texture;
}

// A scene that shows the same picture frame after frame moves no revision, however often it is
// drawn: a batch node, a clipping node and plain sprites; setters given the values held change
// nothing either.
TEST_F(SceneFrameTest, AStillSceneMovesNoRevision)
{
    VeTexture2D* texture = redBlueTexture();
    VeSpriteBatchNode* batch = VeSpriteBatchNode::createWithTexture(texture, 4);
    for (int i = 0; i < 3; ++i) {
        VeSprite* s = VeSprite::createWithTexture(texture);
        s->setPosition(VePoint(100.0f + 40 * i, 300));
        s->setScale(10);
        batch->addChild(s);
    }
    scene->addChild(batch);
    VeSprite* clipped = solid(100, 100, {0, 255, 0});
    VeClippingNode* clip = VeClippingNode::createWithStencil(solid(40, 40, {255, 255, 255}));
    clip->getStencil()->setPosition(VePoint(400, 100));
    clipped->setPosition(VePoint(400, 100));
    clip->addChild(clipped);
    scene->addChild(clip);
    VeSprite* sprite = solid(40, 40, {255, 0, 0});
    sprite->setPosition(VePoint(600, 100));
    scene->addChild(sprite);
    director->addStencilUser();

    drawFrame();
    drawFrame();  // what the first frame's drawing itself set up (atlas indices) is drawn
    const std::uint64_t revision = veSceneRevision();
    const unsigned drawn = director->getDrawnFrames();
    const test::Frame still = drawFrame();
    for (int i = 0; i < 5; ++i) drawFrame();
    EXPECT_EQ(veSceneRevision(), revision) << "drawing a still scene changes nothing";
    EXPECT_EQ(director->getDrawnFrames(), drawn);
    EXPECT_TRUE(near(at(still, 400, 100), (Rgba{0, 255, 0, 255}))) << "clipped child inside the stencil";
    EXPECT_TRUE(near(at(still, 440, 100), kBlack)) << "and cut outside it";

    struct Case {
        const char* name;
        std::function<void()> set;
    };
    VeSprite* batched = static_cast<VeSprite*>(batch->getChildren()->objectAtIndex(0));
    const Case sameValues[] = {
        {"position", [&] { sprite->setPosition(sprite->getPosition()); batched->setPosition(batched->getPosition()); }},
        {"scale", [&] { sprite->setScale(sprite->getScale()); batched->setScaleX(batched->getScaleX()); }},
        {"rotation and skew", [&] { sprite->setRotation(sprite->getRotation()); sprite->setSkewX(sprite->getSkewX()); }},
        {"colour", [&] { sprite->setColor(sprite->getColor()); batched->setColor(batched->getColor()); }},
        {"opacity", [&] { sprite->setOpacity(sprite->getOpacity()); batched->setOpacity(batched->getOpacity()); }},
        {"visibility", [&] { sprite->setVisible(true); clip->setVisible(true); }},
        {"order of arrival", [&] { batch->setOrderOfArrival(batch->getOrderOfArrival()); }},
    };
    for (const Case& c : sameValues) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(veSceneRevision(), revision);
        drawFrame();
        EXPECT_EQ(director->getDrawnFrames(), drawn);
    }
    sprite->setPosition(VePoint(601, 100));
    EXPECT_NE(veSceneRevision(), revision) << "a real change still counts";
    director->removeStencilUser();
}

// Changes that drawing reads but no node holds: each one brings a frame that shows it.
TEST_F(SceneFrameTest, ChangesOutsideTheNodesMoveTheRevision)
{
    VeTexture2D* texture = redBlueTexture();
    VeSprite* sprite = VeSprite::createWithTexture(texture);
    sprite->setScaleX(100);
    sprite->setScaleY(40);
    sprite->setPosition(VePoint(300, 300));
    scene->addChild(sprite);
    drawFrame();
    drawFrame();
    auto drawnNow = [&] {
        const unsigned before = director->getDrawnFrames();
        const test::Frame frame = drawFrame();
        return std::make_pair(director->getDrawnFrames() > before, frame);
    };
    EXPECT_FALSE(drawnNow().first);

    // Filtering: blended across the texels' border when smooth, a hard edge when nearest.
    const Rgba smooth = at(drawFrame(), 295, 300);
    ASSERT_TRUE(smooth.r > 40 && smooth.b > 40) << "linear filtering blends red and blue";
    texture->setNearestFiltering();
    auto [filtered, nearest] = drawnNow();
    EXPECT_TRUE(filtered) << "nearest filtering";
    EXPECT_TRUE(near(at(nearest, 295, 300), (Rgba{255, 0, 0, 255})));
    EXPECT_FALSE(drawnNow().first);

    // A uniform set between frames (a screen tinting its sprites' shader for the next frame).
    static const char* const kTintFrag =
        "uniform vec4 u_tint;\n"
        "void main() { gl_FragColor = u_tint; }\n";
    static const char* const kTimeFrag =
        "void main() { gl_FragColor = vec4(fract(VE_Time.y), 0.0, 1.0, 1.0); }\n";
    static const char* const kRandomFrag =
        "void main() { gl_FragColor = vec4(VE_Random01.x, 0.0, 1.0, 1.0); }\n";
    auto programOf = [](const char* frag) {
        auto* program = new VeGLProgram();
        program->initWithVertexShaderByteArray(vePositionTextureColor_vert, frag);
        program->addAttribute(kVeAttributeNamePosition, kVeVertexAttrib_Position);
        program->addAttribute(kVeAttributeNameColor, kVeVertexAttrib_Color);
        program->addAttribute(kVeAttributeNameTexCoord, kVeVertexAttrib_TexCoords);
        program->link();
        program->updateUniforms();
        program->autorelease();
        return program;
    };
    VeGLProgram* tint = programOf(kTintFrag);
    const GLint tintAt = tint->getUniformLocationForName("u_tint");
    tint->use();  // a uniform goes to the program in use
    tint->setUniformLocationWith4f(tintAt, 0, 1, 0, 1);
    sprite->setShaderProgram(tint);
    EXPECT_TRUE(near(at(drawFrame(), 300, 300), (Rgba{0, 255, 0, 255})));
    tint->use();
    tint->setUniformLocationWith4f(tintAt, 0, 1, 0, 1);
    EXPECT_FALSE(drawnNow().first) << "the same value again";
    tint->setUniformLocationWith4f(tintAt, 1, 1, 0, 1);
    auto [tinted, yellow] = drawnNow();
    EXPECT_TRUE(tinted);
    EXPECT_TRUE(near(at(yellow, 300, 300), (Rgba{255, 255, 0, 255})));
    EXPECT_FALSE(drawnNow().first);

    // Shaders that read the time or random values draw a new picture at every frame.
    for (const char* frag : {kTimeFrag, kRandomFrag}) {
        sprite->setShaderProgram(programOf(frag));
        drawFrame();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(drawnNow().first) << frag;
    }
    sprite->setShaderProgram(VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColor));
    drawFrame();
    EXPECT_FALSE(drawnNow().first);
}

TEST_F(SceneFrameTest, FramesClearOnlyTheBuffersTheSceneUses)
{
    if (surface().format().depth == 0 || surface().format().stencil == 0) GTEST_SKIP() << "no depth or stencil buffer";
    VeSprite* red = solid(static_cast<float>(w), static_cast<float>(h), {255, 0, 0});
    red->setAnchorPoint(VePoint(0, 0));
    scene->addChild(red);
    struct Case {
        const char* name;
        bool depthTest;
        int stencilUsers;
        bool red; // what a full-screen red sprite leaves at the centre
    };
    const Case cases[] = {
        {"depth test on: depth cleared, the sprite passes", true, 0, true},
        {"no stencil user: stencil kept, the sprite passes the stencil test", false, 0, true},
        {"a stencil user: stencil cleared, the sprite fails the stencil test", false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Buffers left as an earlier frame might leave them: depth nearest, stencil 1.
        glClearDepthf(0.0f);
        glClearStencil(1);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glClearStencil(0);
        director->setDepthTest(c.depthTest);
        for (int i = 0; i < c.stencilUsers; ++i) director->addStencilUser();
        if (!c.depthTest) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, 1, 0xFF);
        }
        const test::Frame frame = drawFrame();
        glDisable(GL_STENCIL_TEST);
        for (int i = 0; i < c.stencilUsers; ++i) director->removeStencilUser();
        director->setDepthTest(false);
        EXPECT_TRUE(near(at(frame, w / 2, h / 2), c.red ? Rgba{255, 0, 0, 255} : kBlack));
    }
    EXPECT_FALSE(director->isStencilClearNeeded());
    glClearDepthf(1.0f);
}

} // namespace
} // namespace ve
