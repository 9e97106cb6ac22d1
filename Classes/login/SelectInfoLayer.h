#pragma once
// Character creation: the player picks a sex (two boxes acting as one choice, each showing its
// figures), types a name of up to seven characters or draws a random one from the name table,
// and sends the rename request; once the server accepts the name the game goes on to the main
// map.
#include "engine/layers/VeLayer.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ve {
class VeSprite;
} // namespace ve

namespace ve::extension {
class VeArmature;
}

class SelectInfoLayer : public ve::VeLayer {
public:
    static constexpr int SEX_NONE = -1;
    static constexpr int SEX_WOMAN = 0;
    static constexpr int SEX_MAN = 1;
    // Typed and random names alike.
    static constexpr int MAX_NAME_CHARS = 7;
    static constexpr size_t MAX_NAME_BYTES = 21;
    static constexpr float RESULT_POLL = 0.3f;
    static constexpr const char* SCENE_FILE = "publish/createchar.json";

    static SelectInfoLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void buttonEvent(ve::VeObject* sender, ve::ui::TouchEventType type);
    void manCheckEvent(ve::VeObject* sender, ve::ui::CheckBoxEventType type);
    void womanCheckEvent(ve::VeObject* sender, ve::ui::CheckBoxEventType type);
    void nameFieldEvent(ve::VeObject* sender, ve::ui::TextFieldEventType type);
    void checkRenameResult(float dt);
    void onTipClosed(ve::VeObject*) {}
    void randomName();
    void confirmName();

    int getSex() const { return m_nSex; }
    bool isWaiting() const { return m_bWaiting; }
    ve::ui::TextField* getNameField() const { return m_pNameField; }

    // Characters of a UTF-8 text, read as a label draws it (each malformed byte is one).
    static int countUtf8Chars(const std::string& text);
    // The text up to its first `count` characters, never cut inside one.
    static std::string firstChars(const std::string& text, int count);
    // The name-table rows a random name takes from two draws of the random source (0..2^31-1).
    static std::pair<int, int> randomNameRows(int draw1, int draw2, int sex);
    // Where the random names are drawn from; an empty function restores the C library's rand().
    static void setRandomSource(std::function<int()> source);
    // The search paths while this screen shows: the layout folder, with the writable
    // directory's copies still found first.
    static std::vector<std::string> searchPathsFor(const std::string& writable, const std::string& folder);

private:
    void choose(int sex);
    void tip(const char* key);

    ve::ui::Widget* m_pRandomBtn = nullptr;
    ve::ui::CheckBox* m_pManBox = nullptr;
    ve::ui::CheckBox* m_pWomanBox = nullptr;
    ve::ui::Widget* m_pConfirmBtn = nullptr;
    ve::ui::TextField* m_pNameField = nullptr;
    ve::VeSprite* m_pNameCaret = nullptr;   // the field's typing mark, null without one
    std::array<ve::extension::VeArmature*, 2> m_manFigures{};
    std::array<ve::extension::VeArmature*, 2> m_womanFigures{};
    int m_nSex = SEX_NONE;
    bool m_bWaiting = false;
};
