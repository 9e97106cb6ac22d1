#pragma once
// The answer of a question tip. A tip answers once, however many touches end on its buttons
// before it is gone: the answer is kept, the asker told through its listener, and the tip
// removed from its parent.
#include "Classes/net/CallbackListener.h"

namespace ve {
class VeNode;
}

class TipAnswer {
public:
    explicit TipAnswer(int initialResult) : m_nResult(initialResult) {}

    void setListener(CallbackListener listener) { m_listener = listener; }
    int getResult() const { return m_nResult; }

    void give(ve::VeNode* tip, int result);

private:
    int m_nResult;
    CallbackListener m_listener;
    bool m_bAnswered = false;
};
