// The login and account forms: entries the login module cannot take get their message and
// never reach it; a registration's name and password outlive the form the login panel replaces.
#include "tests/Classes/common/ScreenTestSupport.h"

#include "Classes/common/SysTipLayer.h"
#include "Classes/common/TipLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/LoginServerAddress.h"
#include "Classes/login/AccountCheck.h"
#include "Classes/login/LandingLayer.h"
#include "Classes/login/LoginLayer.h"
#include "Classes/login/RegisterLayer.h"
#include "Classes/modules/LoginModule.h"
#include "Classes/net/LoginServer.h"
#include "cscommon/table/UITextTableUtil.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TouchGroup.h"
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
    for (const Case& c : cases) {
        field(form, "tex_name")->setText(c.name);
        field(form, "tex_pw")->setText(c.pw);
        tap(form->getWidgetByName("btn_play"));
        frame();
        EXPECT_EQ(takeSysTips(), std::vector<std::string>{text(c.tip)}) << c.name << " / " << c.pw;
        EXPECT_EQ(LoginModule::instance().getLoginStep(), 0) << c.name;
        EXPECT_EQ(LoginModule::instance().getWaitState(), LoginModule::WAIT_IDLE) << c.name;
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
    for (const Case& c : cases) {
        ASSERT_EQ(login->getSubLayer(), form) << "the form went before " << c.name;
        field(group, "tex_name")->setText(c.name);
        field(group, "tex_pw")->setText(c.pw);
        field(group, "tex_pwConform")->setText(c.again);
        tap(group->getWidgetByName("btn_confirm"));
        frame();
        EXPECT_EQ(std::string(message->getStringValue()), text(c.message)) << c.name << " " << c.pw;
        EXPECT_EQ(LoginModule::instance().getWaitState(), LoginModule::WAIT_IDLE) << c.name;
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

} // namespace
