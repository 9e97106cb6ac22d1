/*
 * Flattens what a screen shows into world-space rectangles for the raw batch. collectRects
 * gathers, in tree order, the box of each visible sprite and color layer, cut by the clip and by
 * every clipping layout above it. fillQuads writes one quad per rectangle, so the batch must hold
 * at least that many quads.
 */
#include "bench/ScreenRects.h"

#include "engine/core/VeArray.h"
#include "engine/layers/VeLayer.h"
#include "engine/render/VeSprite.h"
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace ve::bench {

namespace {

// The box spanned by the node's two opposite corners in world space; min and abs keep a flipped
// node positive: size 100x50 at (10, 20) flipped in x gives corners (10, 20) and (-90, 70), so the
// rect is (-90, 20, 100, 50).
VeRect worldRect(VeNode* node)
{
    const VeSize size = node->getContentSize();
    const VePoint origin = node->convertToWorldSpace(VePointZero);
    const VePoint corner = node->convertToWorldSpace(VePoint(size.width, size.height));
    return VeRect(std::min(origin.x, corner.x), std::min(origin.y, corner.y), std::abs(corner.x - origin.x),
                  std::abs(corner.y - origin.y));
}

VeRect intersection(const VeRect& a, const VeRect& b)
{
    const float left = std::max(a.getMinX(), b.getMinX()), right = std::min(a.getMaxX(), b.getMaxX());
    const float bottom = std::max(a.getMinY(), b.getMinY()), top = std::min(a.getMaxY(), b.getMaxY());
    // Edges that only touch give an empty rect; (0,0,100,100) and (50,50,100,100) give
    // (50,50,50,50).
    return right > left && top > bottom ? VeRect(left, bottom, right - left, top - bottom) : VeRect();
}

}  // namespace

void collectRects(VeNode* node, const VeRect& clip, std::vector<VeRect>& rects)
{
    if (!node->isVisible()) return;
    VeRect inner = clip;
    auto* layout = dynamic_cast<ui::Layout*>(node);
    if (layout && layout->isClippingEnabled()) inner = intersection(clip, worldRect(node));
    if (dynamic_cast<VeSprite*>(node) || dynamic_cast<VeLayerColor*>(node)) {
        const VeRect r = intersection(worldRect(node), inner);
        if (r.size.width > 0) rects.push_back(r);
    }
    // A widget lists its widget children apart from the nodes it draws with.
    VeArray* children = node->VeNode::getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i)
        collectRects(static_cast<VeNode*>(children->objectAtIndex(i)), inner, rects);
}

void fillQuads(RawQuadBatch& batch, const std::vector<VeRect>& rects)
{
    for (size_t i = 0; i < rects.size(); ++i)
        RawQuadBatch::setQuad(batch.quads()[i], rects[i].origin.x, rects[i].origin.y, rects[i].size.width,
                              rects[i].size.height);
}

}  // namespace ve::bench
