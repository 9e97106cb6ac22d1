#pragma once
// The first screen and the host of the way in: the maker's logo, the resource update with its
// progress, one sub-layer at a time (the login form, the account form, the server list or the
// login panel with the chosen server and the enter button), the game-server login, and once
// the player's data are in, the opening interlude (a new player) or the main map.
#include "Classes/core/DownloadMgr.h"
#include "engine/layers/VeLayer.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <string>

namespace ve {
class VeLabelTTF;
class VeSprite;
namespace ui {
class Label;
class LoadingBar;
class Slider;
class TouchGroup;
} // namespace ui
} // namespace ve

class LoginLayer : public ve::VeLayer {
public:
    static constexpr const char* KEY_INTERLUDE = "guochangdonghua";
    static constexpr const char* PANEL_FILE = "gameui/loading_1.json";
    static constexpr const char* LOGO_FILE = "logo/korvane.jpg";
    static constexpr const char* CHECKING_TEXT = "Check update information";
    static constexpr const char* NEW_VERSION_TEXT = "Has new version, update!";
    static constexpr const char* NEW_PLAYER_PREFIX = "USER_";
    static constexpr float LOGO_SECONDS = 2.0f;
    // Into the logo's time, what its end shows (the form, the busy animation, the update bar
    // and its text) is made, one part a frame, and kept aside: the frame that ends the logo
    // only puts them up.
    static constexpr float PREPARE_AFTER_SECONDS = 0.5f;
    // The update bar and its text sit at the bottom of the screen, below the login panel and
    // clear of the logo's art: the bar's lower edge, the text's lower edge (a longer text, such
    // as why the update failed, wraps upwards inside the screen) and the text's side margins.
    static constexpr float UPDATE_BAR_Y = 71.0f;
    static constexpr float UPDATE_TEXT_Y = 38.0f;
    static constexpr float UPDATE_TEXT_MARGIN = 24.0f;

    // showLogo: two seconds of the logo before the update check (without, the check starts at
    // once over the logo's picture); server: the game server's name, empty for the one
    // remembered in save.xml.
    static LoginLayer* create(bool showLogo, std::string server);

    ~LoginLayer() override;

    using VeLayer::init;
    virtual bool init(bool showLogo, std::string server);
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // Remembers the game server and saves it as "gameserver" at once.
    void setCurrentServer(std::string name);
    // Once a list has come, its last server replaces the placeholder taken without one.
    void takeListedServer();
    std::string getCurrentServer() const { return m_strCurrentServer; }
    // Seconds until the logo's time ends (the frame then puts up what follows it); 0 when no
    // logo is being held.
    float logoSecondsLeft() const
    {
        return m_nLogoSeconds != 0 ? std::max(0.0f, static_cast<float>(m_nLogoSeconds) - m_fLogoElapsed) : 0.0f;
    }
    // The account of a named login or registration; empty on the anonymous way.
    void setAccountName(std::string name) { m_strAccountName = std::move(name); }
    const std::string& getAccountName() const { return m_strAccountName; }

    // Puts up the login form: the one given (made ahead), or a new one.
    void showLanding(ve::VeNode* form = nullptr);
    void showRegister();
    void showServerList();
    void showLoginPanel();
    ve::VeNode* getSubLayer() const { return m_pSubLayer; }
    bool isPanelShown() const { return m_pLoginPanel != nullptr; }

    // The update's progress as the frame hands it over from the download manager's snapshot.
    void setUpdateProgress(int percent);
    void setUpdateProgressText(std::string text);
    void setUpdateFinished();
    void showNewVersionTip(std::string text);
    bool isUpdateBarShown() const { return m_bUpdateBarShown; }
    ve::ui::LoadingBar* getUpdateBar() const { return m_pUpdateBar; }
    ve::VeLabelTTF* getUpdateLabel() const { return m_pUpdateLabel; }

    int onLoginSuccess(unsigned short id, int value);
    int onLoginFailed(unsigned short id, int value);
    void menuEventBtn(ve::VeObject* sender, ve::ui::TouchEventType type);
    void onNewVersionTipClosed(ve::VeObject*) {}

    // Whether a nickname is that of a player who has not created a character yet.
    static bool isNewPlayerName(const std::string& nickname);

private:
    void setSubLayer(ve::VeNode* node);
    // Makes the next part the logo's end shows; false once every part is made.
    bool prepareNextPart();
    void startUpdateCheck();
    void pollUpdate();
    void reportStatus(const std::string& status);
    void reportCheckStarted();
    void enterGame();

    int m_nPreparedParts = 0;
    // Made ahead and retained until put up (or until this screen goes without them).
    ve::VeNode* m_pPreparedBusy = nullptr;
    ve::VeNode* m_pPreparedForm = nullptr;
    bool m_bUpdatePartsHeld = false;   // the update bar and text are made, not yet put up
    ve::ui::TouchGroup* m_pLoginPanel = nullptr;
    ve::VeSprite* m_pLogo = nullptr;
    ve::VeNode* m_pSubLayer = nullptr;
    std::string m_strCurrentServer;
    bool m_bServerPending = false;   // the placeholder of an empty list: the last server once one comes
    bool m_bUpdateBarShown = false;
    ve::ui::LoadingBar* m_pUpdateBar = nullptr;      // retained while made ahead
    ve::VeLabelTTF* m_pUpdateLabel = nullptr;       // retained while made ahead
    bool m_bUpdateFinished = false;
    bool m_bUpdateFailed = false;
    std::string m_strUpdateText;
    int m_nUpdatePercent = 0;
    bool m_bCheckWanted = false;      // the update check is due
    bool m_bCheckStarted = false;     // the manager took it
    bool m_bNewVersionShown = false;
    bool m_bTitleMusicDue = false;    // starts in the frame after the form's
    std::string m_strShownStatus;
    std::string m_strAccountName;
    int m_nLogoSeconds = 0;
    float m_fLogoElapsed = 0.0f;
    bool m_bLoginSucc = false;
    ve::ui::Widget* m_pEnterBtn = nullptr;
    ve::ui::Widget* m_pChangeServerBtn = nullptr;
    ve::ui::Label* m_pCurrentServerLabel = nullptr;
    ve::ui::Slider* m_pLoginProgress = nullptr;
    ve::ui::Widget* m_pProgressBottom = nullptr;
    ve::ui::Widget* m_pServerArea = nullptr;
};
