#pragma once
// Render-to-texture effect grid a node may carry. While the grid is active the node's visit
// calls beforeDraw (drawing goes into the grid's texture through its grabber, in a pixel
// projection) and afterDraw (the director's projection comes back and the texture is drawn
// through the grid's mesh by blit). Concrete grids make the texture and grabber and draw the
// mesh.

#include "engine/core/VeObject.h"

namespace ve {

class VeGrabber;
class VeNode;
class VeTexture2D;

class VeGridBase : public VeObject {
public:
    ~VeGridBase() override;
    bool isActive() const { return m_bActive; }
    virtual void setActive(bool bActive) { m_bActive = bActive; }
    virtual void beforeDraw();
    virtual void afterDraw(VeNode* pTarget);
    // Draws the grid's texture through its mesh; the texture is bound on unit 0.
    virtual void blit() {}

protected:
    void set2DProjection();

    bool m_bActive = false;
    VeTexture2D* m_pTexture = nullptr;  // retained
    VeGrabber* m_pGrabber = nullptr;    // retained
    int m_directorProjection = 0;
};

} // namespace ve
