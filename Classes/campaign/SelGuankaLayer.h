#pragma once
// The chapter map, the campaign's entry screen: one button per chapter with its stars, locked
// chapters greyed and untouchable, and the daily prize for the stars earned over the campaign.
#include "Classes/common/UIBaseGuideLayer.h"

#include <string>
#include <vector>

class GuanKaWidget;

namespace ve::ui {
class Button;
class Label;
} // namespace ve::ui

class SelGuankaLayer : public UIBaseGuideLayer {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/jiaowai_daditu.json";
    static constexpr const char* ROOT_NAME = "jiaowai_daditu.json";
    static constexpr float PRIZE_INTERVAL = 0.3f;
    static constexpr int PRIZE_OPTION = 19;
    static constexpr int Z_REWARD_TIP = 1000;
    // The congratulation line is cut to this many bytes (on a character boundary).
    static constexpr size_t MAX_NAME_TEXT = 99;

    struct Guanka {
        std::string openImage;
        std::string closedImage;
        std::string name;
    };

    // Null, logged, when the layout lacks a widget the screen needs.
    static SelGuankaLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void updatePrize(float dt);
    void menuGuankaEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuCloseEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuFetchEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onFetchPrizeCallback(ve::VeObject* sender);

    int getPrizeCoin() const { return m_nPrizeCoin; }
    GuanKaWidget* getChapterButton(int chapter) const;

private:
    std::vector<Guanka> m_vGuanka;
    ve::ui::Button* m_pFetchButton = nullptr;
    ve::ui::Widget* m_pMap = nullptr;
    ve::ui::Label* m_pPrizeLabel = nullptr;
    int m_nPrizeCoin = 0;
    std::vector<GuanKaWidget*> m_vButtons;
};

// The congratulation text with the player's name, cut to `limit` bytes without splitting a
// character.
std::string congratulationText(const std::string& format, const std::string& nickname, size_t limit);
