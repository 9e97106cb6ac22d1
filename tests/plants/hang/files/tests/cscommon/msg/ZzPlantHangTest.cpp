// A plant (tests/plants/plants.sh): a case that deadlocks on its own lock (it holds it while it
// waits for a thread that needs it), and a case after it that then never runs. The runner must
// stop it and name it, with the threads' stacks, and name the case left unrun.
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

TEST(PlantHang, WaitsForAThreadThatNeedsItsLock)
{
    std::mutex lock;
    const std::lock_guard<std::mutex> held(lock);
    std::thread other([&lock] { const std::lock_guard<std::mutex> inner(lock); });
    other.join();
}

TEST(PlantHang, PassesAfterwards) { SUCCEED(); }
