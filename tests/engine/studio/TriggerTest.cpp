// Scene rules: how a "Triggers" list is filed by id and by event, which conditions and actions
// are kept, that a rule fires once per event, and that reading a scene again replaces its rules.
#include "engine/studio/TriggerBase.h"
#include "engine/studio/TriggerMng.h"
#include "engine/studio/TriggerObj.h"
#include "engine/ui/ObjectFactory.h"
#include "tests/engine/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

using namespace ve;
using namespace ve::extension;

namespace {

// What the test classes did, by the "tag" their JSON gave them.
std::vector<std::string> g_log;

class CountingCondition : public BaseTriggerCondition {
public:
    static VeObject* newInstance() { return new CountingCondition(); }
    bool init() override
    {
        g_log.push_back("init " + tag);
        return true;
    }
    bool check() override
    {
        g_log.push_back("check " + tag);
        return result;
    }
    void readFromJson(const rapidjson::Value& val) override
    {
        tag = val["tag"].GetString();
        result = val["result"].GetBool();
    }
    void clearAll() override { g_log.push_back("clear " + tag); }
    std::string tag;
    bool result = false;
};

class CountingAction : public BaseTriggerAction {
public:
    static VeObject* newInstance() { return new CountingAction(); }
    void run() override { g_log.push_back("run " + tag); }
    void readFromJson(const rapidjson::Value& val) override { tag = val["tag"].GetString(); }
    std::string tag;
};

// Registered, but neither a condition nor an action: like the engine's own classes, its create
// function hands out an autoreleased object.
class PlainObject : public VeObject {
public:
    static VeObject* newInstance() { return (new PlainObject())->autorelease(); }
};

VE_UI_REGISTER_CLASS(CountingCondition, "TestCondition")
VE_UI_REGISTER_CLASS(CountingAction, "TestAction")
VE_UI_REGISTER_CLASS(PlainObject, "TestPlainObject")

class TriggerTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_log.clear();
    }
    void TearDown() override
    {
        parse("{}");  // no rule outlives its test
        EngineTest::TearDown();
    }
    void parse(const char* json)
    {
        rapidjson::Document d;
        d.Parse(json);
        ASSERT_FALSE(d.HasParseError()) << json;
        mng->parse(d);
    }
    // Ids of the rules filed under an event, in filing order.
    std::vector<unsigned> idsUnder(unsigned event)
    {
        std::vector<unsigned> ids;
        if (VeArray* rules = mng->getEventTriggers(event))
            for (unsigned i = 0; i < rules->count(); ++i)
                ids.push_back(static_cast<TriggerObj*>(rules->objectAtIndex(i))->getId());
        return ids;
    }
    // What game code does when an event happens: every rule filed under it whose conditions
    // hold runs its actions.
    void fire(unsigned event)
    {
        if (VeArray* rules = mng->getEventTriggers(event))
            for (unsigned i = 0; i < rules->count(); ++i) {
                auto* rule = static_cast<TriggerObj*>(rules->objectAtIndex(i));
                if (rule->checkConditions()) rule->runActions();
            }
    }

    TriggerMng* mng = TriggerMng::instance();
};

