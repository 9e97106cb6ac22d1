#pragma once
// The level-up tab of the training hall: the hero to raise, up to eight material heroes, and
// before confirming what they are worth (experience, level reached, attack and life there,
// coins and every item the level bands passed need, each with the count held); with none chosen,
// the next level's figures as a preview. A level shown above the player's own, which the
// level-up refuses, is marked as such; a refusal stays until the next press. The synced hero
// tells when the server has raised it; the result tip then shows the gain.
#include "Classes/training/BandItemChips.h"
#include "Classes/training/TrainingRules.h"
#include "engine/ui/TouchGroup.h"

#include <string>
#include <vector>

namespace ve {
class VeParticleSystemQuad;
}
namespace ve::extension {
class VeArmature;
}
namespace ve::ui {
class Button;
class ImageView;
class Label;
class LoadingBar;
} // namespace ve::ui

class ServantUpLevelUILayer : public ve::ui::TouchGroup {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/heroservasntupLevel.json";
    static constexpr float STATE_INTERVAL = 0.2f;
    static constexpr float BUTTON_PAUSE = 2.0f;
    // The hero's figure, its glow just over it, and the pop-ups (pickers, result) over both; the
    // money bar's dialogs lie higher still, so the glow never shows through a pop-up.
    static constexpr int Z_FIGURE = 10;
    static constexpr int Z_PARTICLE = 11;
    static constexpr int Z_POPUP = 100;

    static ServantUpLevelUILayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // -1 for none. The chosen hero is never among its own materials.
    void setChosenServant(int packIndex);
    int getChosenServant() const { return m_nChosenServant; }
    // At most eight idle heroes other than the chosen one are kept, in the order given.
    void setMaterials(const std::vector<int>& materials);
    const std::vector<int>& getMaterials() const { return m_vMaterials; }
    void setPickerOpen(bool open);
    void showServantInfo();

    int getGainedExp() const { return m_prediction.gainedExp; }
    int getLifeBefore() const { return m_nLifeBefore; }
    int getAtkBefore() const { return m_nAtkBefore; }
    const training::LevelUpPrediction& getPrediction() const { return m_prediction; }
    // Every item the level-up takes, summed per item in band order.
    const std::vector<training::BandItem>& getItemNeed() const { return m_vItems; }

    void updateState(float dt);
    void menuEventSelectServant(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventAutoMaterial(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventSelectMaterial(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventUpLevel(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventClose(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventTrain(ve::VeObject* sender, ve::ui::TouchEventType type);
    void menuEventForget(ve::VeObject* sender, ve::ui::TouchEventType type);
    // The refusal or warning on show (null when none): it stays until the next press.
    ve::ui::Label* getWarning() const { return m_pWarning; }

private:
    void showServantModel();
    // The level bands of the hero train table, in their order.
    static std::vector<training::BandRow> bandRows();
    static std::vector<training::BandItem> itemNeed(int job, int from, int to);
    // What the level-up would say of these materials for the chosen hero.
    training::LevelUpCheck checkMaterials(const std::vector<int>& materials, const std::vector<training::BandRow>& rows) const;
    void warnRefusal(const training::LevelUpCheck& check);
    void showItemNeed();
    // The prediction's input for the chosen hero with these materials.
    training::LevelUpInput predictionInput(const std::vector<int>& materials) const;
    // Shows one warning in the place the three share, until the next press.
    void warn(ve::ui::Label* label);
    // A press answers the warning on show; the standing mark of the level limit comes back.
    void clearWarning();
    // The level limit of the prediction: the values past the player's level in the warning colour
    // and, unless a warning holds the place, the limit's note beside the button.
    void showLimit();
    std::string beyondText() const;
    void showNow(int level, int atk, int life);

    int m_nAtkBefore = 0;
    int m_nLifeBefore = 0;
    int m_nChosenServant = -1;
    int m_nDisplayedServant = -1;
    ve::ui::Widget* m_pInfoPanel = nullptr;
    ve::ui::Widget* m_pLevelPanel = nullptr;
    ve::ui::Widget* m_pExpPanel = nullptr;
    ve::ui::ImageView* m_pItemFrame = nullptr;
    ve::ui::ImageView* m_pItemIcon = nullptr;
    ve::ui::Label* m_pItemCount = nullptr;
    ve::ui::Label* m_pExpLabel = nullptr;
    ve::ui::Widget* m_pPickImage = nullptr;
    ve::ui::Button* m_pServantButton = nullptr;
    std::vector<ve::ui::ImageView*> m_vMaterialIcons;
    ve::ui::Button* m_pUpLevelButton = nullptr;
    ve::ui::Label* m_pLevel[2] = {nullptr, nullptr};
    ve::ui::Label* m_pAtk[2] = {nullptr, nullptr};
    ve::ui::Label* m_pLife[2] = {nullptr, nullptr};
    ve::ui::LoadingBar* m_pExpBar = nullptr;
    ve::ui::Label* m_pNameLabel = nullptr;
    ve::extension::VeArmature* m_pHeroArmature = nullptr;
    std::vector<int> m_vMaterials;
    int m_nLastLevel = -1;
    int m_nLastExp = -1;
    ve::ui::Label* m_pNoServant = nullptr;
    ve::ui::Label* m_pNoMaterial = nullptr;
    ve::ui::Label* m_pNoBeyond = nullptr;
    ve::ui::Label* m_pWarning = nullptr;
    std::string m_strNoMaterialText;
    std::string m_strNoBeyondText;
    ve::VeColor3B m_afterColour{};
    ve::VeColor3B m_plainColour{};
    ve::VeColor3B m_warningColour{};
    int m_nLastPlayerLevel = -1;
    training::LevelUpPrediction m_prediction;
    ve::VeParticleSystemQuad* m_pParticle = nullptr;
    std::vector<training::BandItem> m_vItems;
    training::BandItemChips m_itemChips;
    float m_fButtonTimer = BUTTON_PAUSE;
    ve::ui::Label* m_pCoinLabel = nullptr;
    ve::ui::ImageView* m_pCoinBack = nullptr;
};
