/*
 * Builds press targets and per-handler place lists. control() maps a local rectangle into GL
 * points through the node's world transform. VePressPlaces keeps places in the order added and
 * drops empty boxes. Lookups return the first place holding a point, and targetAt turns that place
 * into a VePressTarget.
 */
#include "engine/input/VePressTarget.h"

#include "engine/core/VeAffineTransform.h"
#include "engine/core/VeNode.h"

#include <algorithm>

namespace ve {

VePressTarget VePressTarget::nothing()
{
    VePressTarget target;
    target.kind = Kind::Nothing;
    return target;
}

VePressTarget VePressTarget::control(const VeNode* node, const std::string& name, const VeRect& local)
{
    VePressTarget target;
    target.kind = Kind::Control;
    target.id = node->m_uID;
    target.type = &typeid(*node);
    target.name = name;
    target.box = worldBox(node, local);
    target.node = const_cast<VeNode*>(node);
    return target;
}

VeRect worldBox(const VeNode* node, const VeRect& local)
{
    return VeRectApplyAffineTransform(local, const_cast<VeNode*>(node)->nodeToWorldTransform());
}

VeRect VePressPlaces::plane()
{
    // Far past any screen, yet small enough that its edges stay exact in a float.
    constexpr float kFar = 1.0e7f;
    // Runs from -1e7 to 1e7 on both axes.
    return VeRect(-kFar, -kFar, 2 * kFar, 2 * kFar);
}

VeRect clipBox(const VeRect& box, const VeRect& clip)
{
    const float left = std::max(box.getMinX(), clip.getMinX()), right = std::min(box.getMaxX(), clip.getMaxX());
    const float bottom = std::max(box.getMinY(), clip.getMinY()), top = std::min(box.getMaxY(), clip.getMaxY());
    // Disjoint boxes give negative sizes: box (0,0,10,10) clipped by (20,0,10,10) gives left 20,
    // right 10, width -10.
    return VeRect(left, bottom, right - left, top - bottom);
}

namespace {
// Written as a negation so a NaN size, failing both tests, also holds nothing; a zero-size box is
// kept.
bool holdsNothing(const VeRect& box) { return !(box.size.width >= 0 && box.size.height >= 0); }
} // namespace

void VePressPlaces::handler(const VeRect& box)
{
    if (!holdsNothing(box)) m_places.push_back(Place{box, Kind::Handler, 0, nullptr});
}

void VePressPlaces::control(const VeNode* node, const VeRect& box)
{
    // node must be non-null: its id is read here and the pointer is kept for targetAt.
    if (!holdsNothing(box)) m_places.push_back(Place{box, Kind::Control, node->m_uID, node});
}

void VePressPlaces::hole(const VeRect& box)
{
    if (!holdsNothing(box)) m_places.push_back(Place{box, Kind::Hole, 0, nullptr});
}

const VePressPlaces::Place* VePressPlaces::at(const VePoint& point, size_t from) const
{
    for (size_t i = from; i < m_places.size(); ++i) {
        if (m_places[i].box.containsPoint(point))
            return &m_places[i];
    }
    return nullptr;
}

VePressTarget VePressPlaces::targetAt(const VePoint& point, size_t from) const
{
    const Place* place = at(point, from);
    if (!place || place->kind == Kind::Hole)
        return VePressTarget::nothing();
    // A default-built target, whose kind is Handler.
    if (place->kind == Kind::Handler)
        return {};
    // The name stays empty, and box is the place's box as stored, not recomputed through worldBox.
    VePressTarget target;
    target.kind = VePressTarget::Kind::Control;
    target.id = place->control;
    target.type = &typeid(*place->node);
    target.box = place->box;
    target.node = const_cast<VeNode*>(place->node);
    return target;
}

} // namespace ve
