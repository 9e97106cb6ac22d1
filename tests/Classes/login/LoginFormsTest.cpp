// The login and account forms and the login panel: entries the login module cannot take get
// their message and never reach it; a registration's name and password outlive the form the
// login panel replaces; against the stand-ins, a silent server is named and logged on either
// leg of the login, and a refused login leads back to the form, where a refused guest starts
// anew.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/SysTipLayer.h"
#include "Classes/common/TipLayer.h"
#include "Classes/core/DownloadMgr.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LoginServerAddress.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/WaitRequestLayer.h"
#include "Classes/core/XmlServerListMap.h"
#include "Classes/login/AccountCheck.h"
#include "Classes/login/LandingLayer.h"
#include "Classes/login/LoginLayer.h"
#include "Classes/login/RegisterLayer.h"
#include "Classes/login/TextCaret.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/net/GameServer.h"
#include "Classes/net/LoginServer.h"
#include "Classes/net/NetLog.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/label/VeLabelTTF.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TouchGroup.h"
#include "tools/standin/HttpStandin.h"
#include "tools/standin/LoginRoadScript.h"
#include "tools/standin/StandinServer.h"

#include <memory>

using namespace screentest;

namespace {

std::string text(const char* key) { return UITextTableUtil::instance()->getText(key); }
// A refusal's key as text (none: empty); the keys are compared by their spelling.
std::string key(const char* fault) { return fault ? fault : ""; }

class LoginFormsTest : public ScreenTest {
protected:
    void TearDown() override
    {
        LoginServerAddress::instance().reset();
        // A login the test left waiting runs its wait out here: the next test starts idle.
        LoginModule::instance().loop(LoginModule::LOGIN_WAIT + 1.0f);
        LoginModule::instance().setLoginStep(0);
        ScreenTest::TearDown();
    }

    // The login screen after its logo: the login form is up.
    LoginLayer* loginScreen()
    {
        if (!runGameScene())
            return nullptr;
        runFor(LoginLayer::LOGO_SECONDS + 0.1f);
        return dynamic_cast<LoginLayer*>(GameMainScene::getActiveLayer());
    }

    static ve::ui::TextField* field(ve::ui::TouchGroup* form, const char* name)
    {
        return dynamic_cast<ve::ui::TextField*>(form->getWidgetByName(name));
    }

