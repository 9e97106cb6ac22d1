/*
 * A matrix stack over a vector that grows in fixed steps: push copies a matrix into the next slot
 * and points top at it, pop steps back, and release frees the storage.
 */
#include "engine/math/kmMat4Stack.h"

#include <algorithm>

#include "platform/base/VeAssert.h"

namespace ve {

void km_mat4_stack_initialize(km_mat4_stack* stack) {
    stack->stack.assign(KM_MAT4_STACK_INITIAL_SIZE, kmMat4{});
    stack->capacity = KM_MAT4_STACK_INITIAL_SIZE;
    stack->item_count = 0;
    stack->top = nullptr;
}

void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* item) {
    // Initialization must come first: it gives the vector the slots this write indexes.
    stack->stack[stack->item_count] = *item;
    stack->top = &stack->stack[stack->item_count];
    ++stack->item_count;

    // Keep one free slot ahead so the next push never writes past the storage.
    if (stack->item_count >= stack->capacity) {
        stack->capacity += KM_MAT4_STACK_INCREMENT;
        // Growing reallocates the storage, so any pointer into it, an old top included, is stale
        // after that push. Starting from 30 slots, the 30th push grows them to 80.
        std::vector<kmMat4> grown(stack->capacity, kmMat4{});
        std::copy(stack->stack.begin(), stack->stack.begin() + stack->item_count, grown.begin());
        stack->stack.swap(grown);
        stack->top = &stack->stack[stack->item_count - 1];
    }
}

void km_mat4_stack_pop(km_mat4_stack* stack) {
    VE_ASSERT(stack->item_count > 0, "Cannot pop an empty stack");
    --stack->item_count;
    stack->top = stack->item_count > 0 ? &stack->stack[stack->item_count - 1] : nullptr;
}

void km_mat4_stack_release(km_mat4_stack* stack) {
    std::vector<kmMat4>().swap(stack->stack);
    stack->capacity = 0;
    stack->item_count = 0;
    stack->top = nullptr;
}

}  // namespace ve
