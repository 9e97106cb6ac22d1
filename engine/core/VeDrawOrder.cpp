#include "engine/core/VeDrawOrder.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeNode.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace ve {

namespace drawplace {

// Each parent's children by where they stand in its array. A few children are searched
// directly; more are put in a table once, the first time one of them is looked up. Cleared,
// it keeps its tables' memory for the next ordering.
class SiblingIndex {
public:
    void clear()
    {
        m_byParent.clear();
        m_used = 0;
        m_pLastParent = nullptr;
        m_pLastTable = nullptr;
    }
    long long indexOf(VeNode* pParent, VeNode* pChild)
    {
        VeArray* pSiblings = pParent->getChildren();
        if (!pSiblings) return 0;
        if (pSiblings->count() <= kSearched) return static_cast<long long>(pSiblings->indexOfObject(pChild));
        // Siblings come one after another: their parent's table is the last one used.
        if (pParent != m_pLastParent) {
            const auto [it, fresh] = m_byParent.try_emplace(pParent, m_used);
            if (fresh) {
                if (m_used == m_tables.size()) m_tables.emplace_back();
                m_tables[m_used++].fill(pSiblings);
            }
            m_pLastParent = pParent;
            m_pLastTable = &m_tables[it->second];
        }
        return m_pLastTable->find(pChild);
    }

private:
    static constexpr unsigned int kSearched = 16;

    // Open addressing on the child's address, at most half full.
    class Table {
    public:
        void fill(VeArray* pSiblings)
        {
            const unsigned int count = pSiblings->count();
            unsigned int bits = 2;
            while ((size_t{1} << bits) < 2 * static_cast<size_t>(count)) ++bits;
            m_shift = 64 - bits;
            m_mask = (size_t{1} << bits) - 1;
            m_slots.assign(m_mask + 1, Slot{});
            for (unsigned int i = 0; i < count; ++i) {
                const VeObject* child = pSiblings->objectAtIndex(i);
                size_t at = slotOf(child);
                while (m_slots[at].child && m_slots[at].child != child) at = (at + 1) & m_mask;
                // An object twice in one array (never a node's children) keeps its first place.
                if (!m_slots[at].child) m_slots[at] = Slot{child, i};
            }
        }
        long long find(const VeObject* child) const
        {
            for (size_t at = slotOf(child); m_slots[at].child; at = (at + 1) & m_mask) {
                if (m_slots[at].child == child) return m_slots[at].index;
            }
            return static_cast<long long>(VE_INVALID_INDEX);
        }

    private:
        struct Slot {
            const VeObject* child = nullptr;
            unsigned int index = 0;
        };
        // The top bits of the address times the golden ratio (Fibonacci hashing).
        size_t slotOf(const VeObject* child) const
        {
            const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(child));
            return static_cast<size_t>((address * 0x9E3779B97F4A7C15ull) >> m_shift);
        }
        std::vector<Slot> m_slots;
        size_t m_mask = 0;
        unsigned int m_shift = 64;
    };
    std::vector<Table> m_tables;
    size_t m_used = 0;
    std::unordered_map<const VeNode*, size_t> m_byParent;
    const VeNode* m_pLastParent = nullptr;
    const Table* m_pLastTable = nullptr;
};

namespace {

// Appends pNode's steps, its tree's root end first; returns the root.
template <class IndexOf>
VeNode* appendSteps(VeNode* pNode, std::vector<Step>& steps, IndexOf indexOf)
{
    const size_t begin = steps.size();
    // The node's own drawing: before its children of z-order 0 and up, whatever their arrival
    // and place, and after those below 0.
    steps.push_back({0, -1, -1});
    VeNode* pNodeAt = pNode;
    while (pNodeAt) {
        VeNode* pParent = pNodeAt->getParent();
        if (!pParent) break;
        // Drawing sorts the children stably by z-order and arrival, so their place in the
        // array decides between equals.
        steps.push_back({pNodeAt->getZOrder(), static_cast<long long>(pNodeAt->getOrderOfArrival()),
                         indexOf(pParent, pNodeAt)});
        pNodeAt = pParent;
    }
    std::reverse(steps.begin() + static_cast<std::ptrdiff_t>(begin), steps.end());
    return pNodeAt;
}

using StepIt = std::vector<Step>::const_iterator;

bool drawnOver(StepIt a, StepIt aEnd, StepIt b, StepIt bEnd)
{
    return std::lexicographical_compare(b, bEnd, a, aEnd);
}

bool enclosing(StepIt a, StepIt aEnd, StepIt b, StepIt bEnd)
{
    // The path down to the first node (its own drawing left out) begins the other's.
    const auto depth = aEnd - a - 1;
    return bEnd - b > depth && std::equal(a, a + depth, b);
}

} // namespace
} // namespace drawplace

VeDrawPlace::VeDrawPlace(VeNode* pNode)
{
    m_pRoot = drawplace::appendSteps(pNode, m_steps, [](VeNode* pParent, VeNode* pChild) {
        VeArray* pSiblings = pParent->getChildren();
        return pSiblings ? static_cast<long long>(pSiblings->indexOfObject(pChild)) : 0;
    });
}

bool VeDrawPlace::isDrawnOver(const VeDrawPlace& other) const
{
    return isInTreeOf(other) &&
           drawplace::drawnOver(m_steps.begin(), m_steps.end(), other.m_steps.begin(), other.m_steps.end());
}

bool VeDrawPlace::encloses(const VeDrawPlace& other) const
{
    return isInTreeOf(other) &&
           drawplace::enclosing(m_steps.begin(), m_steps.end(), other.m_steps.begin(), other.m_steps.end());
}

VeDrawPlaces::VeDrawPlaces() : m_index(std::make_unique<drawplace::SiblingIndex>()) {}

VeDrawPlaces::~VeDrawPlaces() = default;

void VeDrawPlaces::clear()
{
    m_steps.clear();
    m_places.clear();
    m_index->clear();
}

size_t VeDrawPlaces::add(VeNode* pNode)
{
    Span span;
    if (pNode) {
        span.begin = m_steps.size();
        span.root = drawplace::appendSteps(pNode, m_steps, [this](VeNode* pParent, VeNode* pChild) {
            return m_index->indexOf(pParent, pChild);
        });
        span.end = m_steps.size();
    }
    m_places.push_back(span);
    return m_places.size() - 1;
}

template <class Question>
bool VeDrawPlaces::ask(size_t place, size_t other, Question question) const
{
    const Span& a = m_places[place];
    const Span& b = m_places[other];
    if (!a.root || a.root != b.root) return false;
    const auto at = [this](size_t step) { return m_steps.begin() + static_cast<std::ptrdiff_t>(step); };
    return question(at(a.begin), at(a.end), at(b.begin), at(b.end));
}

bool VeDrawPlaces::isDrawnOver(size_t place, size_t other) const
{
    return ask(place, other, drawplace::drawnOver);
}

bool VeDrawPlaces::encloses(size_t place, size_t other) const
{
    return ask(place, other, drawplace::enclosing);
}

} // namespace ve
