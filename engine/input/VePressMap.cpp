/*
 * Records, per frame, each one-at-a-time handler's press places as spans of one shared vector, in
 * dispatch order. showed replays a press against them. Equality compares everything, so a frame
 * identical to the last can share its map.
 */
#include "engine/input/VePressMap.h"

namespace ve {

void VePressMap::add(unsigned int joined, bool swallows, const VePressPlaces& places)
{
    Entry entry;
    entry.joined = joined;
    entry.swallows = swallows;
    // first and end bound a half-open span; a handler with no places gets first == end and never
    // matches.
    entry.first = static_cast<std::uint32_t>(m_places.size());
    for (const VePressPlaces::Place& place : places.places())
        m_places.push_back(Place{place.box, place.kind, place.control});
    entry.end = static_cast<std::uint32_t>(m_places.size());
    m_entries.push_back(entry);
}

void VePressMap::clear()
{
    m_entries.clear();
    m_places.clear();
}

bool VePressMap::showed(const VePoint& location, unsigned int joined, const VePressTarget& target) const
{
    for (const Entry& entry : m_entries) {
        const Place* found = nullptr;
        // Within an entry the first place holding the point decides, as in VePressPlaces::at.
        for (std::uint32_t i = entry.first; i < entry.end && !found; ++i) {
            if (m_places[i].box.containsPoint(location))
                found = &m_places[i];
        }
        // No place or a hole means this handler took no press there, so the entries after it are
        // asked.
        if (!found || found->kind == VePressPlaces::Kind::Hole)
            continue;
        if (entry.joined == joined) {
            if (found->kind == VePressPlaces::Kind::Handler)
                return target.kind == VePressTarget::Kind::Handler;
            // A control counts only when the target names the same object id.
            return target.kind == VePressTarget::Kind::Control && target.id == found->control;
        }
        // Another handler took the press on that frame and kept it from those after it.
        if (entry.swallows)
            return false;
    }
    return false;
}

bool VePressMap::Entry::operator==(const Entry& other) const
{
    return joined == other.joined && swallows == other.swallows && first == other.first && end == other.end;
}

bool VePressMap::Place::operator==(const Place& other) const
{
    // Exact float comparison of each edge.
    return kind == other.kind && control == other.control && box.origin.x == other.box.origin.x &&
           box.origin.y == other.box.origin.y && box.size.width == other.box.size.width &&
           box.size.height == other.box.size.height;
}

bool VePressMap::operator==(const VePressMap& other) const
{
    return m_entries == other.m_entries && m_places == other.m_places;
}

} // namespace ve
