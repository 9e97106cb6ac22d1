#pragma once
// The host of system tips, an overlay of the game scene for its whole run: modules and screens
// without a dialog of their own show a one-button TipLayer through it, by text key, by literal
// text, or by the tip number the server sends. Every call adds one more tip at once; a later
// tip lies over an earlier one and is answered first.
//
// The stack is bounded, since a server may send tips faster than anyone reads them: at most
// MAX_TIPS stand at once, and a tip past that drops the oldest one standing, unanswered (counted
// in the log; a tip that ends the game is dropped only when every tip standing would end it).
// Only the top tip dims the screen, so the picture under a stack stays as under one tip.
#include "engine/layers/VeLayer.h"

#include <map>
#include <string>
#include <vector>

class TipLayer;

class SysTipLayer : public ve::VeLayer {
public:
    // The key of tip numbers the table does not hold; its text takes the number.
    static constexpr const char* UNDEFINED_TIP_KEY = "ti_shi_wei_ding_yi";
    static constexpr size_t MAX_TIPS = 8;

    static SysTipLayer* create();
    SysTipLayer() = default;
    ~SysTipLayer() override;
    bool init() override;

    static SysTipLayer* current() { return s_instance; }

    // Before the overlay exists (or after it is gone) these log the tip and show nothing.
    static void showTip(std::string key);
    static void showTipText(std::string text);
    // Confirming this tip ends the game.
    static void showTipAndQuit(std::string key);
    static void showTipById(int id);

    void onTipClosed(ve::VeObject* tip);
    void onQuitTipClosed(ve::VeObject* tip);

    // The text of a tip number, as showTipById shows it.
    std::string tipText(int id) const;
    // The tips standing, oldest first.
    std::vector<TipLayer*> standingTips() const;

private:
    static void show(const std::string& text, bool quit);
    // Drops the oldest tips until one more fits.
    void makeRoom();
    // Shows the dim of the top tip only; `leaving` is a tip being answered.
    void dimTopTip(const ve::VeObject* leaving);

    static SysTipLayer* s_instance;
    std::map<int, std::string> m_tips;
};
