#pragma once
// The host of system tips, an overlay of the game scene for its whole run: modules and screens
// without a dialog of their own show a one-button TipLayer through it, by text key, by literal
// text, or by the tip number the server sends. Every call adds one more tip at once; a later
// tip lies over an earlier one and is answered first.
#include "engine/layers/VeLayer.h"

#include <map>
#include <string>

class SysTipLayer : public ve::VeLayer {
public:
    // The key of tip numbers the table does not hold; its text takes the number.
    static constexpr const char* UNDEFINED_TIP_KEY = "ti_shi_wei_ding_yi";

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

    void onTipClosed(ve::VeObject* tip) {}
    void onQuitTipClosed(ve::VeObject* tip);

    // The text of a tip number, as showTipById shows it.
    std::string tipText(int id) const;

private:
    static void show(const std::string& text, bool quit);

    static SysTipLayer* s_instance;
    std::map<int, std::string> m_tips;
};
