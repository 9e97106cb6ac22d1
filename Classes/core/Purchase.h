#pragma once
// The game side of a purchase: the wait panel over the active screen and the state of the
// receipt request (0 idle, 1 receipt sent and result awaited, 2 result handled).
#include "engine/core/VeNode.h"

class Purchase {
public:
    static Purchase& instance();
    virtual ~Purchase();

    virtual void buy(int index);
    void showWait();
    void hideWait();
    bool isWaitShown() const { return m_pWaitPanel != nullptr; }

    void setReceiptSent(int seq)
    {
        m_nState = 1;
        m_nRequestSeq = seq;
    }
    void setState(int state) { m_nState = state; }
    int getState() const { return m_nState; }
    void setRequestSeq(int seq) { m_nRequestSeq = seq; }
    int getRequestSeq() const { return m_nRequestSeq; }

private:
    // Retained while shown, so a screen switch cannot leave it dangling.
    ve::VeNode* m_pWaitPanel = nullptr;
    int m_nRequestSeq = -1;
    int m_nState = 0;
};
