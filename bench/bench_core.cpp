// Engine core hot paths: the per-frame pool drain, the scheduler pass and dictionary access.
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeInteger.h"
#include "engine/core/VeScheduler.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace ve;

namespace {

// Both callbacks only add dt to m_total, so almost all the time measured in the scheduler
// benchmark is the scheduler's own dispatch.
class Ticker : public VeObject {
public:
    void update(float dt) override { m_total += dt; }
    void onTimer(float dt) { m_total += dt; }
    float m_total = 0;
};

void BM_AutoreleaseDrain100k(benchmark::State& state)
{
    VePoolManager* mgr = VePoolManager::sharedPoolManager();
    // One push() before the loop, then one pop() per iteration, so the timed cost covers building
    // and autoreleasing 100,000 objects and the pop() that follows them.
    mgr->push();
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) (new VeObject())->autorelease();
        mgr->pop();
    }
    VePoolManager::purgePoolManager();
    // Counting 100,000 items per iteration makes the reported rate per object.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_AutoreleaseDrain100k)->Unit(benchmark::kMillisecond);

void BM_SchedulerTick10kTimers10kUpdates(benchmark::State& state)
{
    auto* scheduler = new VeScheduler();
    std::vector<Ticker*> targets;
    for (int i = 0; i < 10000; ++i) {
        auto* updater = new Ticker();
        // The priority i % 7 - 3 cycles through -3 to 3 (i = 0 gives -3, i = 3 gives 0, i = 6
        // gives 3), so negative, zero and positive priorities are all populated.
        scheduler->scheduleUpdateForTarget(updater, i % 7 - 3, false);
        auto* timed = new Ticker();
        // The interval (i % 10) * 0.01f gives ten groups of 1,000 timers, at 0.00 s to 0.09 s.
        scheduler->scheduleSelector(schedule_selector(Ticker::onTimer), timed, (i % 10) * 0.01f, false);
        targets.push_back(updater);
        targets.push_back(timed);
    }
    // Each timed iteration is exactly one scheduler tick of 1/60 s.
    for (auto _ : state) scheduler->update(1.0f / 60);
    scheduler->release();
    // Each Ticker was created with new and is released once here, after the scheduler.
    for (Ticker* t : targets) t->release();
}
BENCHMARK(BM_SchedulerTick10kTimers10kUpdates)->Unit(benchmark::kMicrosecond);

void BM_DictionaryInsertLookup(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    // Multiplying by 7919 spreads the key text (i = 2 gives "key_15838"), so the keys do not run
    // in plain sequence.
    for (int i = 0; i < n; ++i) keys.push_back("key_" + std::to_string(i * 7919));
    auto* value = new VeInteger(1);
    for (auto _ : state) {
        // A fresh dictionary each iteration means the inserts include the dictionary's growth from
        // empty.
        auto* dict = new VeDictionary();
        // The same VeInteger is stored under every key; it is created once and released after the
        // loop.
        for (const std::string& k : keys) dict->setObject(value, k);
        int found = 0;
        // Counting the hits and passing the count to DoNotOptimize keeps the lookups from being
        // optimised away.
        for (const std::string& k : keys) found += dict->objectForKey(k) != nullptr;
        benchmark::DoNotOptimize(found);
        dict->release();
    }
    value->release();
    // Two items per key: one insert and one lookup.
    state.SetItemsProcessed(state.iterations() * n * 2);
}
BENCHMARK(BM_DictionaryInsertLookup)->Arg(100)->Arg(10000);

} // namespace
