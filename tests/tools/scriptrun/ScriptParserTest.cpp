// The scripted runs' parser and schema lookups: every mistake in a script is named with its
// line before anything runs, and request field checks read the values they claim to.
#include "tools/scriptrun/Messages.h"
#include "tools/scriptrun/Script.h"

#include "cscommon/msg/netmsg.pb.h"

#include <gtest/gtest.h>

#include <google/protobuf/message.h>

namespace scriptrun {
namespace {

// Parses `text` under the name "t.run" and keeps only the complaints, dropping the steps; each
// error starts with that name and the line number.
std::vector<std::string> errorsOf(const std::string& text)
{
    std::vector<std::string> errors;
    parseScript("t.run", text, errors);
    return errors;
}

// Comment and blank lines give no step, though they still count toward line numbers. A "#" starts
// a comment only outside quotes. Escaped quotes inside a quoted word come out plain.
TEST(ScriptParser, ReadsWordsQuotesCommentsAndTheRestOfALine)
{
    std::vector<std::string> errors;
    const std::vector<Step> steps = parseScript("t.run",
                                                "# a comment line\n"
                                                "\n"
                                                "tap Button_ok   # trailing comment\n"
                                                "wait text \"two words \\\"quoted\\\" # not a comment\" within 2.5\n"
                                                "push Talk Msg: \"hi # there\" NickName: \"Bob\"\n",
                                                errors);
    // The streamed message is evaluated only when the assertion fails, so errors.front() is read
    // only when at least one error exists.
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].command, "tap");
    ASSERT_EQ(steps[0].args.size(), 1u);
    EXPECT_EQ(steps[0].args[0].text, "Button_ok");
    // args[0] is the word "text", and "within" and "2.5" follow as args 2 and 3. The quoted word
    // loses its outer quotes and backslashes but keeps the "#".
    EXPECT_EQ(steps[1].args[1].text, "two words \"quoted\" # not a comment");
    EXPECT_TRUE(steps[1].args[1].quoted);
    // restFrom(1) gives back the raw remainder after the first word, "Talk". Quotes stay as
    // written, and the "#" inside them does not cut the line.
    EXPECT_EQ(steps[2].restFrom(1), "Msg: \"hi # there\" NickName: \"Bob\"");
}

