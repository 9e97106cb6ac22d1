// Per-frame scene work on the CPU: stepping many actions, and visiting a node tree (transform
// recomputation, child sorting, matrix stack) without a GL context.
#include "engine/actions/VeAction.h"
#include "engine/actions/VeActionManager.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeNode.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace ve;

namespace {

// A never-ending action that moves its target a little each frame.
class Drift : public VeAction {
public:
    void step(float dt) override
    {
        const VePoint& p = m_pTarget->getPosition();
        m_pTarget->setPosition(VePoint(p.x + dt, p.y));
    }
    bool isDone() override { return false; }
};

void BM_ActionManagerUpdate10k(benchmark::State& state)
{
    VeDirector::sharedDirector();
    auto* manager = new VeActionManager();
    std::vector<VeNode*> nodes;
    for (int i = 0; i < 1000; ++i) {
        auto* node = new VeNode();
        nodes.push_back(node);
        for (int j = 0; j < 10; ++j) {
            auto* action = new Drift();
            manager->addAction(action, node, false);
            action->release();
        }
    }
    for (auto _ : state) manager->update(1.0f / 60);
    manager->release();
    for (VeNode* n : nodes) n->release();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ActionManagerUpdate10k)->Unit(benchmark::kMicrosecond);

void BM_VisitTransform10kNodes(benchmark::State& state)
{
    VeDirector::sharedDirector();
    auto* root = new VeNode();
    std::vector<VeNode*> leaves;
    for (int i = 0; i < 100; ++i) {
        VeNode* group = VeNode::create();
        group->setPosition(VePoint(i * 3.0f, i * 2.0f));
        root->addChild(group, i % 5);
        for (int j = 0; j < 100; ++j) {
            VeNode* leaf = VeNode::create();
            leaf->setContentSize(VeSize(16, 16));
            leaf->setAnchorPoint(VePoint(0.5f, 0.5f));
            leaf->setRotation(static_cast<float>(j));
            group->addChild(leaf, j % 3);
            leaves.push_back(leaf);
        }
    }
    size_t frame = 0;
    for (auto _ : state) {
        // A tenth of the leaves move each frame, so their transforms are recomputed.
        for (size_t k = frame % 10; k < leaves.size(); k += 10) leaves[k]->setPositionX(static_cast<float>(frame));
        root->visit();
        ++frame;
    }
    root->release();
    state.SetItemsProcessed(state.iterations() * 10100);
}
BENCHMARK(BM_VisitTransform10kNodes)->Unit(benchmark::kMicrosecond);

} // namespace