    // The texts of the system tips shown, which are then closed.
    static std::vector<std::string> takeSysTips()
    {
        std::vector<std::string> shown;
        for (TipLayer* tip : childrenOf<TipLayer>(SysTipLayer::current())) {
            shown.push_back(tipText(tip));
            tip->removeFromParent();
        }
        return shown;
    }
};

TEST(AccountCheck, RulesOfTheForms)
{
    const std::string fifteen = "abcdefghijklmno";
    const std::string fiveHan = "\xe5\x90\x8d\xe5\xad\x97\xe5\x90\x8d\xe5\xad\x97\xe5\x90\x8d";   // 15 bytes
    struct Login {
        std::string name, pw;
        const char* fault;
    };
    for (const Login& c : std::vector<Login>{{"", "secret1", AccountCheck::EMPTY_ENTRY},
                                             {"hero01", "", AccountCheck::EMPTY_ENTRY},
                                             {"   ", "x", nullptr},
                                             {"abcdefghijklmn", "abcdefghijklmn", nullptr},
                                             {fifteen, "secret1", AccountCheck::BAD_NAME},
                                             {fiveHan, "secret1", AccountCheck::BAD_NAME},
                                             {"hero01", fifteen, AccountCheck::BAD_PASSWORD},
                                             {"hero01", fiveHan, AccountCheck::BAD_PASSWORD}})
        EXPECT_EQ(key(AccountCheck::loginFault(c.name, c.pw)), key(c.fault)) << c.name << " / " << c.pw;

    struct Name {
        std::string name;
        bool ok;
    };
    for (const Name& c : std::vector<Name>{{"abc123", true}, {"ABCxyz09", true}, {"abcdefghijklmn", true},
                                           {"abc12", false}, {"abc_123", false}, {"abc 123", false},
                                           {"abc\xc3\xa9" "12", false}, {fifteen, false}, {fiveHan, false}})
        EXPECT_EQ(AccountCheck::nameFault(c.name) == nullptr, c.ok) << c.name;

    struct Password {
        std::string pw, again;
        const char* fault;
    };
    for (const Password& c : std::vector<Password>{{"secret1", "secret1", nullptr},
                                                   {"secret1", "secret2", AccountCheck::PASSWORDS_DIFFER},
                                                   {"123", "456", AccountCheck::PASSWORDS_DIFFER},
                                                   {"12345", "12345", AccountCheck::BAD_PASSWORD},
                                                   {fifteen, fifteen, AccountCheck::BAD_PASSWORD},
                                                   {fiveHan, fiveHan, AccountCheck::BAD_PASSWORD}})
        EXPECT_EQ(key(AccountCheck::passwordFault(c.pw, c.again)), key(c.fault)) << c.pw << " / " << c.again;
}

// The caret stands right behind the text shown (the mask of a password), not at the end of the
// field's text area, and takes the colour of the field's text, so it shows on the light box.
TEST_F(LoginFormsTest, CaretStandsBehindTheShownTextInTheTextColour)
{
    LoginLayer* login = loginScreen();
    ASSERT_NE(login, nullptr);
    auto* landing = dynamic_cast<LandingLayer*>(login->getSubLayer());
    ASSERT_NE(landing, nullptr);
    ve::VeTexture2D* texture = TextCaret::createTexture();
    ASSERT_NE(texture, nullptr);
    for (const char* name : {"tex_name", "tex_pw"}) {
        SCOPED_TRACE(name);
        ve::ui::TextField* field = this->field(landing->getForm(), name);
        ASSERT_NE(field, nullptr);
        ve::VeSprite* caret = TextCaret::attach(field, texture);
        ASSERT_NE(caret, nullptr);
        field->setText("hero");
        TextCaret::follow(field, caret, ve::ui::TEXT_FIELD_TEXT_INSERTED);
        ve::ui::UIVeTextField* renderer = field->getTextFieldRenderer();
        const ve::VeLabelTTF* shown =
            ve::VeLabelTTF::createWithFont(renderer->getShownText(), renderer->getFontName(), renderer->getFontSize());
        const float left = renderer->boundingBox().getMinX();
        EXPECT_NEAR(caret->getPosition().x - left, shown->getContentSize().width, 4.0f);
        EXPECT_EQ(caret->getColor().r, field->getColor().r);
        EXPECT_EQ(caret->getColor().b, field->getColor().b);
        EXPECT_LT(field->getColor().r, 128);   // a dark text on the light box
        EXPECT_TRUE(caret->isVisible());
    }
}

// Pressed on the screen: the tip, no login started, no connection opened. The layouts' fields
// take at most 14 characters, so the over-long entries are multi-byte text.
TEST_F(LoginFormsTest, OverlongLoginEntriesGetTheirTipAndNeverReachTheModule)
{
    LoginLayer* login = loginScreen();
    ASSERT_NE(login, nullptr);
    auto* landing = dynamic_cast<LandingLayer*>(login->getSubLayer());
    ASSERT_NE(landing, nullptr);
    ve::ui::TouchGroup* form = landing->getForm();
    struct Case {
        std::string name, pw;
        const char* tip;
    };
    const std::vector<Case> cases = {
        {"", "secret1", AccountCheck::EMPTY_ENTRY},
        {"\xe5\x90\x8d\xe5\xad\x97\xe5\x90\x8d\xe5\xad\x97\xe5\x90\x8d", "secret1", AccountCheck::BAD_NAME},
        {"hero01", "\xe5\xaf\x86\xe7\xa0\x81\xe5\xaf\x86\xe7\xa0\x81\xe5\xaf\x86", AccountCheck::BAD_PASSWORD},
    };
    const int waitBefore = LoginModule::instance().getWaitState();   // whatever an earlier login left
    for (const Case& c : cases) {
        field(form, "tex_name")->setText(c.name);
        field(form, "tex_pw")->setText(c.pw);
        tap(form->getWidgetByName("btn_play"));
        frame();
        EXPECT_EQ(takeSysTips(), std::vector<std::string>{text(c.tip)}) << c.name << " / " << c.pw;
        EXPECT_EQ(LoginModule::instance().getLoginStep(), 0) << c.name;
        EXPECT_EQ(LoginModule::instance().getWaitState(), waitBefore) << c.name;
        EXPECT_EQ(LoginServer::instance().connector().getState(), TcpConnector::STATE_CLOSED) << c.name;
    }
    EXPECT_EQ(login->getSubLayer(), landing);
}

TEST_F(LoginFormsTest, AccountFormShowsWhyAndRegistersWithItsOwnCopies)
{
    auto script = std::make_shared<standin::LoginRoadScript>();
    standin::StandinServer server(script);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(LoginServerAddress::instance().set("127.0.0.1:" + std::to_string(server.port(standin::Port::Login))));
    LoginLayer* login = loginScreen();
    ASSERT_NE(login, nullptr);
    login->showRegister();
    auto* form = dynamic_cast<RegisterLayer*>(login->getSubLayer());
    ASSERT_NE(form, nullptr);
    ve::ui::TouchGroup* group = form->getForm();
    auto* message = dynamic_cast<ve::ui::Label*>(group->getWidgetByName("lab_returninfo"));
    ASSERT_NE(message, nullptr);

    struct Case {
        std::string name, pw, again;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"abc12", "secret1", "secret1", AccountCheck::BAD_NAME},
        {"abc_123", "secret1", "secret1", AccountCheck::BAD_NAME},
        {"\xe5\x90\x8d\xe5\xad\x97" "abcdef", "secret1", "secret1", AccountCheck::BAD_NAME},
        {"abc123", "123", "456", AccountCheck::PASSWORDS_DIFFER},
        {"abc123", "12345", "12345", AccountCheck::BAD_PASSWORD},
        {"abc123", "\xe5\xaf\x86\xe7\xa0\x81\xe5\xaf\x86\xe7\xa0\x81\xe5\xaf\x86",
         "\xe5\xaf\x86\xe7\xa0\x81\xe5\xaf\x86\xe7\xa0\x81\xe5\xaf\x86", AccountCheck::BAD_PASSWORD},
    };
    const int waitBefore = LoginModule::instance().getWaitState();
    for (const Case& c : cases) {
        ASSERT_EQ(login->getSubLayer(), form) << "the form went before " << c.name;
        field(group, "tex_name")->setText(c.name);
        field(group, "tex_pw")->setText(c.pw);
        field(group, "tex_pwConform")->setText(c.again);
        tap(group->getWidgetByName("btn_confirm"));
        frame();
        EXPECT_EQ(std::string(message->getStringValue()), text(c.message)) << c.name << " " << c.pw;
        EXPECT_EQ(LoginModule::instance().getWaitState(), waitBefore) << c.name;
    }
    EXPECT_TRUE(server.requests(standin::Port::Login).empty());

