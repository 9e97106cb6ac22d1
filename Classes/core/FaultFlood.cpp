#include "Classes/core/FaultFlood.h"

#include "Classes/net/NetLog.h"

#include <map>
#include <string>

namespace qx {
namespace {

// A second of frames without a fault of the kind ends its flood; a flood is said at least
// once a minute.
constexpr float kQuietSeconds = 1.0f;
constexpr float kLongestUnsaid = 60.0f;

struct Flood {
    std::string store, what;
    std::size_t count = 0;
    bool fresh = false;   // a fault since the last frame
    float quiet = 0.0f, age = 0.0f;
};

std::map<std::string, Flood>& floods()
{
    static std::map<std::string, Flood> s_floods;
    return s_floods;
}

void say(Flood& flood)
{
    net::log("%s: %zu %s", flood.store.c_str(), flood.count, flood.what.c_str());
    flood.count = 0;
    flood.fresh = false;
    flood.quiet = flood.age = 0.0f;
}

} // namespace

void countFault(const char* store, const char* what)
{
    Flood& flood = floods()[std::string(store) + '\n' + what];
    if (flood.store.empty()) {
        flood.store = store;
        flood.what = what;
    }
    ++flood.count;
    flood.fresh = true;
}

void reportFaults(float dt)
{
    for (auto& entry : floods()) {
        Flood& flood = entry.second;
        if (flood.count == 0)
            continue;
        flood.quiet = flood.fresh ? 0.0f : flood.quiet + dt;
        flood.fresh = false;
        flood.age += dt;
        if (flood.quiet >= kQuietSeconds || flood.age >= kLongestUnsaid)
            say(flood);
    }
}

void reportAllFaults()
{
    for (auto& entry : floods()) {
        if (entry.second.count > 0)
            say(entry.second);
    }
}

} // namespace qx
