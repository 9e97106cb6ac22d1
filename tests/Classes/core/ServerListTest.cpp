// Server-list rows: status values, host:port forms, number fields, duplicates, empty and
// broken documents.
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/XmlServerListMap.h"

#include <gtest/gtest.h>

namespace {
struct ServerListTest : ::testing::Test {
    // The map is one shared instance, so it is emptied before and after each test; otherwise
    // servers parsed in one test would show up in the next.
    void SetUp() override { XmlServerListMap::instance().clear(); }
    void TearDown() override { XmlServerListMap::instance().clear(); }
    XmlServerListMap& list = XmlServerListMap::instance();
};

// Wraps the attributes in a self-closing element; for example, the attributes name="A" give <s
// name="A"/> followed by a newline.
std::string row(const std::string& attrs) { return "<s " + attrs + "/>\n"; }
} // namespace

TEST_F(ServerListTest, EntriesFollowTheDocument)
{
    // The first row holds nothing but a loginserver and sets the login host and port; the three
    // rows after it are all expected as entries.
    const std::string doc = "<?xml version=\"1.0\"?>\n" + row("loginserver=\"10.0.0.1:2001\"") +
                            row("name=\"A\" distid=\"3\" gameserver=\"10.0.0.2:9001\" version=\"5\" status=\"11\"") +
                            row("loginserver=\"10.9.9.9:1\" name=\"B\" distid=\" 4\" gameserver=\"10.0.0.3:9002:zz\" "
                                "version=\"7beta\" status=\"02\"") +
                            row("name=\"C\" distid=\"x1\" gameserver=\"10.0.0.4\" status=\"1\"");
    ASSERT_TRUE(list.parse(doc));
    EXPECT_EQ(list.getLoginHost(), "10.0.0.1");
    EXPECT_EQ(list.getLoginPort(), 2001);

    struct Expect {
        const char* name;
        bool open;
        int state;
        int distId;
        const char* host;
        unsigned short port;
        unsigned version;
    };
    const Expect rows[] = {
        {"A", true, 1, 3, "10.0.0.2", 9001, 5},
        {"B", false, 2, 4, "10.0.0.3", 9002, 7},   // a second loginserver is an ordinary entry
        {"C", true, 0, 0, "10.0.0.4", 0, 0},       // no port, short status, letters as numbers
    };
    const auto all = list.getServerList();
    ASSERT_EQ(all.size(), std::size(rows));
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& got = all[i];
        const Expect& want = rows[i];
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.open, want.open) << want.name;
        EXPECT_EQ(got.state, want.state) << want.name;
        EXPECT_EQ(got.distId, want.distId) << want.name;
        EXPECT_EQ(got.host, want.host) << want.name;
        EXPECT_EQ(got.port, want.port) << want.name;
        EXPECT_EQ(got.version, want.version) << want.name;
        // Looking a server up by name must agree with the list entry at the same position.
        EXPECT_EQ(list.getServerInfo(want.name).host, want.host);
    }
    // The last server is the last row in document order.
    EXPECT_EQ(list.getLastServer().name, "C");
}

TEST_F(ServerListTest, DuplicateNamesListTwiceAndLookUpTheLater)
{
    ASSERT_TRUE(list.parse(row("name=\"S\" gameserver=\"1.1.1.1:1\" status=\"11\"") +
                           row("name=\"S\" gameserver=\"2.2.2.2:2\" status=\"10\"")));
    // Both rows with the same name stay in the list, but a lookup by that name returns the later
    // one, whose status "10" gives state 0.
    EXPECT_EQ(list.getServerList().size(), 2u);
    EXPECT_EQ(list.getServerInfo("S").host, "2.2.2.2");
    EXPECT_EQ(list.getServerInfo("S").state, 0);
}

TEST_F(ServerListTest, EmptyBrokenOrUnknownGiveTheDefaultEntry)
{
    std::vector<std::string> logged;
    // Log lines go into logged while this sink is set. The sink is reset to nullptr below because
    // the lambda holds logged by reference and would point at a destroyed vector in later tests.
    GameLogLayer::setSink([&](const std::string& line) { logged.push_back(line); });
    EXPECT_FALSE(list.parse(""));
    // Not XML (a cut element, an error page): refused and named, never a list of zero servers.
    for (const char* text : {"<s name=\"A\" gameserver=\"1.1.1.1:1\"", "502 Bad Gateway"}) {
        logged.clear();
        EXPECT_FALSE(list.parse(text)) << text;
        ASSERT_EQ(logged.size(), 1u) << text;
        // rfind at position 0 is a starts-with check, so each refusal must begin with this prefix.
        EXPECT_EQ(logged[0].rfind("the server list is not XML: ", 0), 0u) << logged[0];
    }
    GameLogLayer::setSink(nullptr);
    EXPECT_TRUE(list.getServerList().empty());
    // With nothing parsed, both the last server and a lookup of an unknown name give the same
    // default entry.
    for (const auto& info : {list.getLastServer(), list.getServerInfo("nope")}) {
        EXPECT_EQ(info.name, "error");
        EXPECT_FALSE(info.open);
        EXPECT_EQ(info.host, "0.0.0.0");
        EXPECT_EQ(info.port, 65535);
        EXPECT_EQ(info.distId, 0);
    }
}
