#pragma once
// Draws its children only where its stencil node draws, one stencil bit per nesting level.
// The bit of a level is cleared by the node itself before use, so nothing relies on the frame
// clearing the stencil buffer. Nesting deeper than the surface's stencil bits, or a surface
// without stencil, draws the content unclipped.

#include "engine/core/VeNode.h"

namespace ve {

class VeClippingNode : public VeNode {
public:
    VeClippingNode() = default;
    ~VeClippingNode() override;
    static VeClippingNode* create();
    static VeClippingNode* createWithStencil(VeNode* stencil);

    bool init() override;
    virtual bool initWithStencil(VeNode* stencil);

    VeNode* getStencil() const { return m_pStencil; }
    void setStencil(VeNode* stencil);
    float getAlphaThreshold() const { return m_fAlphaThreshold; }
    bool isInverted() const { return m_bInverted; }

    void onEnter() override;
    void onEnterTransitionFinished() override;
    void onExitTransitionStarted() override;
    void onExit() override;
    void visit() override;

    // Stencil bits of the GL surface, read when the first clipping node was initialised.
    static int getStencilBits();
    // The level in use while clipping nodes are being visited; -1 outside them.
    static int getCurrentLayer();

private:
    VeNode* m_pStencil = nullptr;
    float m_fAlphaThreshold = 1.0f;
    bool m_bInverted = false;
};

}  // namespace ve
