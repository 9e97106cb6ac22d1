/*
 * Drives character creation. init widens the file search paths, loads the scene, hides all four
 * figures and wires the form's buttons, check boxes and name field; a missing scene or form piece
 * fails init. choose keeps both check boxes, the visible figures and m_nSex in step. confirmName
 * sends a rename request and sets m_bWaiting. checkRenameResult polls PlayerModule's
 * duplicate-name result every RESULT_POLL seconds while on screen, then either tips that the name
 * is taken or switches to the main map. randomName joins two rows of the name table, picked
 * through a replaceable random source.
 */
#include "Classes/login/SelectInfoLayer.h"

#include "Classes/common/UITipLayer.h"
#include "Classes/core/CreateNode.h"
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/Screens.h"
#include "Classes/login/SceneParts.h"
#include "Classes/login/TextCaret.h"
#include "Classes/modules/PlayerModule.h"
#include "cscommon/table/NameGeneratorTable.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/armature/VeArmature.h"
#include "engine/core/VeFileUtils.h"
#include "engine/ui/TouchGroup.h"
#include "platform/font/Utf8Decode.h"

#include <algorithm>
#include <cstdlib>

namespace {
std::function<int()>& randomSource()
{
    // A function-local static, so it exists before first use; it stays empty until setRandomSource
    // gives it a function.
    static std::function<int()> s_source;
    return s_source;
}

int drawRandom()
{
    // An empty source falls back to std::rand.
    return randomSource() ? randomSource()() : std::rand();
}

// The integer part of draw / 2^31 x span + first, in single precision.
int row(int draw, float span, float first)
{
    // For example, draw 0 gives first itself, and draw 2^30 (half of 2^31) with span 97 and first
    // 274 gives 48.5 + 274 = 322.5, truncated to 322.
    return static_cast<int>(static_cast<float>(draw) / 2147483648.0f * span + first);
}

void showAll(const std::array<ve::extension::VeArmature*, 2>& figures, bool shown)
{
    for (ve::extension::VeArmature* figure : figures) {
        if (figure)
            figure->setVisible(shown);
    }
}
} // namespace

SelectInfoLayer* SelectInfoLayer::create() { return createNode<SelectInfoLayer>(); }

void SelectInfoLayer::setRandomSource(std::function<int()> source) { randomSource() = std::move(source); }

std::vector<std::string> SelectInfoLayer::searchPathsFor(const std::string& writable, const std::string& folder)
{
    // Without a writable directory only the folder is searched. Otherwise the writable copy of the
    // folder comes first, then the writable root, then the folder itself; "/w/" and "gameui" give
    // "/w/gameui/", "/w/", "gameui".
    if (writable.empty())
        return {folder};
    return {writable + folder + "/", writable, folder};
}

