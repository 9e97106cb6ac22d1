/*
 * Each looper joins the shared registry when constructed and leaves it when destroyed; tickAll
 * feeds every one the frame time.
 */
#include "Classes/net/ComLooper.h"

ComLooper::ComLooper() { getLoopers().insert(this); }

ComLooper::~ComLooper() { getLoopers().erase(this); }

std::set<ComLooper*>& ComLooper::getLoopers()
{
    static std::set<ComLooper*> s_loopers;
    return s_loopers;
}

bool ComLooper::tick(float dt)
{
    const float interval = getInterval();
    m_accumulated += dt;
    m_sinceLastLoop += dt;
    // Strictly greater: with an interval of 0.5 and frames of 0.25, loop runs on the third frame
    // with 0.75 elapsed, and 0.25 stays accumulated.
    if (m_accumulated > interval) {
        m_accumulated -= interval;
        const float elapsed = m_sinceLastLoop;
        m_sinceLastLoop = 0.0f;
        return loop(elapsed);
    }
    return false;
}

bool ComLooper::tickAll(float dt)
{
    bool any = false;
    for (ComLooper* looper : getLoopers()) {
        if (looper->tick(dt))
            any = true;
    }
    return any;
}
