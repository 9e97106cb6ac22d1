#pragma once
// Where a node is drawn among the nodes of its tree, so that what covers what on screen can be
// asked of two nodes. A node's place is the path from its tree's root down to it: at each step
// the node's place among its siblings as drawing sorts them (z-order, then order of arrival,
// then place among the children), and last the node's own drawing, which comes after its
// children of negative z-order and before the others.

#include <array>
#include <vector>

namespace ve {

class VeNode;

class VeDrawPlace {
public:
    explicit VeDrawPlace(VeNode* pNode);

    // Both nodes belong to one tree, so one is drawn before the other.
    bool isInTreeOf(const VeDrawPlace& other) const { return m_pRoot == other.m_pRoot; }
    // Drawn after (so over) the other node of the same tree; false for the node itself and for
    // nodes of other trees.
    bool isDrawnOver(const VeDrawPlace& other) const;
    // The other node is this node or one of its descendants.
    bool encloses(const VeDrawPlace& other) const;

private:
    VeNode* m_pRoot = nullptr;
    std::vector<std::array<long long, 3>> m_steps;
};

} // namespace ve
