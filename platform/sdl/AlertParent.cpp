/*
 * Keeps one process-wide alert parent behind a mutex, together with the id of the thread that last
 * set it. alertParent hands the parent out only to that thread. clearAlertParent drops it only
 * while it still names the given window, so a clear from an older window cannot remove a newer
 * window's parent.
 */
#include "platform/sdl/AlertParent.h"

#include "platform/base/NeverDestroyed.h"

#include <mutex>
#include <thread>
#include <utility>

namespace ve::platform {

namespace {

struct Registered {
    std::mutex mutex;
    AlertParent parent;
    std::thread::id thread;
};

// An alert may still be raised while the process ends.
Registered& registered()
{
    static const NeverDestroyed<Registered> s_registered([](void* at) { return new (at) Registered(); });
    return *s_registered.get();
}

}  // namespace

void setAlertParent(AlertParent parent)
{
    Registered& r = registered();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.parent = std::move(parent);
    r.thread = std::this_thread::get_id();
}

void clearAlertParent(SDL_Window* window)
{
    Registered& r = registered();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.parent.window == window) r.parent = {};
}

AlertParent alertParent()
{
    Registered& r = registered();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.thread != std::this_thread::get_id()) return {};
    return r.parent;
}

}  // namespace ve::platform
