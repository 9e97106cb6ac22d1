#pragma once
// The root node the director runs.

#include "engine/core/VeNode.h"

namespace ve {

class VeScene : public VeNode {
public:
    VeScene();
    static VeScene* create();
    bool init() override;
};

} // namespace ve
