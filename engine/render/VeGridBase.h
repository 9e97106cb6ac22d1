#pragma once
// Render-to-texture effect grid a node may carry. The node's visit calls these hooks only while
// the grid is active; concrete grids override them.

#include "engine/core/VeObject.h"

namespace ve {

class VeNode;

class VeGridBase : public VeObject {
public:
    bool isActive() const { return m_bActive; }
    virtual void setActive(bool bActive) { m_bActive = bActive; }
    virtual void beforeDraw() {}
    virtual void afterDraw(VeNode* pTarget) {}

protected:
    bool m_bActive = false;
};

} // namespace ve