    field(group, "tex_name")->setText("abc123");
    field(group, "tex_pw")->setText("secret1");
    field(group, "tex_pwConform")->setText("secret1");
    tap(group->getWidgetByName("btn_confirm"));
    for (int i = 0; i < 600 && !login->isPanelShown(); ++i)
        frame();
    // The form is gone; what it handed on was copied before.
    ASSERT_TRUE(login->isPanelShown());
    EXPECT_EQ(login->getAccountName(), "abc123");
    EXPECT_EQ(LoginModule::instance().getLoginName(), "abc123");
    server.stop();
}

// The login screen on the login panel, its server the stand-ins' game server.
class LoginPanelTest : public LoginFormsTest {
protected:
    // The connections the login opened go with the test, before their stand-ins do.
    void TearDown() override
    {
        GameServer::instance().close();
        LoginServer::instance().close();
        server.stop();
        net::setLogSink(nullptr);
        LoginFormsTest::TearDown();
    }

    // The login module's tips are taken by their keys.
    LoginLayer* panel()
    {
        if (!server.start() ||
            !LoginServerAddress::instance().set("127.0.0.1:" + std::to_string(server.port(standin::Port::Login))))
            return nullptr;
        LoginLayer* login = loginScreen();
        if (!login)
            return nullptr;
        net::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        LoginModule::instance().setTipHandler([this](const char* key, bool) { tips.emplace_back(key); });
        DownloadMgr::instance().waitForWorker();
        XmlServerListMap::instance().clear();
        XmlServerListMap::instance().parse(standin::HttpStandin::serverList(server.port(standin::Port::Login),
                                                                            server.port(standin::Port::Game)));
        login->setCurrentServer("S1");
        login->showLoginPanel();
        return login;
    }

    void press(LoginLayer* login, const char* button)
    {
        tap(dynamic_cast<ve::ui::TouchGroup*>(login->getSubLayer())->getWidgetByName(button));
        frame();
    }

    // Frames until the stand-in has a request of the id on the port, beyond `seen` of them.
    bool requested(standin::Port port, uint16_t id, size_t seen = 0)
    {
        for (int i = 0; i < 600; ++i) {
            size_t n = 0;
            for (const standin::Request& r : server.requests(port))
                n += r.id == id;
            if (n > seen)
                return true;
            frame();
        }
        return false;
    }

    std::shared_ptr<standin::LoginRoadScript> script = std::make_shared<standin::LoginRoadScript>();
    standin::StandinServer server{script};
    std::vector<std::string> tips;
};

