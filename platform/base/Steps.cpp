/*
 * Keeps the process's one step watcher in an atomic pointer; passing a step loads it and calls it
 * only when set.
 */
#include "platform/base/Steps.h"

#include <atomic>

namespace ve::platform {

namespace {
std::atomic<StepWatcher> g_watcher{nullptr};
} // namespace

void watchSteps(StepWatcher watcher) { g_watcher.store(watcher, std::memory_order_release); }

void passStep(std::string_view step, std::string_view detail)
{
    if (const StepWatcher watcher = g_watcher.load(std::memory_order_acquire))
        watcher(step, detail);
}

} // namespace ve::platform
