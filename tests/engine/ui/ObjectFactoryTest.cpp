// The class registry: widget names and the editors' old aliases, first registration wins, and
// an object of the wrong kind is never handed out as a widget, component or reader.
#include "engine/core/VeComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/WidgetReaderProtocol.h"
#include "tests/engine/ui/UIFixtures.h"

#include <gtest/gtest.h>

namespace ve::test::ui {
namespace {

using ve::extension::ObjectFactory;
using namespace ve::ui;

// newInstance makes one reader on its first call and returns that same reader after, matching the
// check below that createWidgetReader answers the same pointer twice.
class TestReader : public VeObject, public ve::extension::WidgetReaderProtocol {
public:
    static VeObject* newInstance()
    {
        static TestReader* s_reader = new TestReader();
        return s_reader;
    }
    void setPropertiesFromJsonDictionary(ve::ui::Widget*, const rapidjson::Value&) override {}
};

// An object of no widget, component or reader kind, registered for the wrong-kind checks.
VeObject* plainObject() { return (new VeObject())->autorelease(); }
// Makes a Label, so an object coming from the later "Button" registration would fail the Button
// cast.
VeObject* secondButton() { return Label::create(); }

// Constructing a TInfo registers the name, which the tests rely on; these are built at start-up,
// before any test runs.
const ObjectFactory::TInfo s_reader("TestReader", &TestReader::newInstance);
const ObjectFactory::TInfo s_plain("TestPlainObject", &plainObject);

using ObjectFactoryTest = UITest;

TEST_F(ObjectFactoryTest, WidgetsAreMadeByTheirNamesAndOldAliases)
{
    struct Case {
        const char* asked;
        const char* lookedUp;
        const char* description;
    };
    const Case cases[] = {
        {"Layout", "Layout", "Layout"},   {"Panel", "Layout", "Layout"},         {"ImageView", "ImageView", "ImageView"},
        {"Button", "Button", "Button"},   {"TextButton", "Button", "Button"},    {"Label", "Label", "Label"},
        {"TextArea", "Label", "Label"},   {"LabelAtlas", "LabelAtlas", "LabelAtlas"},
    };
    for (const Case& c : cases) {
        // createWidget takes the name by reference and rewrites an old alias to the name it looked
        // up, so the name is kept in a variable and checked afterwards.
        std::string name = c.asked;
        Widget* w = ObjectFactory::instance()->createWidget(name);
        ASSERT_NE(w, nullptr) << c.asked;
        EXPECT_EQ(name, c.lookedUp);
        EXPECT_EQ(w->getDescription(), c.description);
    }
}

TEST_F(ObjectFactoryTest, WrongKindsAndUnknownNamesGiveNull)
{
    ObjectFactory* f = ObjectFactory::instance();
    // The names are variables because the create calls may rewrite them, as the audio name shows.
    std::string plain = "TestPlainObject";
    EXPECT_NE(f->createObject(plain), nullptr);
    EXPECT_EQ(f->createWidget(plain), nullptr) << "a plain object is not a widget";
    std::string reader = "TestReader";
    EXPECT_EQ(f->createWidget(reader), nullptr) << "a reader is not a widget";
    std::string button = "Button";
    EXPECT_EQ(f->createComponent(button), nullptr) << "a widget is not a component";
    std::string scene = "VeScene";
    EXPECT_EQ(f->createComponent(scene), nullptr);
    // The old audio name is read as the audio component's.
    std::string audio = "VeBackgroundAudio";
    EXPECT_NE(f->createComponent(audio), nullptr);
    EXPECT_EQ(audio, "VeComAudio");
    std::string missing = "Nope";
    EXPECT_EQ(f->createWidget(missing), nullptr);
    EXPECT_EQ(f->createObject(""), nullptr);

    // A registered widget is not a reader, so asking for a reader by a widget's name gives null.
    EXPECT_EQ(f->createWidgetReader("Button"), nullptr);
    ve::extension::WidgetReaderProtocol* r = f->createWidgetReader("TestReader");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(f->createWidgetReader("TestReader"), r);
    // A second registration under "Button", made inside the test, is ignored: the factory still
    // makes a Button.
    const ObjectFactory::TInfo again("Button", &secondButton);
    EXPECT_NE(dynamic_cast<Button*>(f->createObject("Button")), nullptr) << "the first registration wins";
}

} // namespace
} // namespace ve::test::ui
