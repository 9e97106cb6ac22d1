// Typed reads out of parsed JSON: absent keys, nulls, a null container and values of another
// type all give the caller's default.
#include "engine/studio/DictionaryHelper.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <iterator>
#include <string>
#include <vector>

namespace ve::extension {
namespace {

// EXPECT rather than ASSERT lets the test go on with the document as parsed; the failure message
// shows the JSON text.
rapidjson::Document parse(const char* json)
{
    rapidjson::Document d;
    d.Parse(json);
    EXPECT_FALSE(d.HasParseError()) << json;
    return d;
}

TEST(DictionaryHelperTest, KeyedReadsFallBackToTheDefault)
{
    DictionaryHelper* h = DictionaryHelper::instance();
    const rapidjson::Document d = parse(
        R"({"zorder":5,"nul":null,"scalex":2,"half":0.5,"visible":true,"name":"","list":["a",null,3],)"
        R"("children":[{},{},{}],"empty":[],"big":5000000000,"tag":5.0,"text":"10","x":null})");
    // A default-constructed rapidjson::Value has the null type and serves as a null container.
    const rapidjson::Value null;
    struct IntCase {
        const rapidjson::Value* root;
        const char* key;
        int want;
    };
    // "big" (5000000000) exceeds 2147483647, "tag" is a double, "text" is a string and "list" is
    // an array rather than an object, so each of these gives -1.
    const IntCase ints[] = {
        {&d, "zorder", 5}, {&d, "absent", -1}, {&d, "nul", -1}, {&null, "zorder", -1},
        {&d, "big", -1},  // does not fit 32 bits
        {&d, "tag", -1},  // a floating number is not an integer
        {&d, "text", -1}, {&d["list"], "zorder", -1},
    };
    for (const IntCase& c : ints) EXPECT_EQ(h->getIntValue(*c.root, c.key, -1), c.want) << c.key;

    EXPECT_FLOAT_EQ(h->getFloatValue(d, "scalex", 1), 2);
    EXPECT_FLOAT_EQ(h->getFloatValue(d, "half", 1), 0.5f);
    EXPECT_FLOAT_EQ(h->getFloatValue(d, "absent", 1), 1);
    // "name" holds a string, so the float read gives the default 1.
    EXPECT_FLOAT_EQ(h->getFloatValue(d, "name", 1), 1);
    EXPECT_TRUE(h->getBooleanValue(d, "visible", false));
    EXPECT_FALSE(h->getBooleanValue(d, "absent", false));
    // "zorder" holds the integer 5, not a boolean, so the default true comes back unchanged.
    EXPECT_TRUE(h->getBooleanValue(d, "zorder", true));

    const char* fallback = "fallback";
    // A null default is passed through as is for an absent key.
    EXPECT_EQ(h->getStringValue(d, "absent", nullptr), nullptr);
    ASSERT_NE(h->getStringValue(d, "name", fallback), nullptr);
    // The empty string is a real value and is returned instead of the fallback.
    EXPECT_STREQ(h->getStringValue(d, "name", fallback), "");
    EXPECT_EQ(h->getStringValue(d, "zorder", fallback), fallback);

    EXPECT_EQ(h->getArrayCount(d, "children", 0), 3);
    // An empty array counts as 0, not as the default 7.
    EXPECT_EQ(h->getArrayCount(d, "empty", 7), 0);
    EXPECT_EQ(h->getArrayCount(d, "absent", 0), 0);
    EXPECT_EQ(h->getArrayCount(d, "zorder", 0), 0);

    EXPECT_TRUE(h->hasKey(d, "x"));
    // "x" is present but null: hasKey reports it, yet the typed read gives the default 9.
    EXPECT_EQ(h->getIntValue(d, "x", 9), 9);
    EXPECT_FALSE(h->hasKey(null, "x"));
    EXPECT_TRUE(h->isNotNull(d));
    EXPECT_FALSE(h->isNotNull(d["nul"]));
}

TEST(DictionaryHelperTest, IndexedReadsStayInsideTheArray)
{
    DictionaryHelper* h = DictionaryHelper::instance();
    const rapidjson::Document d = parse(R"({"list":["a",null,3],"obj":{"k":1}})");
    const char* fallback = "fallback";
    // Element 1 of "list" is null, so the fallback is returned; element 2 is the integer 3, read
    // as a float; index 3 is past the three elements.
    EXPECT_STREQ(h->getStringValueFromArray(d, "list", 0, fallback), "a");
    EXPECT_EQ(h->getStringValueFromArray(d, "list", 1, fallback), fallback);
    EXPECT_FLOAT_EQ(h->getFloatValueFromArray(d, "list", 2, 0), 3);
    EXPECT_FLOAT_EQ(h->getFloatValueFromArray(d, "list", 3, -1), -1);
    EXPECT_FLOAT_EQ(h->getFloatValueFromArray(d, "absent", 0, -1), -1);
    // An out-of-range index yields a null value rather than failing.
    EXPECT_TRUE(h->getArrayElement(d["list"], 5).IsNull());
    EXPECT_TRUE(h->getSubDictionaryFromArray(d, "list", -1).IsNull());
    EXPECT_EQ(h->getSubDictionary(d, "obj")["k"].GetInt(), 1);
    EXPECT_TRUE(h->getSubDictionary(d, "absent").IsNull());

    struct IndexCase {
        const rapidjson::Value* value;
        int index;
        bool valid;
    };
    const rapidjson::Value null;
    // Index 2 is valid in the three-element list; 3 and -1 are not; the null value and the object
    // are not arrays at all.
    const IndexCase cases[] = {{&d["list"], 2, true}, {&d["list"], 3, false}, {&d["list"], -1, false},
                               {&null, 0, false},     {&d["obj"], 0, false}};
    for (const IndexCase& c : cases) EXPECT_EQ(h->isValidArrayIndex(*c.value, c.index), c.valid) << c.index;
}

// Reads through an index give what a scan gives: the first of a repeated name, names that share
// length and ends, the empty name, and an object too large to index.
TEST(DictionaryHelperTest, IndexedObjectReadsAsAScanDoes)
{
    DictionaryHelper* h = DictionaryHelper::instance();
    // The object holds k0 to k99 and then a second "k7" of -1, 101 members in all; "k100" stays
    // absent.
    std::string large = "{";
    for (int i = 0; i < 100; ++i) large += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    large += "\"k7\":-1}";
    const rapidjson::Document docs[] = {
        parse(R"({"colorR":1,"colorG":2,"colorB":3,"tag":4,"tag":5,"":6,"nul":null,"sub":{"tag":7}})"),
        parse(large.c_str()),
    };
    // colorR, colorG, colorB and the absent colorX share length and ends; "tag" and "k7" repeat;
    // "" is a real member name.
    const char* keys[] = {"colorR", "colorG", "colorB", "colorX", "tag", "", "nul", "absent", "k7", "k99", "k100"};
    for (const rapidjson::Document& d : docs) {
        struct Read {
            bool has;
            int value;
        };
        std::vector<Read> scanned;
        // The plain reads are recorded before any index exists and then compared with the reads
        // made while the index is in scope.
        for (const char* key : keys) scanned.push_back({h->hasKey(d, key), h->getIntValue(d, key, -9)});
        // The index on d lives until the end of this loop body.
        const DictionaryHelper::IndexedObject indexed(d);
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            EXPECT_EQ(h->hasKey(d, keys[i]), scanned[i].has) << keys[i];
            EXPECT_EQ(h->getIntValue(d, keys[i], -9), scanned[i].value) << keys[i];
        }
        // Other objects read while one is indexed are scanned as before.
        EXPECT_EQ(h->getIntValue(h->getSubDictionary(d, "sub"), "tag", -9), d.HasMember("sub") ? 7 : -9);
    }
    // After the index is gone, reads still give the first of each repeated name: 4 and 7.
    EXPECT_EQ(h->getIntValue(docs[0], "tag", -9), 4);
    EXPECT_EQ(h->getIntValue(docs[1], "k7", -9), 7);
}

} // namespace
} // namespace ve::extension
