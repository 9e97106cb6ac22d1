/*
 * Drives VeSAXParser over in-memory strings and temporary files, and checks both the success flag
 * of each parse and the exact sequence of start, text and end events that a Recorder delegate
 * sees. Each case gets a fresh parser and recorder, is initialised with UTF-8 and is given the
 * recorder before parse is called. The file test uses the TempDir fixture to create its inputs.
 * Every failing input must report false and, as the empty expected lists require, deliver no
 * events at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/support/VeSAXParser.h"
#include "tests/engine/support/TempDir.h"

namespace ve {
namespace {

// Records every event as one line of text.
class Recorder : public VeSAXDelegator {
public:
    // Attributes arrive as a null-terminated array of alternating names and values, so x="1" y="2"
    // becomes "start map x 1 y 2".
    void startElement(void* ctx, const char* name, const char** atts) override {
        std::string line = std::string("start ") + name;
        for (; *atts != nullptr; ++atts) line += std::string(" ") + *atts;
        events.push_back(line);
        contexts.push_back(ctx);
    }
    void endElement(void* ctx, const char* name) override {
        events.push_back(std::string("end ") + name);
        contexts.push_back(ctx);
    }
    // The text is not null-terminated, so only len bytes are taken; the brackets make leading and
    // trailing white space visible in the expectations.
    void textHandler(void* ctx, const char* s, int len) override {
        events.push_back("text [" + std::string(s, static_cast<std::size_t>(len)) + "]");
        contexts.push_back(ctx);
    }

    std::vector<std::string> events;
    // Context pointer of every callback, later required to be the parser itself.
    std::vector<void*> contexts;
};

struct Case {
    const char* name;
    std::string xml;
    bool ok;
    std::vector<std::string> events;
};

TEST(SAXParser, EventsInDocumentOrder) {
    auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i) xml += "<a>";
        for (int i = 0; i < depth; ++i) xml += "</a>";
        return xml;
    };
    // Fifty levels give 50 starts and 50 ends, the 100 events checked at the end, while the
    // 1000-level case in the table must fail.
    const std::string deep = nested(50);

    const Case cases[] = {
        {"attributes in order, then text and end",
         "<?xml version=\"1.0\"?><!-- c --><map x=\"1\" y=\"2\"><data enc=\"b64\"> ab&amp;c </data><empty/></map>",
         true,
         {"start map x 1 y 2", "start data enc b64", "text [ ab&c ]", "end data", "start empty", "end empty",
          "end map"}},
        {"CDATA is text", "<t><![CDATA[<raw>]]></t>", true, {"start t", "text [<raw>]", "end t"}},
        {"white space inside text kept", "<t>  a \n b  <u/></t>", true, {"start t", "text [  a \n b  ]", "start u", "end u", "end t"}},
        {"unclosed element", "<map><layer></map>", false, {}},
        {"mismatched close", "<a></b>", false, {}},
        {"not XML", "hello", false, {}},
        {"empty", "", false, {}},
        {"too deep", nested(1000), false, {}},
        {"deep attack", std::string(100000, '<'), false, {}},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        VeSAXParser parser;
        ASSERT_TRUE(parser.init("UTF-8"));
        parser.setDelegator(&recorder);
        EXPECT_EQ(parser.parse(c.xml.data(), static_cast<unsigned>(c.xml.size())), c.ok) << c.name;
        EXPECT_EQ(recorder.events, c.events) << c.name;
        // Every callback, whatever its kind, must have received the parser as its context.
        for (void* ctx : recorder.contexts) EXPECT_EQ(ctx, &parser) << c.name;
    }

    // No init call here: the parse is still expected to succeed.
    Recorder recorder;
    VeSAXParser parser;
    parser.setDelegator(&recorder);
    EXPECT_TRUE(parser.parse(deep.data(), static_cast<unsigned>(deep.size())));
    EXPECT_EQ(recorder.events.size(), 100u);
}

class SAXFiles : public ve::testing::TempDir {};

TEST_F(SAXFiles, ParseFile) {
    const std::string xml = "<map w=\"3\"><layer/></map>";
    const std::string good = write("good.tmx", std::vector<unsigned char>(xml.begin(), xml.end()));
    // A zero-byte file, which must be rejected just as an empty string is.
    const std::string empty = write("empty.tmx", {});

    Recorder recorder;
    VeSAXParser parser;
    parser.setDelegator(&recorder);
    EXPECT_TRUE(parser.parse(good.c_str()));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start map w 3", "start layer", "end layer", "end map"}));

    // Cleared so the last check shows that the two failing files added no events.
    recorder.events.clear();
    EXPECT_FALSE(parser.parse(empty.c_str()));
    EXPECT_FALSE(parser.parse(path("missing.tmx").c_str()));
    EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
}  // namespace ve
