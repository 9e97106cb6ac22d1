#pragma once
// The home screen: a city panorama read from "publish/MainScene.json" that scrolls sideways
// under the finger, with seven buildings, each opening one feature screen when tapped. The
// buildings are drawn with a fake depth: each frame every building is scaled by where it stands
// on the screen, largest at the centre. The main menu is its child, and the daily sign-in panel
// while a sign-in prize waits.
#include "Classes/common/UIBaseGuideLayer.h"
#include "Classes/common/FeatureLock.h"

#include <string>
#include <vector>

namespace ve::ui {
class ImageView;
class Label;
} // namespace ve::ui

class MainMapLayer : public UIBaseGuideLayer {
public:
    static constexpr const char* SCENE_FILE = "publish/MainScene.json";
    static constexpr const char* SCENE_FOLDER = "MainScene";
    static constexpr const char* MUSIC = "sound/main.mp3";
    static constexpr int TAG = 1110111;
    static constexpr int TAG_CITY_ROOT = 10029;
    static constexpr int Z_HOLDER = 2;
    static constexpr int Z_UI = 3;
    static constexpr int Z_SCENE = 1000;
    static constexpr int Z_MAIN_MENU = 1000;
    static constexpr int Z_SIGN_IN = 2005;
    // The sign-in panel's, so that a second entry does not add another.
    static constexpr int TAG_SIGN_IN = 1110112;
    static constexpr int Z_TIP_IMAGE = 9000;
    static constexpr int Z_TIP_LABEL = 10000;
    static constexpr float BG_MIN = -276.0f;
    static constexpr float ROOT_MIN_X = -180.0f;
    static constexpr float ROOT_MAX_X = 282.0f;
    static constexpr float TIP_SECONDS = 2.0f;
    // How far one notch of the mouse wheel moves the city, as a drag of that length would.
    static constexpr float WHEEL_STEP = 128.0f;

    using Handler = void (MainMapLayer::*)();

    // One building: its armature node, where it is drawn and how deep it stands.
    struct CityStruct {
        ve::VeNode* node = nullptr;
        ve::VePoint position;
        ve::VePoint basePosition;
        int depth = 0;
        // Row-major 4 x 4; rows 0-2 start as the identity, row 3 is (base x, base y, depth, 1).
        float matrix[4][4] = {};
        std::string name;
        Handler handler = nullptr;
    };

    // A building of the table: its name, node tag, depth and screen.
    struct Building {
        const char* name;
        int tag;
        int depth;
        Handler handler;
    };
    static const std::vector<Building>& buildings();

    static MainMapLayer* create();
    ~MainMapLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool touchBegan(ve::VeTouch* touch, ve::VeEvent* event) override;
    void touchMoved(ve::VeTouch* touch, ve::VeEvent* event) override;
    void touchEnded(ve::VeTouch* touch, ve::VeEvent* event) override;
    // The wheel drags the city sideways (up or right: as a drag to the right); the map takes it.
    bool wheelScrolled(const ve::VePoint& location, float notchesRight, float notchesUp) override;

    // The sign-in panel calls this when it closes.
    void refreshGuide();
    std::vector<CityStruct>& getCityStruct() { return m_vCityStruct; }
    void updateCities();

    // The scale a building gets where its origin stands on the screen: 1 at the centre,
    // 0.5 at either edge; left of x = -200 it keeps scale 1.
    static float depthScale(float worldX);
    // Whether a touch that moved this far (signed, horizontally) in total is a tap.
    static bool isTap(float dragTotal) { return dragTotal > -2.0f && dragTotal < 2.0f; }

    void openJiaowai();
    void openJingji();
    void openZhaohuan();
    void openShilian();
    void openXunlian();
    void openLingzhou();
    void openSuijiguanka();

    float getRootX() const { return m_fRootX; }
    float getBgOffset() const { return m_fBgOffset; }
    bool isTouchOn() const { return m_bTouchEnabled; }
    ve::VeNode* getCityRoot() const { return m_pCityRoot; }
    ve::ui::Label* getTipLabel() const { return m_pTipLabel; }

protected:
    ve::VeNode* getGuideBuilding(const std::string& name) override;

private:
    bool makeCity(const Building& building);
    // Moves the city and, slower, the background by dx, within their bounds.
    void dragBy(float dx);
    void applyDepthScale(CityStruct& city);
    // False, showing for 2 s the text of when it opens, while the player's level keeps the
    // feature locked.
    bool checkOpenLevel(featurelock::Feature feature);
    void hideOpenLevelTip();
    void onCentringStart();
    void onCentred(ve::VeNode* node, void* index);
    // Finishes a building's tutorial step and makes the screen the active layer.
    void openCity(const char* name, ve::VeLayer* screen);

    ve::VeNode* m_pMainMenu = nullptr;
    bool m_bTouchEnabled = true;
    std::vector<CityStruct> m_vCityStruct;
    ve::VeNode* m_pBackground = nullptr;
    ve::VeNode* m_pHolder = nullptr;
    ve::VeNode* m_pCityRoot = nullptr;
    ve::VeNode* m_pScene = nullptr;
    ve::VePoint m_lastTouch;
    float m_fBgOffset = 0.0f;
    float m_fBgMin = BG_MIN;
    float m_fRootX = 0.0f;
    float m_fDragTotal = 0.0f;
    ve::ui::Label* m_pTipLabel = nullptr;
    ve::ui::ImageView* m_pTipImage = nullptr;
};