// After the login wait the panel's server area is back on either leg. A silent login server is
// named and nothing is left waiting; a silent game server is still awaited (its login id request
// pending, the loading shown, the connection open), as the wait overlay awaits any answer.
TEST_F(LoginPanelTest, AfterTheLoginWaitASilentLoginServerIsNamedAndAGameServerAwaited)
{
    LoginLayer* login = panel();
    ASSERT_NE(login, nullptr);
    struct Case {
        standin::Port silent;
        uint16_t request;   // the last one sent
        std::vector<std::string> tips;
        const char* log;
        bool awaited;       // the login-id request is still awaited
    };
    const Case cases[] = {
        {standin::Port::Login, 2, {"deng_lu_fu_wu_qi_wei_xiang_ying"}, "login server: no answer within 10 s", false},
        {standin::Port::Game, 5, {}, "game server: the login's 10 s wait ran out before its answer", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        script->setSilent(c.silent, true);
        press(login, "btn_enter");
        ASSERT_TRUE(requested(c.silent, c.request));
        tips.clear();
        runFor(LoginModule::LOGIN_WAIT + 0.5f);
        EXPECT_EQ(tips, c.tips);
        EXPECT_TRUE(logged(c.log));
        EXPECT_EQ(LoginModule::instance().getWaitState(), LoginModule::WAIT_IDLE);
        const std::vector<standin::Request> game = server.requests(standin::Port::Game);
        EXPECT_EQ(!game.empty() && WaitRequestLayer::isRequestInProcess(game.back().seq), c.awaited);
        EXPECT_EQ(WaitRequestLayer::current()->pending().empty(), !c.awaited);
        EXPECT_EQ(WaitRequestLayer::current()->isLoadingShown(), c.awaited);
        EXPECT_EQ(GameServer::instance().connector().getState() == TcpConnector::STATE_CONNECTED,
                  c.silent == standin::Port::Game);
        ASSERT_TRUE(login->isPanelShown());
        EXPECT_TRUE(dynamic_cast<ve::ui::TouchGroup*>(login->getSubLayer())->getWidgetByName("server_discricts")->isVisible());
        script->setSilent(c.silent, false);
    }
}

// The server no longer knows the remembered guest: the player is back on the login form, the
// guest is kept until he starts as a guest again, and that start makes a new guest account.
// A login wait set longer (VELM_LOGIN_WAIT) holds past the built-in one, and then gives up alike.
TEST_F(LoginPanelTest, ALongerLoginWaitHoldsPastTheBuiltInOne)
{
    LoginLayer* login = panel();
    ASSERT_NE(login, nullptr);
    LoginModule::setLoginWait(30.0f);
    struct Restore {
        ~Restore() { LoginModule::setLoginWait(LoginModule::LOGIN_WAIT); }
    } restore;
    script->setSilent(standin::Port::Login, true);
    press(login, "btn_enter");
    ASSERT_TRUE(requested(standin::Port::Login, 2));
    tips.clear();
    runFor(LoginModule::LOGIN_WAIT + 0.5f);
    EXPECT_EQ(LoginModule::instance().getWaitState(), LoginModule::WAIT_LOGIN_SERVER);
    EXPECT_TRUE(tips.empty());
    runFor(30.0f - LoginModule::LOGIN_WAIT);
    EXPECT_EQ(tips, std::vector<std::string>{"deng_lu_fu_wu_qi_wei_xiang_ying"});
    EXPECT_TRUE(logged("login server: no answer within 30 s"));
    EXPECT_EQ(LoginModule::instance().getWaitState(), LoginModule::WAIT_IDLE);
    script->setSilent(standin::Port::Login, false);
}

TEST_F(LoginPanelTest, ARefusedRememberedGuestStartsAnewFromTheLoginForm)
{
    LoginLayer* login = panel();
    ASSERT_NE(login, nullptr);
    LoginModule::instance().setAnonymousId("anon-gone");
    press(login, "btn_enter");
    ASSERT_TRUE(requested(standin::Port::Login, 1));
    for (int i = 0; i < 600 && login->isPanelShown(); ++i)
        frame();
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), "yong_hu_ming_huo_mi_ma_cuo_wu");
    auto* landing = dynamic_cast<LandingLayer*>(login->getSubLayer());
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(LoginModule::instance().getAnonymousId(), "anon-gone");

    tap(landing->getForm()->getWidgetByName("btn_anony"));
    frame();
    ASSERT_TRUE(login->isPanelShown());
    press(login, "btn_enter");
    ASSERT_TRUE(requested(standin::Port::Login, 2));   // a new guest account
    ASSERT_TRUE(requested(standin::Port::Game, 22));   // logged in: the player's data is asked for
    const std::string fresh = LoginModule::instance().getAnonymousId();
    EXPECT_FALSE(fresh.empty());
    EXPECT_NE(fresh, "anon-gone");
    EXPECT_EQ(SaveData::instance().store().getValue(LoginModule::KEY_ANONYMOUS_ID), fresh);
}

} // namespace
