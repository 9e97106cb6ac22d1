#include "engine/core/VeDrawOrder.h"

#include "engine/core/VeArray.h"
#include "engine/core/VeNode.h"

#include <algorithm>
#include <cstddef>

namespace ve {

VeDrawPlace::VeDrawPlace(VeNode* pNode)
{
    // The node's own drawing: before its children of z-order 0 and up, whatever their arrival
    // and place, and after those below 0.
    m_steps.push_back({0, -1, -1});
    VeNode* pNodeAt = pNode;
    while (pNodeAt) {
        VeNode* pParent = pNodeAt->getParent();
        if (!pParent) break;
        // Drawing sorts the children stably by z-order and arrival, so their place in the
        // array decides between equals.
        VeArray* pSiblings = pParent->getChildren();
        const long long index = pSiblings ? static_cast<long long>(pSiblings->indexOfObject(pNodeAt)) : 0;
        m_steps.push_back({pNodeAt->getZOrder(), static_cast<long long>(pNodeAt->getOrderOfArrival()), index});
        pNodeAt = pParent;
    }
    m_pRoot = pNodeAt;
    std::reverse(m_steps.begin(), m_steps.end());
}

bool VeDrawPlace::isDrawnOver(const VeDrawPlace& other) const
{
    if (!isInTreeOf(other)) return false;
    return std::lexicographical_compare(other.m_steps.begin(), other.m_steps.end(), m_steps.begin(), m_steps.end());
}

bool VeDrawPlace::encloses(const VeDrawPlace& other) const
{
    // The path down to this node (its own drawing left out) begins the other's.
    const size_t depth = m_steps.size() - 1;
    return isInTreeOf(other) && other.m_steps.size() > depth &&
           std::equal(m_steps.begin(), m_steps.begin() + static_cast<std::ptrdiff_t>(depth), other.m_steps.begin());
}

} // namespace ve
