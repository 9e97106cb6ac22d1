#pragma once
// The game side of a purchase: the wait panel over the active screen and the state of the
// receipt request (0 idle, 1 receipt sent and result awaited, 2 result handled).
//
// A reset of the game connection while a receipt request is unanswered cuts it off; the store
// flow sends the receipt again after the login. The reconnect also changes the screen, so no
// shop follows that request any more: from the reset until the server's answer the purchase
// tells the player itself, through a system tip, that the payment is being confirmed; the
// answer replaces that tip with how the payment ended.
#include "engine/core/VeNode.h"

#include <functional>
#include <string>

class Purchase {
public:
    static constexpr const char* WAIT_LAYOUT = "gameui/purchasewait_1.json";
    static constexpr int Z_WAIT = 3001;
    // The tips of a payment whose receipt request a reset cut off.
    static constexpr const char* CONFIRMING_TIP = "chong_zhi_deng_dai";
    static constexpr const char* CREDITED_TIP = "chong_zhi_cheng_gong";
    static constexpr const char* NOT_CREDITED_TIP = "chong_zhi_wei_que_ren";

    static Purchase& instance();
    virtual ~Purchase();

    // Starts a payment for the store product of `index`; false, logged, while another payment
    // is in progress (one press of a pack is one payment, however often it is pressed).
    virtual bool buy(int index);
    // From a buy until the store has ended the payment and the server's answer to its receipt
    // has been read (state 2 or back at 0).
    bool isBusy() const { return m_bPaying || m_nState == 1; }
    // The store has ended its part of the payment (completed, refused or failed): the wait goes.
    void endPayment();
    // The wait layout with the loading animation, taking the touches: over `over`, the screen
    // or pop-up that asked for the payment, or over the active screen.
    void showWait(ve::VeNode* over = nullptr);
    void hideWait();
    bool isWaitShown() const { return m_pWaitPanel != nullptr; }
    ve::VeNode* getWaitPanel() const { return m_pWaitPanel; }

    void setReceiptSent(int seq)
    {
        m_nState = 1;
        m_nRequestSeq = seq;
        m_bAwaitingAnswer = true;
    }
    // State 1 to 2 is the shop having shown the player the result of its request: the result
    // shown listener hears it.
    void setState(int state);
    int getState() const { return m_nState; }
    void setRequestSeq(int seq) { m_nRequestSeq = seq; }
    int getRequestSeq() const { return m_nRequestSeq; }

    // The game connection was reset. With a receipt request unanswered, the player is told the
    // payment is being confirmed, and the purchase waits for the answer itself.
    void onConnectionReset();
    // Between such a reset and the answer: a shop shows nothing of the request.
    bool isConfirming() const { return m_bConfirming; }
    // The server answered a receipt request for `product` (empty when unknown). True when this
    // ended a confirmation and the player was told the result, naming the pack (the result is
    // then handled; no shop is to show it again).
    bool onChargeAnswered(int result, const std::string& product = std::string());
    // Forgets the receipt request (the store flow that sent it has ended).
    void forgetRequest();
    // Who hears that the shop has shown the result of receipt request `seq` (the store flow,
    // which finishes the payment once a frame showing it has been presented). One at a time;
    // cleared only by the owner that set it.
    void setResultShownListener(const void* owner, std::function<void(int seq)> listener);
    void clearResultShownListener(const void* owner);

private:
    // Forgets the confirming tip, taking it off the screen when `close`.
    void dropConfirmingTip(bool close);

    // Retained while shown, so a screen switch cannot leave it dangling.
    ve::VeNode* m_pWaitPanel = nullptr;
    int m_nRequestSeq = -1;
    int m_nState = 0;
    bool m_bPaying = false;
    bool m_bAwaitingAnswer = false;
    bool m_bConfirming = false;
    // The system tip saying the payment is being confirmed, retained while it may be shown.
    ve::VeNode* m_pConfirmingTip = nullptr;
    const void* m_pResultShownOwner = nullptr;
    std::function<void(int)> m_resultShown;
};