bool SelectInfoLayer::init()
{
    if (!VeLayer::init())
        return false;
    ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
    // Set before the scene is loaded, since the scene file and its layouts are found through these
    // paths.
    files->setSearchPaths(searchPathsFor(files->getWritablePath(), "gameui"));

    ve::VeNode* scene = SceneParts::load(SCENE_FILE);
    if (!scene)
        return false;
    // Tips added later go on at the same z-order, 1000.
    addChild(scene, 1000);
    // Two figures per sex, by tag. A missing one stays null and showAll skips it rather than
    // failing init.
    m_manFigures = {SceneParts::figure(scene, 10005), SceneParts::figure(scene, 10007)};
    m_womanFigures = {SceneParts::figure(scene, 10006), SceneParts::figure(scene, 10008)};
    // All figures stay hidden until a sex is chosen.
    showAll(m_manFigures, false);
    showAll(m_womanFigures, false);

    ve::ui::TouchGroup* form = SceneParts::dialogue(scene, 10004);
    // Unlike the figures, the form is required.
    if (!form)
        return false;
    m_pRandomBtn = form->getWidgetByName("btn_auto");
    m_pConfirmBtn = form->getWidgetByName("btn_confirm");
    m_pManBox = dynamic_cast<ve::ui::CheckBox*>(form->getWidgetByName("CheckBox__man"));
    m_pWomanBox = dynamic_cast<ve::ui::CheckBox*>(form->getWidgetByName("CheckBox_woman"));
    m_pNameField = dynamic_cast<ve::ui::TextField*>(form->getWidgetByName("tex_name"));
    if (!m_pRandomBtn || !m_pConfirmBtn || !m_pManBox || !m_pWomanBox || !m_pNameField) {
        GAME_LOG("%s: the form of node 10004 lacks btn_auto, btn_confirm, CheckBox__man, CheckBox_woman or tex_name",
                 SCENE_FILE);
        return false;
    }
    m_pRandomBtn->addTouchEventListener(this, toucheventselector(SelectInfoLayer::buttonEvent));
    m_pConfirmBtn->addTouchEventListener(this, toucheventselector(SelectInfoLayer::buttonEvent));
    m_pManBox->addSelectEventListener(this, checkboxselectedeventselector(SelectInfoLayer::manCheckEvent));
    m_pWomanBox->addSelectEventListener(this, checkboxselectedeventselector(SelectInfoLayer::womanCheckEvent));
    m_pNameField->addTextFieldEventListener(this, textfieldeventselector(SelectInfoLayer::nameFieldEvent));
    // This caret gets a texture of its own.
    m_pNameCaret = TextCaret::attach(m_pNameField, TextCaret::createTexture());
    // A fresh screen has no sex chosen and no request awaited.
    m_nSex = SEX_NONE;
    m_bWaiting = false;
    return true;
}

void SelectInfoLayer::onEnter()
{
    VeLayer::onEnter();
    // Polls at RESULT_POLL intervals rather than every frame, and only while on screen.
    schedule(schedule_selector(SelectInfoLayer::checkRenameResult), RESULT_POLL);
}

void SelectInfoLayer::onExit()
{
    unschedule(schedule_selector(SelectInfoLayer::checkRenameResult));
    VeLayer::onExit();
}

void SelectInfoLayer::choose(int sex)
{
    // The one place the sex choice changes: both boxes and both figure pairs follow it, so the two
    // boxes act as one choice.
    m_nSex = sex;
    m_pManBox->setSelectedState(sex == SEX_MAN);
    m_pWomanBox->setSelectedState(sex == SEX_WOMAN);
    showAll(m_manFigures, sex == SEX_MAN);
    showAll(m_womanFigures, sex == SEX_WOMAN);
}

void SelectInfoLayer::manCheckEvent(ve::VeObject*, ve::ui::CheckBoxEventType type)
{
    // Unchecking the man box chooses woman, and the woman box mirrors this, so once either box is
    // touched one sex is always chosen.
    choose(type == ve::ui::CHECKBOX_STATE_EVENT_SELECTED ? SEX_MAN : SEX_WOMAN);
}

void SelectInfoLayer::womanCheckEvent(ve::VeObject*, ve::ui::CheckBoxEventType type)
{
    choose(type == ve::ui::CHECKBOX_STATE_EVENT_SELECTED ? SEX_WOMAN : SEX_MAN);
}

int SelectInfoLayer::countUtf8Chars(const std::string& text)
{
    return static_cast<int>(ve::platform::countUtf8Chars(text));
}

std::string SelectInfoLayer::firstChars(const std::string& text, int count)
{
    // A negative count acts as zero and gives an empty string.
    return text.substr(0, ve::platform::utf8PrefixBytes(text, static_cast<size_t>(std::max(count, 0))));
}

void SelectInfoLayer::nameFieldEvent(ve::VeObject*, ve::ui::TextFieldEventType type)
{
    const std::string text = m_pNameField->getStringValue();
    // On every field event, text past seven characters is cut back by character, not byte, so a
    // multi-byte character is never split.
    if (countUtf8Chars(text) > MAX_NAME_CHARS)
        m_pNameField->setText(firstChars(text, MAX_NAME_CHARS));
    TextCaret::follow(m_pNameField, m_pNameCaret, type);
}

