#pragma once
// Where a node is drawn among the nodes of its tree, so that what covers what on screen can be
// asked of two nodes. A node's place is the path from its tree's root down to it: at each step
// the node's place among its siblings as drawing sorts them (z-order, then order of arrival,
// then place among the children), and last the node's own drawing, which comes after its
// children of negative z-order and before the others.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace ve {

class VeNode;

namespace drawplace {
using Step = std::array<long long, 3>;
class SiblingIndex;
} // namespace drawplace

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
    std::vector<drawplace::Step> m_steps;
};

// The places of many nodes, each known by the number add() gave it, with the same questions.
// A place alone finds its node among its siblings by a search through them; here each parent's
// children are indexed once, so placing every child of a parent costs time linear in them,
// not in them times their count. Kept and cleared, it reuses its memory.
class VeDrawPlaces {
public:
    VeDrawPlaces();
    ~VeDrawPlaces();
    VeDrawPlaces(const VeDrawPlaces&) = delete;
    VeDrawPlaces& operator=(const VeDrawPlaces&) = delete;

    // Forgets every place, keeping the memory for the next ones.
    void clear();
    // The place of pNode, or no place for null; returns its number.
    size_t add(VeNode* pNode);
    bool hasPlace(size_t place) const { return m_places[place].root != nullptr; }
    bool isDrawnOver(size_t place, size_t other) const;
    bool encloses(size_t place, size_t other) const;

private:
    // `question` of the two places' steps, when both are nodes of one tree; false otherwise.
    template <class Question>
    bool ask(size_t place, size_t other, Question question) const;

    struct Span {
        VeNode* root = nullptr;
        size_t begin = 0, end = 0;  // its steps in m_steps, the root's end first
    };
    std::vector<drawplace::Step> m_steps;
    std::vector<Span> m_places;
    std::unique_ptr<drawplace::SiblingIndex> m_index;
};

} // namespace ve
