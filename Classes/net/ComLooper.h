#pragma once
// Base of logic objects that want a periodic callback without being scene nodes. Every live
// looper is in one registry that the logic frame ticks once per main-loop frame. Loopers
// must not be created or destroyed from inside loop().
#include <set>

class ComLooper {
public:
    ComLooper();
    virtual ~ComLooper();
    ComLooper(const ComLooper&) = delete;
    ComLooper& operator=(const ComLooper&) = delete;

    virtual float getInterval() { return 0.0f; }
    virtual bool loop(float elapsed) = 0;

    bool tick(float dt);

    static std::set<ComLooper*>& getLoopers();
    static bool tickAll(float dt);

private:
    float m_accumulated = 0.0f;
    float m_sinceLastLoop = 0.0f;
};