std::pair<int, int> SelectInfoLayer::randomNameRows(int draw1, int draw2, int sex)
{
    // The first row starts at 274. The second starts at 149 for a man and at 1 otherwise, SEX_NONE
    // included. With both draws at 2^30 this gives 322 plus 210 (61.5 + 149) for a man, or 322
    // plus 75 (74 + 1) otherwise.
    const int first = row(draw1, 97.0f, 274.0f);
    const int second = sex == SEX_MAN ? row(draw2, 123.0f, 149.0f) : row(draw2, 148.0f, 1.0f);
    return {first, second};
}

void SelectInfoLayer::randomName()
{
    const int draw1 = drawRandom();
    const int draw2 = drawRandom();
    // m_nSex may still be SEX_NONE here, which takes the non-man range.
    const auto [first, second] = randomNameRows(draw1, draw2, m_nSex);
    const NameGeneratorTable* names = NameGeneratorTable::instance();
    const std::string drawn =
        names->getNameGeneratorElement(first).NAME + names->getNameGeneratorElement(second).NAME;
    // Held to the typed names' limit: the player sees the name that will be sent, and touching
    // the field afterwards cuts nothing.
    const std::string name = firstChars(drawn, MAX_NAME_CHARS);
    m_pNameField->setText(name);
    // Any cut shortens the byte size, so this logs exactly when characters were dropped.
    if (name.size() < drawn.size())
        GAME_LOG("random name of %d characters cut to %d", countUtf8Chars(drawn), MAX_NAME_CHARS);
}

void SelectInfoLayer::tip(const char* key)
{
    // The tip goes onto this layer, and onTipClosed does nothing, so the tip only informs.
    if (UITipLayer* shown = UITipLayer::createTip(UITipLayer::BUTTONS_CONFIRM, UITextTableUtil::instance()->getText(key),
                                                  CallbackListener(this, &SelectInfoLayer::onTipClosed)))
        addChild(shown, 1000);
}

void SelectInfoLayer::confirmName()
{
    // The name is on its way: a second press would send it again, and the server would refuse
    // the name its own first answer just gave this player.
    if (m_bWaiting) {
        GAME_LOG("character creation: the name awaits its answer; Start ignored");
        return;
    }
    if (m_nSex == SEX_NONE) {
        tip("qing_xian_xuan_ze_mo_fa_shi_de_xing_bie");
        return;
    }
    const std::string name = m_pNameField->getStringValue();
    // The limit is in bytes: seven characters of up to three bytes fit in 21, but seven four-byte
    // characters (28 bytes) get the same tip as an empty name.
    if (name.empty() || name.size() > MAX_NAME_BYTES) {
        tip("zhu_ren_qing_wen_zen_me_cheng_hu_nin_ne");
        return;
    }
    // The layer waits only when the request actually went out; otherwise the press can be
    // repeated.
    m_bWaiting = PlayerModule::instance().requestRenameNickName(name, m_nSex).sent;
}

void SelectInfoLayer::buttonEvent(ve::VeObject* sender, ve::ui::TouchEventType type)
{
    if (type != ve::ui::TOUCH_EVENT_ENDED)
        return;
    if (sender == m_pRandomBtn)
        randomName();
    else if (sender == m_pConfirmBtn)
        confirmName();
}

void SelectInfoLayer::checkRenameResult(float)
{
    if (!m_bWaiting)
        return;
    // The result is compared as the module reports it. A 2 tips and lets the player try again, a 1
    // moves on, and any other value waits for the next poll.
    const int result = PlayerModule::instance().GetIsDupName();
    if (result == 2) {
        m_bWaiting = false;
        tip("yong_hu_ming_yi_zhu_ce");
    } else if (result == 1) {
        m_bWaiting = false;
        // The background node, when there is one, is shown again before the switch.
        if (ve::VeNode* background = GameMainScene::getBackgroundNode())
            background->setVisible(true);
        // Replaces this screen.
        GameMainScene::switchActiveLayer(screens::MainMapLayer.create(), true);
    }
}
