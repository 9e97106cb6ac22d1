// Draw node, draw primitives and clipping node on the headless GL context.
#include "engine/effects/VeClippingNode.h"
#include "engine/effects/VeDrawNode.h"
#include "engine/effects/VeDrawingPrimitives.h"
#include "engine/layers/VeLayer.h"
#include "engine/render/VeGrabber.h"
#include "engine/render/VeGridBase.h"
#include "engine/render/VeTexture2D.h"
#include "tests/engine/GLDirectorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace ve {
extern unsigned int g_uNumberOfDraws;
namespace {

constexpr _veColor4F kRed{1, 0, 0, 1};
constexpr _veColor4F kGreen{0, 1, 0, 1};
constexpr _veColor4F kNoBorder{0, 0, 0, 0};
const test::Rgba kBlack{0, 0, 0, 255};
const test::Rgba kRedPixel{255, 0, 0, 255};
const test::Rgba kBluePixel{0, 0, 255, 255};

class DrawClipTest : public test::GLDirectorTest {
protected:
    // Region in GL coordinates (y up) of the read-back frame.
    test::Region gl(const test::Frame& f, int x, int y, int w, int h) const { return {x, f.height - y - h, w, h}; }

    std::vector<VePoint> square(float x0, float y0, float x1, float y1) const
    {
        return {VePoint(x0, y0), VePoint(x1, y0), VePoint(x1, y1), VePoint(x0, y1)};
    }

    VeDrawNode* rectNode(float x0, float y0, float x1, float y1, const _veColor4F& colour = kGreen)
    {
        VeDrawNode* node = VeDrawNode::create();
        const auto points = square(x0, y0, x1, y1);
        node->drawPolygon(points.data(), 4, colour, 0, kNoBorder);
        return node;
    }

    VeLayerColor* fullScreen(_veColor4B colour) { return VeLayerColor::create(colour, float(w), float(h)); }
};

TEST_F(DrawClipTest, PolygonVertexCountsAndBorders)
{
    struct Case {
        const char* name;
        std::vector<VePoint> points;
        float border;
        _veColor4F borderColour;
        unsigned int vertices;
        VePoint firstFill;   // the first fill vertex: the corner moved by the inset
        VePoint firstEdge;   // the first edge vertex (inner0)
    };
    const auto sq = square(0, 0, 10, 10);
    const Case cases[] = {
        // Without a border the fill is inset by half the corner offset (1, 1) and the edge band
        // runs half a unit on either side.
        {"no border", sq, 0, kNoBorder, 30, VePoint(-0.5f, -0.5f), VePoint(-0.5f, -0.5f)},
        // A border keeps the fill at the corner; the band is 2 units on each side.
        {"border 2", sq, 2, kRed, 30, VePoint(0, 0), VePoint(-2, -2)},
        {"transparent border is none", sq, 2, {1, 0, 0, 0}, 30, VePoint(-0.5f, -0.5f), VePoint(-0.5f, -0.5f)},
        {"two points: edges only", {VePoint(0, 0), VePoint(10, 0)}, 0, kNoBorder, 12, VePoint(), VePoint()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VeDrawNode* node = VeDrawNode::create();
        EXPECT_EQ(node->getBufferCapacity(), 512u);
        node->drawPolygon(c.points.data(), static_cast<unsigned int>(c.points.size()), kGreen, c.border, c.borderColour);
        ASSERT_EQ(node->getBufferCount(), c.vertices);
        const _veV2F_C4B_T2F* v = node->getBuffer();
        const unsigned int fill = 3 * (static_cast<unsigned int>(c.points.size()) - 2);
        if (c.points.size() > 2) {
            EXPECT_NEAR(v[0].x, c.firstFill.x, 1e-5);
            EXPECT_NEAR(v[0].y, c.firstFill.y, 1e-5);
            EXPECT_NEAR(v[fill].x, c.firstEdge.x, 1e-5);
            EXPECT_NEAR(v[fill].y, c.firstEdge.y, 1e-5);
            const _veColor4B edge = v[fill].colors;
            EXPECT_EQ(edge.r, c.border > 0 && c.borderColour.a > 0 ? 255 : 0);
            // Outer edge vertices carry the edge normal (0, 1) for the bottom edge.
            EXPECT_FLOAT_EQ(v[fill + 2].texCoords.v, 1.0f);
        }
    }

    // A 100-point polygon needs 894 vertices: the room grows by max(capacity, need).
    VeDrawNode* big = VeDrawNode::create();
    std::vector<VePoint> circle;
    for (int i = 0; i < 100; ++i)
        circle.emplace_back(50 * std::cos(i * 0.0628318f), 50 * std::sin(i * 0.0628318f));
    big->drawPolygon(circle.data(), 100, kGreen, 0, kNoBorder);
    EXPECT_EQ(big->getBufferCount(), 894u);
    EXPECT_EQ(big->getBufferCapacity(), 1406u);
}

TEST_F(DrawClipTest, DrawNodeDrawsInOneCallAndUploadsOnlyAfterChange)
{
    VeDrawNode* node = rectNode(100, 100, 200, 150, kRed);
    scene->addChild(node);
    test::Frame frame = drawFrame();
    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 102, 102, 96, 46), kRedPixel, 2));
    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 100, 160, 100, 20), kBlack, 0));
    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 210, 100, 20, 50), kBlack, 0));

    const unsigned long uploaded = node->getUploadedBytes();
    drawFrame();
    EXPECT_EQ(node->getUploadedBytes(), uploaded) << "an unchanged buffer is not sent again";

    node->clear();
    const unsigned int drawsBefore = g_uNumberOfDraws;
    node->draw();
    EXPECT_EQ(g_uNumberOfDraws, drawsBefore + 1);
    EXPECT_EQ(node->getUploadedBytes(), uploaded + 512 * sizeof(_veV2F_C4B_T2F));
    frame = drawFrame();
    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 90, 90, 120, 70), kBlack, 0));
}

