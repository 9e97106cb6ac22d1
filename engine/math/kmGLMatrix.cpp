/*
 * Keeps three matrix stacks and a pointer to the current one in a single process-wide object
 * reached through stacks(). Most entry points call kmGLLazyInitialize first, so the first use
 * builds each stack with one identity matrix and selects model-view. kmGLMatrixMode picks the
 * stack that push, pop, load and multiply act on. kmGLFreeAll releases the storage and clears the
 * flag, so a later call rebuilds everything from identity.
 */
#include "engine/math/kmGLMatrix.h"

#include "engine/math/kmMat4Stack.h"
#include "platform/base/VeAssert.h"

namespace ve {

namespace {

struct MatrixStacks {
    km_mat4_stack modelview;
    km_mat4_stack projection;
    km_mat4_stack texture;
    km_mat4_stack* current = nullptr;
    bool initialized = false;
};

MatrixStacks& stacks() {
    // Built on first call, so the state exists before any caller touches it, whatever the static
    // initialization order.
    static MatrixStacks state;
    return state;
}

// Maps the three mode constants to their stacks; any other value gives null.
km_mat4_stack* stackForMode(kmGLEnum mode) {
    MatrixStacks& s = stacks();
    switch (mode) {
    case KM_GL_MODELVIEW: return &s.modelview;
    case KM_GL_PROJECTION: return &s.projection;
    case KM_GL_TEXTURE: return &s.texture;
    default: return nullptr;
    }
}

}  // namespace

void kmGLLazyInitialize() {
    MatrixStacks& s = stacks();
    if (s.initialized) return;
    km_mat4_stack_initialize(&s.modelview);
    km_mat4_stack_initialize(&s.projection);
    km_mat4_stack_initialize(&s.texture);
    s.current = &s.modelview;
    s.initialized = true;

    kmMat4 identity;
    kmMat4Identity(&identity);
    km_mat4_stack_push(&s.modelview, &identity);
    km_mat4_stack_push(&s.projection, &identity);
    km_mat4_stack_push(&s.texture, &identity);
}

void kmGLFreeAll() {
    MatrixStacks& s = stacks();
    km_mat4_stack_release(&s.modelview);
    km_mat4_stack_release(&s.projection);
    km_mat4_stack_release(&s.texture);
    s.initialized = false;
    s.current = nullptr;
}

void kmGLMatrixMode(kmGLEnum mode) {
    kmGLLazyInitialize();
    km_mat4_stack* stack = stackForMode(mode);
    VE_ASSERT(stack != nullptr, "Invalid matrix mode specified");
    stacks().current = stack;
}

void kmGLPushMatrix() {
    kmGLLazyInitialize();
    km_mat4_stack* current = stacks().current;
    // Copy first: the push may move the storage the top points into.
    const kmMat4 top = *current->top;
    km_mat4_stack_push(current, &top);
}

void kmGLPopMatrix() {
    VE_ASSERT(stacks().initialized && stacks().current != nullptr, "Cannot Pop empty matrix stack");
    km_mat4_stack_pop(stacks().current);
}

void kmGLLoadIdentity() {
    kmGLLazyInitialize();
    kmMat4Identity(stacks().current->top);
}

void kmGLMultMatrix(const kmMat4* m) {
    kmGLLazyInitialize();
    kmMat4* top = stacks().current->top;
    // Post-multiplies, top = top * m, so m acts on vertices before what was already on the stack.
    kmMat4Multiply(top, top, m);
}

void kmGLTranslatef(float x, float y, float z) {
    kmMat4 translation;
    kmMat4Translation(&translation, x, y, z);
    kmMat4* top = stacks().current->top;
    // The same post-multiply: with an identity top, translating by (5, 0, 0) leaves element 12 of
    // the top equal to 5.
    kmMat4Multiply(top, top, &translation);
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* out) {
    kmGLLazyInitialize();
    const km_mat4_stack* stack = stackForMode(mode);
    // The top is null once every matrix of that stack has been popped; out then keeps its value.
    if (stack != nullptr && stack->top != nullptr) *out = *stack->top;
}

}  // namespace ve
