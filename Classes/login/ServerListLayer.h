#pragma once
// The choice of the game server: every game server of the fetched list in a clipped window
// that scrolls with the finger, the remembered server above it, and a back button. A tap (a
// touch that moved less than a point) on a row inside the window chooses that server. When the
// start brought no list, opening the choice asks for it again. Drawn in code; it takes every
// touch that reaches it.
#include "Classes/core/XmlServerListMap.h"
#include "engine/layers/VeLayer.h"

#include <string>
#include <vector>

namespace ve {
class VeClippingNode;
class VeLabelTTF;
class VeSprite;
class VeTextFieldTTF;
} // namespace ve

class LoginLayer;

class ServerListLayer : public ve::VeLayer {
public:
    static constexpr float ROW_SPACING = 60.0f;
    static constexpr float FIRST_ROW_Y = 147.0f;
    static constexpr float ROWS_IN_WINDOW = 5.0f;   // rows shown before the list scrolls

    // One row of the list; the nodes belong to the node tree.
    struct ServerInfo {
        ve::VeNode* node = nullptr;
        ve::VeSprite* background = nullptr;
        ve::VeTextFieldTTF* name = nullptr;
        ve::VeLabelTTF* state = nullptr;
    };

    static ServerListLayer* create(LoginLayer* owner);

    using VeLayer::init;
    virtual bool init(LoginLayer* owner);
    void onEnter() override;
    void onExit() override;
    // While the list has no server: asks for it again once, and shows its rows when it comes.
    void update(float dt) override;
    bool touchBegan(ve::VeTouch* touch, ve::VeEvent* event) override;
    void touchMoved(ve::VeTouch* touch, ve::VeEvent* event) override;
    void touchEnded(ve::VeTouch* touch, ve::VeEvent* event) override;
    // A notch of the wheel scrolls the list by a row, as a drag would; the layer takes it.
    bool wheelScrolled(const ve::VePoint& location, float notchesRight, float notchesUp) override;
    void onBack(ve::VeObject* sender);

    // The text key of a server's load state; empty for an unknown state.
    static const char* stateKey(int state);
    // How far a list of that many rows scrolls.
    static float scrollMaximum(size_t rows);
    // The index of the row a tap at that point of the window's space chooses, or -1: only a
    // tap inside the visible window counts.
    int rowAt(const ve::VePoint& inWindow) const;
    // The window's visible rectangle in its own space.
    ve::VeRect windowRect() const;

    const std::vector<ServerInfo>& getRows() const { return m_vRows; }
    ve::VeClippingNode* getWindow() const { return m_pWindow; }
    float getScrollOffset() const { return m_fScrollOffset; }
    float getMaximum() const { return m_fMaximum; }
    ve::VeNode* getRememberedRow() const { return m_pRemembered; }

private:
    ServerInfo createServerItem(const std::string& name, bool flag, int state);
    // The remembered server's row and one row per listed server; false (nothing built) while
    // the list has no server.
    bool showServers();
    void layoutItems();
    // Moves the rows by dy (up for a positive one) within the list's scroll range.
    void scrollBy(float dy);

    LoginLayer* m_pOwner = nullptr;
    std::vector<XmlServerListMap::ServerInfo> m_vServers;
    std::vector<ServerInfo> m_vRows;
    ve::VeClippingNode* m_pWindow = nullptr;
    ve::VeNode* m_pStencil = nullptr;
    ve::VeNode* m_pRemembered = nullptr;
    ve::VePoint m_lastTouch;
    float m_fScrollOffset = 0.0f;
    float m_fMoved = 0.0f;
    float m_fMaximum = 0.0f;
    bool m_bListAsked = false;
};