TEST_F(DrawClipTest, SolidRectIsTheSameWithCornersExchanged)
{
    const float blue[4] = {0, 0, 1, 1};
    for (int swapCorners = 0; swapCorners < 2; ++swapCorners) {
        SCOPED_TRACE(swapCorners);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (swapCorners)
            veDrawSolidRect(VePoint(60, 40), VePoint(10, 10), blue);
        else
            veDrawSolidRect(VePoint(10, 10), VePoint(60, 40), blue);
        const test::Frame frame = readBack();
        EXPECT_TRUE(test::regionMatches(frame, gl(frame, 10, 10, 50, 30), kBluePixel, 0));
        EXPECT_TRUE(test::regionMatches(frame, gl(frame, 60, 10, 10, 30), kBlack, 0));
        EXPECT_TRUE(test::regionMatches(frame, gl(frame, 10, 40, 50, 10), kBlack, 0));
    }
}

TEST_F(DrawClipTest, PolygonOutlinesAreOpenOrClosed)
{
    // Points on pixel centres, so each line covers whole pixels.
    const VePoint points[3] = {VePoint(20.5f, 20.5f), VePoint(80.5f, 20.5f), VePoint(80.5f, 60.5f)};
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        veDrawPoly(points, 3, closed);
        const test::Frame frame = readBack();
        const test::Rgba white{255, 255, 255, 255};
        EXPECT_TRUE(test::regionMatches(frame, gl(frame, 30, 20, 40, 1), white, 0));
        EXPECT_TRUE(test::regionMatches(frame, gl(frame, 80, 30, 1, 20), white, 0));
        // The closing edge runs diagonally back to the first point.
        const test::Rgba mid = frame.at(50, frame.height - 1 - 40);
        EXPECT_EQ(mid.r, closed ? 255 : 0);
        EXPECT_TRUE(test::regionMatches(frame, gl(frame, 60, 25, 15, 5), kBlack, 0));
    }
    veDrawFree();
    veDrawPoly(points, 3, true);  // the program is taken again after being freed
}

