// What the server sends into the modules' capped stores is bounded: names and texts are kept
// whole, each store keeps a bounded number of records, and the corps records, which grow by
// one message per member, keep the newest within a byte budget; a flood of dropped records is
// said in one line per kind, with its count, once it has passed (one message a frame, as the
// game connection dispatches them).
#include "Classes/modules/CorpsModule.h"
#include "Classes/modules/MailModule.h"
#include "Classes/modules/ModuleSupport.h"
#include "Classes/modules/TalkModule.h"
#include "Classes/net/NetLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string repeat(const std::string& piece, std::size_t bytes)
{
    std::string out;
    while (out.size() + piece.size() <= bytes)
        out += piece;
    return out;
}

struct ServerFlood : ::testing::Test {
    void SetUp() override
    {
        qx::reportAllFaults();   // what earlier tests left unsaid is not this test's
        net::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { net::setLogSink(nullptr); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            qx::reportFaults(kFrame);
    }
    std::vector<std::string> lines;
};

SCMailWraper mail(int64_t id, const std::string& subject, const std::string& sender, const std::string& content)
{
    SCMail pb;
    pb.set_id(id);
    pb.set_subject(subject);
    pb.set_sender(sender);
    pb.set_content(content);
    SCMailWraper w;
    w.init(pb);
    return w;
}

SCTalkWraper talk(int64_t from, const std::string& name, const std::string& msg)
{
    SCTalk pb;
    pb.set_fromplayer(from);
    pb.set_toplayer(1);
    pb.set_nickname(name);
    pb.set_msg(msg);
    SCTalkWraper w;
    w.init(pb);
    return w;
}

} // namespace

// 256 corps of 150 members with names of kilobytes would keep hundreds of megabytes: the names
// are kept whole and the oldest corps go once the records pass their byte budget.
TEST_F(ServerFlood, CorpsRecordsKeepWholeNamesWithinTheirByteBudget)
{
    CorpsModule& corps = CorpsModule::instance();
    const std::string corpsName = repeat("军", 2048);   // three bytes a character
    const std::string memberName = repeat("é", 2048);   // two bytes a character
    const int64_t base = 91000000;
    const int count = static_cast<int>(qx::MAX_QUEUED_RESULTS) + 4;
    for (int c = 0; c < count; ++c) {
        SCCorpsDataDetail detail;
        detail.mutable_head()->set_corpsid(base + c);
        detail.mutable_head()->set_name(corpsName);
        SCCorpsDataDetailWraper detailWraper;
        detailWraper.init(detail);
        corps.msgCorpDataDetail(detailWraper);
        for (int m = 0; m < CORPS_MEMBER_MAX + CORPS_REQUEST_MAX; ++m) {
            SCCorpsMember member;
            member.set_corpsid(base + c);
            member.set_memberindex(m);
            member.mutable_member()->set_playerid(m + 1);
            member.mutable_member()->set_nickname(memberName);
            SCCorpsMemberWraper memberWraper;
            memberWraper.init(member);
            corps.msgCorpMember(memberWraper);
        }
    }
    // The newest corps are kept, a run of them up to the oldest one gone.
    std::size_t keptBytes = 0;
    int kept = 0;
    for (int c = count - 1; c >= 0; --c) {
        const PBCorpsDataWraper data = corps.getCorpsData(base + c);
        if (data.getBaseData().getCorpsId() == -1)
            break;
        ++kept;
        EXPECT_EQ(data.getBaseData().getName(), corpsName);
        keptBytes += data.getBaseData().getName().size();
        for (int m = 0; m < data.sizeMember(); ++m)
            keptBytes += data.getMember(m).getNickName().size();
        for (int m = 0; m < data.sizeRequestJoinMember(); ++m)
            keptBytes += data.getRequestJoinMember(m).getNickName().size();
    }
    for (int c = count - kept - 1; c >= 0; --c)
        EXPECT_EQ(corps.getCorpsData(base + c).getBaseData().getCorpsId(), -1) << c;
    const PBCorpsDataWraper newest = corps.getCorpsData(base + count - 1);
    EXPECT_EQ(newest.getMember(7).getNickName(), memberName);
    EXPECT_EQ(newest.getRequestJoinMember(49).getNickName(), memberName);
    EXPECT_LE(keptBytes, qx::MAX_STORE_BYTES);
    // Within the budget less than one corps' worth is left unused.
    const std::size_t perCorps = corpsName.size() + (CORPS_MEMBER_MAX + CORPS_REQUEST_MAX) * memberName.size();
    EXPECT_GT(keptBytes + perCorps, qx::MAX_STORE_BYTES);
    EXPECT_GT(kept, 1);
}

// Mails and chat messages arriving one a frame, interleaved, far past their stores' caps: no
// line while the flood goes on, then one per kind and fault with its count; the kept texts are
// whole, and two senders whose long names begin alike stay two names.
TEST_F(ServerFlood, AFloodIsSaidOncePerKindWithItsCount)
{
    MailModule& mails = MailModule::instance();
    TalkModule& talks = TalkModule::instance();
    const int64_t base = 92000000;
    const int cap = static_cast<int>(qx::MAX_QUEUED_RESULTS);
    // A full store of this test's own mails and an empty chat queue to start from.
    for (int i = 0; i < cap; ++i)
        mails.msgMail(mail(base + i, "s", "n", "c"));
    SCTalkWraper taken;
    while (talks.popTalk(taken)) {}
    qx::reportAllFaults();
    lines.clear();

    const int sent = 300;
    const std::string longText = repeat("字", 6000);
    const std::string longName = repeat("名", 300);
    for (int i = 0; i < sent; ++i) {
        mails.msgMail(mail(base + cap + i, longText, longText, longText));
        frames(1);
        talks.msgTalk(talk(i, longName + std::to_string(i), repeat("话", 1200)));
        frames(1);
    }
    EXPECT_TRUE(lines.empty()) << lines.front();
    frames(70);   // a second and more of frames without a fault
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "mail contents: 300 dropped, the oldest first (the newest 256 kept)",
                         "talk messages: 44 dropped unread, the oldest first (256 kept)",
                     }));

    const SCMailWraper kept = mails.getMailContent(base + cap + sent - 1);
    EXPECT_EQ(kept.getSubject(), longText);
    EXPECT_EQ(kept.getSender(), longText);
    EXPECT_EQ(kept.getContent(), longText);
    EXPECT_EQ(mails.getMailContent(base + cap).getId(), -1);
    for (int from : {sent - cap, sent - cap + 1}) {
        ASSERT_TRUE(talks.popTalk(taken));
        EXPECT_EQ(taken.getFromPlayer(), from);
        EXPECT_EQ(taken.getNickName(), longName + std::to_string(from));
        EXPECT_EQ(taken.getMsg(), repeat("话", 1200));
    }
    while (talks.popTalk(taken)) {}

    // A later flood is a flood of its own; the shutdown says what a flood had not yet said.
    lines.clear();
    mails.msgMail(mail(base + 5 * cap, "s", "n", "c"));
    frames(1);
    EXPECT_TRUE(lines.empty());
    qx::reportAllFaults();
    EXPECT_EQ(lines, std::vector<std::string>{"mail contents: 1 dropped, the oldest first (the newest 256 kept)"});
}
