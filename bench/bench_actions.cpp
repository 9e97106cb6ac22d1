// 10,000 running actions of the kinds screens use (repeated move sequences, rotations, eased
// moves, fades inside spawns) stepped once per frame by the action manager. The limit, timed in
// the same run, is a plain loop that makes the same property changes on the same nodes
// directly; counter per_plain_update is the ratio of the two.
#include "engine/actions/VeActionEase.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionManager.h"
#include "engine/actions/VeActionMove.h"
#include "engine/actions/VeActionProperty.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeNode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace ve;

namespace {

constexpr int kNodes = 2500;
constexpr int kActionsPerNode = 4;
constexpr float kFrame = 1.0f / 60;

// Four looping actions per node, each changing one property every frame.
void addActions(VeActionManager* manager, VeNodeRGBA* node, int i)
{
    const float d = 0.5f + static_cast<float>(i % 7) * 0.25f;
    VeMoveBy* there = VeMoveBy::create(d, VePoint(40, 0));
    manager->addAction(VeRepeatForever::create(VeSequence::create(there, there->reverse(), nullptr)), node, false);
    manager->addAction(VeRepeatForever::create(VeRotateBy::create(d, 360)), node, false);
    manager->addAction(VeRepeatForever::create(VeEaseSineInOut::create(VeJumpBy::create(d, VePoint(0, 0), 10, 2))),
                       node, false);
    manager->addAction(VeRepeatForever::create(VeSpawn::create(VeFadeTo::create(d, 20), VeScaleTo::create(d * 2, 2),
                                                               nullptr)),
                       node, false);
}

// The same four changes written out by hand: position along a line and a jump arc, rotation,
// opacity and scale from the elapsed time.
void plainUpdate(std::vector<VeNodeRGBA*>& nodes, float elapsed)
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        VeNodeRGBA* node = nodes[i];
        const float d = 0.5f + static_cast<float>(i % 7) * 0.25f;
        const float t = std::fmod(elapsed, d) / d;
        const VePoint& p = node->getPosition();
        const float arc = 10 * 4 * std::fmod(t * 2, 1.0f) * (1 - std::fmod(t * 2, 1.0f));
        node->setPosition(VePoint(p.x + 40 * kFrame / d, arc - 0.5f * (1 - std::cos(t * 3.1415927f))));
        node->setRotationX(360 * t);
        node->setRotationY(360 * t);
        node->setOpacity(static_cast<unsigned char>(255 - 235 * t));
        node->setScaleX(1 + t * 0.5f);
        node->setScaleY(1 + t * 0.5f);
    }
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RunningActions10k(benchmark::State& state)
{
    VeDirector::sharedDirector();
    auto* manager = new VeActionManager();
    std::vector<VeNodeRGBA*> nodes;
    for (int i = 0; i < kNodes; ++i) {
        auto* node = new VeNodeRGBA();
        node->init();
        nodes.push_back(node);
        addActions(manager, node, i);
    }
    VePoolManager::sharedPoolManager()->pop();  // the factories' autoreleases: the manager holds them now

    const auto actionsStart = std::chrono::steady_clock::now();
    for (auto _ : state) manager->update(kFrame);
    const double actionsSeconds = secondsSince(actionsStart);
    state.SetItemsProcessed(state.iterations() * kNodes * kActionsPerNode);

    float elapsed = 0;
    const auto plainStart = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        elapsed += kFrame;
        plainUpdate(nodes, elapsed);
    }
    const double plainSeconds = secondsSince(plainStart);
    benchmark::DoNotOptimize(nodes.front()->getPosition());
    if (plainSeconds > 0) state.counters["per_plain_update"] = actionsSeconds / plainSeconds;

    manager->release();
    for (VeNodeRGBA* node : nodes) node->release();
}
BENCHMARK(BM_RunningActions10k)->Unit(benchmark::kMicrosecond);

} // namespace
