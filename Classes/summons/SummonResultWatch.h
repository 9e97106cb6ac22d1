#pragma once
// Which queued summon result belongs to the summon a screen was opened for. The server answers
// a summon before it acknowledges the request, so once the request is acknowledged the newest
// queued result is its answer and anything older is left over from an earlier summon (whose
// answer came late); those are dropped, never shown. A screen opened without a request number
// takes results as they come.
#include <vector>

class SummonResultWatch {
public:
    void setRequest(unsigned short seq)
    {
        m_seq = seq;
        m_bHasRequest = true;
    }
    // True, with the result, once this summon's result is here; false while it may still come.
    bool take(std::vector<unsigned int>& out);

private:
    unsigned short m_seq = 0;
    bool m_bHasRequest = false;
};