TEST(ScriptParser, NamesEveryBadLineBeforeAnythingRuns)
{
    struct Case {
        const char* line;
        const char* complaint;
    };
    // Each case pairs one faulty line with a fragment of the complaint it must draw; the fragment
    // is matched as a substring, so a message may say more, such as a list of suggestions.
    const Case cases[] = {
        {"tapp Button_ok", "unknown command \"tapp\""},
        {"tap \"open quote", "the quote is not closed"},
        {"type \"a\\qb\"", "unknown escape \\q"},
        {"tap", "a target is missing"},
        {"tap Button_ok Button_cancel", "unexpected words after the target"},
        {"tap @12", "is not a design-space point"},
        {"longpress @1,2 soon", "is not a number of seconds"},
        {"drag @1,2", "a target is missing"},
        {"hold RenameNickame", "CSMsg has no message \"RenameNickame\" (did you mean"},
        {"push Talk Msg 3", "not a SCTalk in text format"},
        {"reply RenameNickname RenameDup Result: \"x\"", "not a SCRenameDuplicate in text format"},
        {"wait request RenameNickname Nick=Ann", "no field \"Nick\" in CSRenameNickname"},
        {"wait request PickEgg PickType[0]=1", "is not repeated"},
        {"wait widget Button_ok within 0", "the time-out is a number of seconds above 0"},
        {"expect widget Button_ok within 3", "wrong number of words"},
        {"wait soon", "unknown condition \"soon\""},
        {"wait tip uitext", "a tip is matched by text"},
        {"wait connection chat", "a connection is login or game"},
        {"expect tips 2x", "is not a count of tip dialogs"},
        {"expect nodes MailItem 5x", "is not a count of nodes"},
        {"expect alert", "wrong number of words"},
        {"shot ../escape", "is not a screenshot name"},
        {"shot failed", "is not a screenshot name"},
        {"standin full-sync maybe", "neither on nor off"},
        {"standin player new", "the stand-in's player is returning or bare"},
        {"restart now", "wrong number of words"},
        {"push-sync NoSuchField: 3", "sets no fields of one player-data root"},
        {"delete 0", "is not a whole number from 1"},
        {"wait node TmxMapPlayerLayer at 12", "a node is matched by its class, optionally followed by at X,Y"},
        {"wait node TmxMapPlayerLayer near 1,2", "a node is matched by its class"},
        {"test-map 2 0x10000", "is not a mask of 16 bits"},
        {"test-map 0", "is not a whole number from 1"},
        {"assets-without", "say what goes"},
        {"assets-without ../assets/gameui/x.json", "is not a path inside the resources"},
        {"assets-without /tmp/x.json w", "is not a path inside the resources"},
        {"assets-without uitext", "uitext needs the keys"},
        {"wheel @1,2", "the notches are missing"},
        {"wheel list_view x", "is not a number of wheel notches"},
        {"wheel @1,2 25", "is not a number of wheel notches"},
        {"wheel @1,2 1 -1 3", "unexpected words after the notches"},
        {"standin guide 1,x", "is not a tutorial progress"},
        {"standin guide 1,,2", "is not a tutorial progress"},
        {"standin guide 256", "is not a tutorial progress"},
        {"watch now", "wrong number of words"},
        {"guide-step lingzhou_1.json", "say the screen"},
        {"guide-step lingzhou_1.json a,b", "cannot stand in the tutorial table"},
        {"guide-step lingzhou_1.json createbtn 0", "a number from 1 to 255"},
        {"guide-step lingzhou_1.json createbtn 2x", "a number from 1 to 255"},
        {"taps-behind-frame btn_enter 0.15", "the frame's seconds are missing"},
        {"taps-behind-frame btn_enter 0.15 0.6 times 5", "the frame must outlast the taps made during it"},
        {"taps-behind-frame btn_enter 0.7 1.0 times 1", "is not a number of taps from 2 to 10"},
        {"taps-behind-frame btn_enter 0.7 1.0 soon", "unexpected words"},
        {"expect world Diamonds=3", "no field \"Diamonds\" in PBPlayerDB"},
        {"expect world MoneyDiamond", "is not a field check"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> errors = errorsOf(std::string("idle 1\n") + c.line + "\n");
        // Exactly one error per case: a faulty line is reported once, and the valid line before it
        // adds none.
        ASSERT_EQ(errors.size(), 1u) << c.line;
        // rfind with a start position of 0 can only match at the very beginning, so this checks
        // that the message starts with the prefix.
        EXPECT_EQ(errors[0].rfind("t.run:2: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.complaint), std::string::npos) << c.line << "\n  gave: " << errors[0];
    }
}

TEST(ScriptParser, CollectsAllErrorsAndRefusesAnEmptyScript)
{
    // Three errors from four lines show that parsing goes on after the first bad line and reports
    // each later one.
    EXPECT_EQ(errorsOf("tapp a\nwait soon\nshot ok\nhold Nope\n").size(), 3u);
    // A text of only comments and blank lines has no steps, and that alone is reported as one
    // error.
    const std::vector<std::string> empty = errorsOf("# nothing here\n\n");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_NE(empty[0].find("no commands"), std::string::npos);
    std::vector<std::string> errors;
    // A path that cannot be read gives a single error instead of an empty script.
    loadScript("/nonexistent/velm.run", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot read the script"), std::string::npos);
}

TEST(ScriptMessages, FieldValuesFollowPathsIndexesAndDefaults)
{
    // The report gets an ID and two runes. That makes index 1 hold 9 and index 2 fall past the
    // end; ReportID stays unset.
    SCArenaChallengeResult result;
    result.mutable_report()->set_atkid(42);
    result.mutable_report()->add_atkrune(7);
    result.mutable_report()->add_atkrune(9);
    struct Case {
        const char* path;
        bool found;
        const char* value;
    };
    // Dotted paths step into nested messages, and [i] indexes a repeated field. A missing index or
    // field gives false.
    const Case cases[] = {
        {"Report.AtkID", true, "42"},
        {"Report.AtkRune[1]", true, "9"},
        {"Report.ReportID", true, "-1"},   // unset: the schema's default
        {"Report.AtkRune[2]", false, ""},
        {"Report.Nothing", false, ""},
    };
    for (const Case& c : cases) {
        // value and error are fresh for each case, and value is checked only when the path was
        // found.
        std::string value, error;
        EXPECT_EQ(fieldValue(result, c.path, value, error), c.found) << c.path;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.path;
        }
    }
    MessageKind kind;
    std::string error;
    // The full schema name is accepted. For ToServer, the name without its "CS" prefix also
    // resolves to the full name, as the next lookup shows.
    ASSERT_TRUE(findMessage(Direction::ToServer, "CSRenameNickname", kind, error));
    EXPECT_EQ(kind.id, 16);
    ASSERT_TRUE(findMessage(Direction::ToServer, "RenameNickname", kind, error));
    EXPECT_EQ(kind.name, "CSRenameNickname");
    std::string bytes;
    // parseText turns protobuf text format into encoded bytes for the message id. describeBody
    // reads them back as the name with the fields in braces, so the round trip keeps both values.
    ASSERT_TRUE(parseText(Direction::ToServer, kind.id, "NickName: \"Ann\" Sex: 1", bytes, error)) << error;
    EXPECT_EQ(describeBody(Direction::ToServer, kind.id, bytes), "CSRenameNickname { NickName: \"Ann\" Sex: 1 }");
}

} // namespace
} // namespace scriptrun