TEST_F(DrawClipTest, ClippingShowsChildrenOnlyInsideTheStencil)
{
    // The stencil is green, the content red: green must never reach the screen.
    VeClippingNode* clip = VeClippingNode::createWithStencil(rectNode(100, 100, 300, 200));
    clip->addChild(fullScreen({255, 0, 0, 255}));
    scene->addChild(clip);
    const test::Frame frame = drawFrame();
    EXPECT_EQ(VeClippingNode::getStencilBits(), 8);
    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 101, 101, 198, 98), kRedPixel, 0));
    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 0, 0, 98, h), kBlack, 0));
    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 302, 0, w - 302, h), kBlack, 0));
    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 100, 202, 200, h - 202), kBlack, 0));
    EXPECT_EQ(VeClippingNode::getCurrentLayer(), -1);
}

TEST_F(DrawClipTest, ClippingWithoutOrWithInvisibleStencilDrawsNothing)
{
    VeClippingNode* none = VeClippingNode::create();
    none->addChild(fullScreen({255, 0, 0, 255}));
    scene->addChild(none);
    VeDrawNode* hidden = rectNode(0, 0, 500, 500);
    hidden->setVisible(false);
    VeClippingNode* invisible = VeClippingNode::createWithStencil(hidden);
    invisible->addChild(fullScreen({0, 0, 255, 255}));
    scene->addChild(invisible);
    const test::Frame frame = drawFrame();
    EXPECT_TRUE(test::regionMatches(frame, {0, 0, w, h}, kBlack, 0));
}

// A stencil given to a clipping node already on screen is part of the scene from then on:
// moving it, drawing into it or hiding it shows in the next frame the loop draws; the stencil
// it replaced leaves, and its changes bring no frame.
TEST_F(DrawClipTest, AStencilGivenOnScreenIsDrawnAsItChanges)
{
    VeClippingNode* clip = VeClippingNode::createWithStencil(rectNode(100, 100, 200, 200));
    clip->addChild(fullScreen({255, 0, 0, 255}));
    scene->addChild(clip);
    drawFrame();
    VeNode* replaced = clip->getStencil();
    replaced->retain();
    VeDrawNode* stencil = rectNode(300, 100, 400, 200);
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::pair<int, int>> red, black;  // 20 x 20 squares by their lower left corner, GL
    };
    const Case cases[] = {
        {"given", [&] { clip->setStencil(stencil); }, {{340, 140}}, {{140, 140}}},
        {"moved", [&] { stencil->setPosition(VePoint(200, 0)); }, {{540, 140}}, {{340, 140}}},
        {"drawn into", [&] {
             const auto more = square(300, 300, 400, 400);
             stencil->drawPolygon(more.data(), 4, kGreen, 0, kNoBorder);
         }, {{540, 140}, {540, 340}}, {{340, 340}}},
        {"hidden", [&] { stencil->setVisible(false); }, {}, {{540, 140}, {540, 340}}},
        {"shown", [&] { stencil->setVisible(true); }, {{540, 140}, {540, 340}}, {}},
        {"cleared", [&] { stencil->clear(); }, {}, {{540, 140}, {540, 340}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned drawn = director->getDrawnFrames();
        c.change();
        const test::Frame frame = drawFrame();
        EXPECT_EQ(director->getDrawnFrames(), drawn + 1);
        for (auto [x, y] : c.red) EXPECT_TRUE(test::regionMatches(frame, gl(frame, x, y, 20, 20), kRedPixel, 0)) << x << "," << y;
        for (auto [x, y] : c.black) EXPECT_TRUE(test::regionMatches(frame, gl(frame, x, y, 20, 20), kBlack, 0)) << x << "," << y;
        drawFrame();
        EXPECT_EQ(director->getDrawnFrames(), drawn + 1) << "and nothing more after it";
    }
    EXPECT_TRUE(stencil->isRunning());
    EXPECT_FALSE(replaced->isRunning());
    const unsigned drawn = director->getDrawnFrames();
    replaced->setPosition(VePoint(50, 50));
    drawFrame();
    EXPECT_EQ(director->getDrawnFrames(), drawn) << "the replaced stencil is on no picture";
    replaced->release();

    stencil->retain();
    clip->setStencil(nullptr);
    EXPECT_FALSE(stencil->isRunning()) << "taken away";
    clip->setStencil(stencil);
    stencil->release();
    clip->retain();
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning()) << "it leaves with its node";
    clip->release();
}