TEST_F(TriggerTest, RulesAreFiledByIdAndEvent)
{
    struct Case {
        const char* json;
        std::map<unsigned, std::vector<unsigned>> byEvent;  // event -> ids filed under it
        std::vector<unsigned> ids;                          // ids in the id dictionary
    };
    const Case cases[] = {
        {R"({})", {}, {}},
        {R"({"Triggers": "not a list"})", {}, {}},
        // one filing per event even when listed twice
        {R"({"Triggers": [{"id": 3, "events": [{"id": 7}, {"id": 7}]}]})", {{7, {3}}}, {3}},
        // negative events dropped; an event without id and a null event mean event 0
        {R"({"Triggers": [{"id": 4, "events": [{"id": -1}, {}, null, {"id": 2}]}]})", {{0, {4}}, {2, {4}}}, {4}},
        // a null rule is rule 0 with nothing in it
        {R"({"Triggers": [null]})", {}, {0}},
        // the same id twice: the id holds the second, both stay under their events
        {R"({"Triggers": [{"id": 5, "events": [{"id": 1}]}, {"id": 5, "events": [{"id": 1}, {"id": 9}]}]})",
         {{1, {5, 5}}, {9, {5}}},
         {5}},
    };
    for (const Case& c : cases) {
        parse(c.json);
        for (unsigned event : {0u, 1u, 2u, 7u, 9u}) {
            auto it = c.byEvent.find(event);
            EXPECT_EQ(idsUnder(event), it == c.byEvent.end() ? std::vector<unsigned>{} : it->second)
                << c.json << " event " << event;
        }
        EXPECT_EQ(mng->triggerCount(), c.ids.size()) << c.json;
        for (unsigned id : c.ids) EXPECT_NE(mng->getTriggerObj(id), nullptr) << c.json;
    }

    // The two rules with id 5 are distinct objects; the id dictionary holds the later one.
    VeArray* rules = mng->getEventTriggers(1);
    ASSERT_EQ(rules->count(), 2u);
    EXPECT_NE(rules->objectAtIndex(0), rules->objectAtIndex(1));
    EXPECT_EQ(mng->getTriggerObj(5), rules->objectAtIndex(1));
}

TEST_F(TriggerTest, ConditionsAndActionsKeepOnlyTheirOwnKind)
{
    parse(R"({"Triggers": [{"id": 1, "events": [{"id": 1}],
        "conditions": [{"classname": "TestCondition", "tag": "c1", "result": false},
                       {"classname": "NotRegistered"}, {"tag": "no class"}, null,
                       {"classname": "TestAction", "tag": "wrong kind"},
                       {"classname": "TestPlainObject"},
                       {"classname": "TestCondition", "tag": "c2", "result": true},
                       {"classname": "TestCondition", "tag": "c3", "result": true}],
        "actions": [{"classname": "TestAction", "tag": "a1"},
                    {"classname": "TestCondition", "tag": "wrong kind", "result": true},
                    {"classname": "TestAction", "tag": "a2"}]},
      {"id": 2, "events": [{"id": 2}], "conditions": [{"classname": "NotRegistered"}],
       "actions": [{"classname": "TestAction", "tag": "b1"}]}]})");
    TriggerObj* first = mng->getTriggerObj(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getConditions()->count(), 3u);
    EXPECT_EQ(first->getActions()->count(), 2u);
    // Each kept part read its JSON before its init.
    EXPECT_EQ(g_log, (std::vector<std::string>{"init c1", "init c2", "init c3"}));

    // Conditions are asked in order until one holds; the third is never asked.
    g_log.clear();
    fire(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"check c1", "check c2", "run a1", "run a2"}));

    // A rule left without conditions holds.
    g_log.clear();
    fire(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"run b1"}));

    // Clearing the event filings empties every filed rule's parts.
    g_log.clear();
    mng->clearEventTriggers();
    EXPECT_EQ(g_log, (std::vector<std::string>{"clear c1", "clear c2", "clear c3"}));
    EXPECT_EQ(first->getConditions()->count(), 0u);
    EXPECT_EQ(first->getActions()->count(), 0u);
    EXPECT_EQ(mng->getEventTriggers(1), nullptr);
    EXPECT_TRUE(first->checkConditions());
}

TEST_F(TriggerTest, ReadingASceneAgainReplacesItsRules)
{
    const char* scene = R"({"Triggers": [{"id": 3, "events": [{"id": 7}, {"id": 7}],
        "conditions": [{"classname": "TestCondition", "tag": "c", "result": true}],
        "actions": [{"classname": "TestAction", "tag": "a"}]}]})";
    for (int load = 0; load < 3; ++load) {
        parse(scene);
        director->mainLoop();  // a frame passes: the pools drain, the filed rules stay
        g_log.clear();
        fire(7);
        EXPECT_EQ(g_log, (std::vector<std::string>{"check c", "run a"})) << "load " << load;
        EXPECT_EQ(idsUnder(7), std::vector<unsigned>{3}) << "load " << load;
        EXPECT_EQ(mng->triggerCount(), 1u);
    }

    // A scene without rules leaves none of the previous scene's behind.
    parse(R"({"gameobjects": []})");
    g_log.clear();
    fire(7);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(mng->triggerCount(), 0u);
}

} // namespace
