#pragma once
// A growable stack of matrices. Storage only grows; popping never shrinks it.

#include <vector>

#include "engine/math/kmMat4.h"

namespace ve {

struct km_mat4_stack {
    int capacity = 0;
    int item_count = 0;
    kmMat4* top = nullptr;  // null when empty
    std::vector<kmMat4> stack;
};

constexpr int KM_MAT4_STACK_INITIAL_SIZE = 30;
constexpr int KM_MAT4_STACK_INCREMENT = 50;

void km_mat4_stack_initialize(km_mat4_stack* stack);
void km_mat4_stack_push(km_mat4_stack* stack, const kmMat4* item);
void km_mat4_stack_pop(km_mat4_stack* stack);
void km_mat4_stack_release(km_mat4_stack* stack);

}  // namespace ve
