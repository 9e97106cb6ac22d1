#pragma once
// The question the coin and stamina tips ask when diamonds are short: "buy diamonds?" over the
// active screen, opening the diamond shop there on confirm. The tip that asks removes itself at
// once, so the answer is bound to a node living inside the question itself, never to the tip.
#include "engine/core/VeNode.h"

class DiamondShopOffer : public ve::VeNode {
public:
    static constexpr int Z_QUESTION = 30000;
    static constexpr int Z_SHOP = 3000;

    // Puts the question on the active layer; false (logged) when there is none or the question
    // cannot be made.
    static bool ask();

    void onBuyDiamondResult(ve::VeObject* sender);
};
