/*
 * Tests the 4x4 matrix stack, the GL-style global matrix state built on it, and a few kmMat4 and
 * kmVec3 routines. The km_mat4_stack test drives one stack directly. The GLMatrix fixture frees
 * the process-wide stacks before and after each test, so one test's pushes cannot carry into the
 * next. Elements 12 to 14 of a matrix hold the translation, as the translation checks read them.
 */
#include <gtest/gtest.h>

#include "engine/math/kmGLMatrix.h"
#include "engine/math/kmMat4Stack.h"

namespace ve {
namespace {

// Fills the first elements in the given order and leaves the rest zero; callers pass at most
// sixteen values.
kmMat4 make(std::initializer_list<float> values) {
    kmMat4 m{};
    int i = 0;
    for (float v : values) m.mat[i++] = v;
    return m;
}

// Checks every element within the tolerance and names the index that fails.
void expectMatrix(const kmMat4& got, const kmMat4& want, const char* name, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got.mat[i], want.mat[i], tolerance) << name << " element " << i;
}

kmMat4 identity() {
    kmMat4 m;
    return *kmMat4Identity(&m);
}

// The process-wide stacks start afresh for every test.
class GLMatrix : public ::testing::Test {
protected:
    // After freeing, the next GL matrix call starts from identity stacks, which
    // LazyInitPushTranslatePop relies on.
    void SetUp() override { kmGLFreeAll(); }
    void TearDown() override { kmGLFreeAll(); }
};

TEST(MatrixStack, GrowsFrom30To80KeepingContents) {
    km_mat4_stack stack;
    km_mat4_stack_initialize(&stack);
    // A fresh stack has room for 30 matrices and no top.
    EXPECT_EQ(stack.capacity, 30);
    EXPECT_EQ(stack.top, nullptr);

    for (int i = 0; i < 30; ++i) {
        kmMat4 m;
        kmMat4Translation(&m, float(i), 0, 0);
        km_mat4_stack_push(&stack, &m);
        // The 30th push grows the stack to 80 at once, so capacity reads 30 after pushes 1 to 29
        // and 80 after push 30.
        EXPECT_EQ(stack.capacity, i < 29 ? 30 : 80) << "after push " << i + 1;
    }
    EXPECT_EQ(stack.item_count, 30);
    EXPECT_EQ(stack.top->mat[12], 29.0f);
    for (int i = 29; i >= 0; --i) {
        ASSERT_NE(stack.top, nullptr);
        // Pops return the matrices in reverse order, each with its own translation, so the growth
        // kept every entry.
        EXPECT_EQ(stack.top->mat[12], float(i));
        km_mat4_stack_pop(&stack);
    }
    EXPECT_EQ(stack.top, nullptr);
    EXPECT_EQ(stack.capacity, 80) << "popping never shrinks";
    // Popping an empty stack asserts and ends the process, which EXPECT_DEATH checks in a child
    // process.
    EXPECT_DEATH(km_mat4_stack_pop(&stack), "Cannot pop an empty stack");
    km_mat4_stack_release(&stack);
    // Release frees the storage and leaves capacity at zero.
    EXPECT_EQ(stack.capacity, 0);
}

TEST_F(GLMatrix, LazyInitPushTranslatePop) {
    kmMat4 out;
    for (kmGLEnum mode : {KM_GL_MODELVIEW, KM_GL_PROJECTION, KM_GL_TEXTURE}) {
        // The first query finds all three stacks with an identity top.
        kmGLGetMatrix(mode, &out);
        expectMatrix(out, identity(), "initial identity");
    }

    kmGLTranslatef(1, 2, 3);  // model-view is current after initialisation
    kmGLPushMatrix();
    kmGLTranslatef(5, 0, 0);
    kmGLGetMatrix(KM_GL_MODELVIEW, &out);
    // Translations multiply into the top, so 1 + 5 gives 6 in the x slot.
    EXPECT_EQ(out.mat[12], 6.0f);
    kmGLPopMatrix();
    kmGLGetMatrix(KM_GL_MODELVIEW, &out);
    kmMat4 before;
    // Pop restores the matrix that push saved, the single translation by (1, 2, 3).
    expectMatrix(out, *kmMat4Translation(&before, 1, 2, 3), "after pop");

    // Pushing well past the first capacity keeps the top intact.
    for (int i = 0; i < 100; ++i) kmGLPushMatrix();
    // A hundred pushes copy the top each time, taking the model-view stack past its first
    // capacity.
    kmGLGetMatrix(KM_GL_MODELVIEW, &out);
    expectMatrix(out, before, "deep push");
    for (int i = 0; i < 100; ++i) kmGLPopMatrix();

    kmGLMatrixMode(KM_GL_PROJECTION);
    const kmMat4 scale = make({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    // Multiplying identity by the scale leaves exactly the scale.
    kmGLMultMatrix(&scale);
    kmGLGetMatrix(KM_GL_PROJECTION, &out);
    expectMatrix(out, scale, "projection multiplied");
    kmGLLoadIdentity();
    kmGLGetMatrix(KM_GL_PROJECTION, &out);
    expectMatrix(out, identity(), "load identity");
    kmGLGetMatrix(KM_GL_MODELVIEW, &out);
    // Each mode keeps its own stack, so projection changes leave model-view alone.
    expectMatrix(out, before, "model-view untouched");

    kmMat4 untouched = scale;
    // An unknown mode makes kmGLGetMatrix write nothing.
    kmGLGetMatrix(0x1234, &untouched);
    expectMatrix(untouched, scale, "unknown mode");
}

TEST_F(GLMatrix, AssertionsOnMisuse) {
    EXPECT_DEATH(kmGLPopMatrix(), "Cannot Pop empty matrix stack");
    // A mode other than the three known ones asserts.
    EXPECT_DEATH(kmGLMatrixMode(0x1703), "Invalid matrix mode specified");
    kmMat4 m = identity();
    // Assigning a matrix to itself triggers an assertion rather than being ignored.
    EXPECT_DEATH(kmMat4Assign(&m, &m), "You have tried to self-assign!!");
}

TEST(Mat4, OrthoProjectionMapsScreenToClip) {
    const float w = 1024, h = 614;
    kmMat4 ortho;
    // The arguments are left 0, right w, bottom 0, top h, near -1024 and far 1024.
    kmMat4OrthographicProjection(&ortho, 0, w, 0, h, -1024, 1024);
    struct Case {
        kmVec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {-1, -1, 0}},
        {{w, h, 0}, {1, 1, 0}},
        {{w / 2, h / 2, 0}, {0, 0, 0}},
        {{0, h, 512}, {-1, 1, -0.5f}},
    };
    // The projection maps x over 0..w and y over 0..h to -1..1, and scales z by -2 / (far - near),
    // so 512 becomes -1024 / 2048 = -0.5.
    for (const Case& c : cases) {
        kmVec3 r;
        kmVec3TransformCoord(&r, &c.in, &ortho);
        EXPECT_NEAR(r.x, c.out.x, 1e-6f);
        EXPECT_NEAR(r.y, c.out.y, 1e-6f);
        EXPECT_NEAR(r.z, c.out.z, 1e-6f);
    }
}

TEST(Mat4, InverseAndMultiply) {
    // A general matrix with a translation column; multiplying it by its inverse in either order
    // must give identity.
    const kmMat4 general = make({2, 0, 1, 0, 1, 3, 0, 0, 0, 1, 4, 0, 5, -6, 7, 1});
    kmMat4 inv;
    ASSERT_NE(kmMat4Inverse(&inv, &general), nullptr);
    kmMat4 product;
    kmMat4Multiply(&product, &general, &inv);
    expectMatrix(product, identity(), "m * inverse");
    kmMat4Multiply(&product, &inv, &general);
    expectMatrix(product, identity(), "inverse * m");

    // Needs a row swap: a zero on the diagonal but still invertible.
    const kmMat4 permutation = make({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // Swapping the first two axes puts zeros on the diagonal, so inversion has to pivot on another
    // row.
    ASSERT_NE(kmMat4Inverse(&inv, &permutation), nullptr);
    expectMatrix(inv, permutation, "permutation is its own inverse");

    struct Singular {
        const char* name;
        kmMat4 m;
    } singular[] = {
        {"zero row", make({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 1, 0, 4, 0, 0, 1})},
        {"zero matrix", make({})},
        {"dependent columns", make({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1})},
    };
    // Each singular input returns null and leaves the output as it was.
    for (const Singular& c : singular) {
        kmMat4 out = general;
        EXPECT_EQ(kmMat4Inverse(&out, &c.m), nullptr) << c.name;
        expectMatrix(out, general, c.name);
    }

    // Output aliasing an input.
    kmMat4 t;
    kmMat4Translation(&t, 1, 2, 3);
    kmMat4 s = make({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    // The output may be one of the inputs: t * s, with s a uniform scale of 2, keeps t's
    // translation (1, 2, 3) and scales the axes.
    kmMat4Multiply(&t, &t, &s);
    expectMatrix(t, make({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}), "t = t * s");
}

TEST(Mat4, PerspectiveAndLookAt) {
    kmMat4 p = identity();
    struct Degenerate {
        float fov, aspect, zNear, zFar;
    } degenerate[] = {{60, 1, 10, 10}, {0, 1, 1, 10}, {60, 0, 1, 10}};
    for (const Degenerate& d : degenerate) {
        // Equal near and far planes, a zero field of view or a zero aspect return null and leave
        // the matrix untouched.
        EXPECT_EQ(kmMat4PerspectiveProjection(&p, d.fov, d.aspect, d.zNear, d.zFar), nullptr);
        expectMatrix(p, identity(), "unchanged");
    }
    // The field of view is in degrees, and the cotangent of half of 90 is 1, so mat[0] = 1 /
    // aspect = 0.5 and mat[5] = 1. With near 1 and far 3, mat[10] = (3 + 1) / (1 - 3) = -2 and
    // mat[14] = 2 * 3 * 1 / (1 - 3) = -3.
    ASSERT_NE(kmMat4PerspectiveProjection(&p, 90, 2, 1, 3), nullptr);
    EXPECT_NEAR(p.mat[0], 0.5f, 1e-4f);
    EXPECT_NEAR(p.mat[5], 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.mat[10], -2.0f);
    EXPECT_EQ(p.mat[11], -1.0f);
    EXPECT_FLOAT_EQ(p.mat[14], -3.0f);
    EXPECT_EQ(p.mat[15], 0.0f);

    // Eye at (0, 0, 10) looking at the origin: a point on the axis lands at depth -distance.
    const kmVec3 eye{0, 0, 10}, centre{0, 0, 0}, up{0, 1, 0};
    kmMat4 view;
    kmMat4LookAt(&view, &eye, &centre, &up);
    const kmVec3 in{3, 4, 0};
    kmVec3 out;
    // The view matrix puts the eye at the origin looking down -z, so x and y keep their values and
    // the depth becomes -10.
    kmVec3TransformCoord(&out, &in, &view);
    EXPECT_NEAR(out.x, 3, 1e-5f);
    EXPECT_NEAR(out.y, 4, 1e-5f);
    EXPECT_NEAR(out.z, -10, 1e-5f);
}

}  // namespace
}  // namespace ve
