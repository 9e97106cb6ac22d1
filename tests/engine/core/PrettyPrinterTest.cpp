/*
 * Checks the text VePrettyPrinter builds as it visits containers and scalars. Objects come from
 * the create factories and are never released by hand; the fixture pushes a pool before each test
 * and purges every pool after it. render runs one visit with a fresh printer and returns its
 * result, and the last test checks that a reused printer accumulates output until it is cleared.
 */
#include "engine/core/VeArray.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDataVisitor.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeInteger.h"
#include "engine/core/VeSet.h"
#include "engine/core/VeString.h"

#include <gtest/gtest.h>

using namespace ve;

namespace {
class PrettyPrinterTest : public ::testing::Test {
protected:
    void SetUp() override { VePoolManager::sharedPoolManager()->push(); }
    void TearDown() override { VePoolManager::purgePoolManager(); }

    // A new printer for each call keeps output from earlier renders out of the result, because one
    // printer appends across visits.
    static std::string render(VeObject* obj)
    {
        VePrettyPrinter printer;
        obj->acceptVisitor(printer);
        return printer.getResult();
    }
};
} // namespace

TEST_F(PrettyPrinterTest, NestedDictionaryAndArray)
{
    VeDictionary* dict = VeDictionary::create();
    dict->setObject(VeInteger::create(1), "a");
    // The argument list to createWithObjects ends with nullptr.
    dict->setObject(VeArray::createWithObjects(VeString::create("x"), VeString::create("y"), nullptr), "b");
    // A container starts with a line break and its tag, and each nesting level adds one tab; a
    // container value leaves "b: " and opens its own block on the next line.
    EXPECT_EQ(render(dict), "\n<dict>\n"
                            "\ta: 1\n"
                            "\tb: \n"
                            "\t<array>\n"
                            "\t\t00: x\n"
                            "\t\t01: y\n"
                            "\t</array>\n"
                            "</dict>");
}

TEST_F(PrettyPrinterTest, BlocksAndScalars)
{
    struct Case {
        const char* name;
        VeObject* obj;
        std::string text;
    };
    VeSet* set = VeSet::create();
    set->addObject(VeBool::create(true));
    // Empty containers still put a blank line between their tags, only the set block ends with a
    // trailing line break, set elements have no index, and a double prints six decimals, so 1.5
    // becomes "1.500000".
    const Case cases[] = {
        {"empty array", VeArray::create(), "\n<array>\n\n</array>"},
        {"empty dict", VeDictionary::create(), "\n<dict>\n\n</dict>"},
        {"set ends with a line break", set, "\n<set>\n\ttrue\n</set>\n"},
        {"bool", VeBool::create(false), "false"},
        {"integer", VeInteger::create(-12), "-12"},
        {"double", VeDouble::create(1.5), "1.500000"},
        {"string", VeString::create("plain"), "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(render(c.obj), c.text) << c.name;
}

TEST_F(PrettyPrinterTest, IndexesAreZeroPaddedAndResultsAccumulate)
{
    VeArray* arr = VeArray::create();
    // Eleven elements take the index to two digits: index 0 prints as "00" and index 10 as "10".
    for (int i = 0; i < 11; ++i) arr->addObject(VeInteger::create(i));
    std::string text = render(arr);
    EXPECT_NE(text.find("\t00: 0\n"), std::string::npos);
    EXPECT_NE(text.find("\t10: 10\n"), std::string::npos);

    VePrettyPrinter printer;
    // Visiting twice with one printer appends "1" and then "2", giving "12"; clear empties the
    // result.
    VeInteger::create(1)->acceptVisitor(printer);
    VeInteger::create(2)->acceptVisitor(printer);
    EXPECT_EQ(printer.getResult(), "12");
    printer.clear();
    EXPECT_EQ(printer.getResult(), "");
}