TEST_F(DrawClipTest, EightNestedLevelsClipAndTheNinthDrawsUnclipped)
{
    // Level k (1-based) lets through x in [10k, 1000 - 10k); the ninth level's stencil is a
    // sliver that would hide nearly everything if it clipped.
    VeNode* parent = scene;
    for (int level = 1; level <= 9; ++level) {
        const float inset = level <= 8 ? 10.0f * level : 500.0f;
        VeClippingNode* clip = VeClippingNode::createWithStencil(rectNode(inset, 0, 1000 - inset, 600));
        parent->addChild(clip);
        parent = clip;
    }
    parent->addChild(fullScreen({255, 0, 0, 255}));

    // A stencil state of our own must come back exactly after the visit.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_LEQUAL, 3, 0x0F);
    glStencilOp(GL_INCR, GL_DECR, GL_INVERT);
    glStencilMask(0xF0);
    glClear(GL_COLOR_BUFFER_BIT);
    scene->visit();
    const test::Frame frame = readBack();

    GLint func = 0, ref = 0, valueMask = 0, fail = 0, zfail = 0, zpass = 0, writeMask = 0;
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &zfail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &zpass);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(func, GL_LEQUAL);
    EXPECT_EQ(ref, 3);
    EXPECT_EQ(valueMask, 0x0F);
    EXPECT_EQ(fail, GL_INCR);
    EXPECT_EQ(zfail, GL_DECR);
    EXPECT_EQ(zpass, GL_INVERT);
    EXPECT_EQ(writeMask, 0xF0);
    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);

    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 81, 0, 838, 600), kRedPixel, 0));
    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 0, 0, 79, 600), kBlack, 0));
    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 921, 0, w - 921, 600), kBlack, 0));
    EXPECT_EQ(VeClippingNode::getCurrentLayer(), -1);
}


// The smallest concrete grid: a window-sized texture grabbed by a frame buffer; its blit only
// records what texture it was handed.
class CaptureGrid : public VeGridBase {
public:
    CaptureGrid(int width, int height)
    {
        m_pTexture = new VeTexture2D();
        m_pTexture->initWithData(nullptr, kVeTexture2DPixelFormat_RGBA8888, width, height,
                                 VeSize(float(width), float(height)));
        m_pGrabber = new VeGrabber();
        grabbed = m_pGrabber->grab(m_pTexture);
        setActive(true);
    }
    void blit() override
    {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        blitted.push_back(bound);
    }
    // The texture's pixel at GL coordinates.
    test::Rgba texel(int x, int y) const
    {
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
        test::Rgba p;
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        return p;
    }
    GLuint textureName() const { return m_pTexture->getName(); }
    bool grabbed = false;
    std::vector<GLint> blitted;
};

TEST_F(DrawClipTest, AnActiveGridDrawsItsNodeIntoTheGridTexture)
{
    auto* grid = new CaptureGrid(w, h);
    ASSERT_TRUE(grid->grabbed);
    VeNode* holder = VeNode::create();
    holder->setGrid(grid);
    grid->release();
    holder->addChild(rectNode(100, 100, 200, 150, kRed));
    scene->addChild(holder);
    scene->addChild(rectNode(300, 100, 350, 150, kGreen));

    const test::Frame frame = drawFrame();
    // The grid's node went into the texture, the rest of the scene to the screen.
    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 90, 90, 120, 70), kBlack, 0));
    EXPECT_TRUE(test::regionMatches(frame, gl(frame, 302, 102, 46, 46), {0, 255, 0, 255}, 2));
    const test::Rgba inside = grid->texel(150, 125);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.a, 255);
    EXPECT_EQ(grid->texel(20, 20).a, 0) << "the texture is cleared to transparent first";
    ASSERT_EQ(grid->blitted.size(), 1u);
    EXPECT_EQ(static_cast<GLuint>(grid->blitted[0]), grid->textureName());

    // Frame buffer, clear colour and projection are as they were.
    GLint fbo = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    EXPECT_EQ(fbo, 0);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[3], 1.0f);
    EXPECT_EQ(director->getProjection(), kVeDirectorProjection2D);
}

}  // namespace
}  // namespace ve
