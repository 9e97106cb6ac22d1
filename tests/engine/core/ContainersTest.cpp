/*
 * Exercises the engine's reference-counted containers and string object: VeArray, the raw
 * ValueArray helpers, VeDictionary with string and integer keys, VeSet and VeString. Most checks
 * read retainCount to prove which calls retain or release a member. An object made with new starts
 * at one, and each container holding it adds one. Every test runs inside a pool pushed in SetUp
 * and purged in TearDown, so objects from create() live until the test ends, and objects made with
 * new are released by hand at the end of their test.
 */
#include "engine/core/VeArray.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDataVisitor.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeInteger.h"
#include "engine/core/VeSet.h"
#include "engine/core/VeString.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ve;

namespace {

// Every test drains its own autoreleased objects so ASan sees no leak.
class ContainerTest : public ::testing::Test {
protected:
    // Pushing a pool first means every create() call in the test autoreleases into a pool this
    // fixture owns.
    void SetUp() override { VePoolManager::sharedPoolManager()->push(); }
    // Purging the pool manager releases the autoreleased objects, so anything still retained
    // elsewhere would show up as a leak.
    void TearDown() override { VePoolManager::purgePoolManager(); }
};

// Returns a dictionary's keys in the order allKeys gives them; callers pass only dictionaries
// whose keys are strings, because each key is cast to VeString.
std::vector<std::string> keysOf(VeDictionary* dict)
{
    std::vector<std::string> keys;
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(dict->allKeys(), obj) keys.push_back(static_cast<VeString*>(obj)->getCString());
    return keys;
}

} // namespace

TEST_F(ContainerTest, ArrayHoldsDuplicatesAndReleasesEachOccurrence)
{
    auto* obj = new VeObject();
    VeArray* arr = VeArray::create();
    arr->addObject(obj);
    arr->addObject(obj);
    // One reference from new plus one per occurrence: the array retains an object every time it is
    // added, duplicates included.
    EXPECT_EQ(obj->retainCount(), 3u);
    EXPECT_EQ(arr->indexOfObject(obj), 0u);
    arr->removeObject(obj); // first occurrence only
    EXPECT_EQ(arr->count(), 1u);
    // Removing one occurrence releases once, so the count drops from 3 to 2.
    EXPECT_EQ(obj->retainCount(), 2u);
    arr->removeAllObjects();
    // removeAllObjects releases the remaining occurrence, leaving only the test's own reference.
    EXPECT_EQ(obj->retainCount(), 1u);
    auto* absent = new VeObject();
    // An object not in the array yields the largest 32-bit unsigned value as its index.
    EXPECT_EQ(arr->indexOfObject(absent), 4294967295u);
    // lastObject of an empty array is null rather than an error.
    EXPECT_EQ(arr->lastObject(), nullptr);
    absent->release();
    obj->release();
}

TEST_F(ContainerTest, ArrayGrowsByDoublingAndInsertsInPlace)
{
    VeArray* arr = VeArray::create();
    // A new array starts with room for one object.
    EXPECT_EQ(arr->capacity(), 1u);
    for (int i = 0; i < 5; ++i) arr->addObject(VeInteger::create(i));
    // Capacity doubles when full: 1 to 2 on the second add, 2 to 4 on the third, 4 to 8 on the
    // fifth, so five adds end at 8.
    EXPECT_EQ(arr->capacity(), 8u);
    // Inserting at index 2 shifts the old elements from index 2 on one place right instead of
    // overwriting one.
    arr->insertObject(VeInteger::create(99), 2);
    std::vector<int> values;
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(arr, obj) values.push_back(static_cast<VeInteger*>(obj)->getValue());
    EXPECT_EQ(values, (std::vector<int>{0, 1, 99, 2, 3, 4}));
    values.clear();
    // The reverse loop visits the same elements from last to first.
    VEARRAY_FOREACH_REVERSE(arr, obj) values.push_back(static_cast<VeInteger*>(obj)->getValue());
    EXPECT_EQ(values, (std::vector<int>{4, 3, 2, 99, 1, 0}));
}

TEST_F(ContainerTest, CreateWithObjectsAndDeepCopy)
{
    // A list that starts with the null sentinel makes no array at all.
    EXPECT_EQ(VeArray::createWithObjects(nullptr), nullptr);
    // The variadic list must end with nullptr.
    VeArray* arr = VeArray::createWithObjects(VeString::create("a"), VeString::create("b"), nullptr);
    ASSERT_NE(arr, nullptr);
    VeArray* copy = VeArray::createWithArray(arr);
    ASSERT_EQ(copy->count(), 2u);
    // createWithArray copies each element, so the copies are distinct objects that still compare
    // equal.
    EXPECT_NE(copy->objectAtIndex(0), arr->objectAtIndex(0));
    EXPECT_TRUE(copy->objectAtIndex(1)->isEqual(arr->objectAtIndex(1)));
    EXPECT_EQ(copy->objectAtIndex(0)->retainCount(), 1u); // the copy holds the only reference
}

TEST_F(ContainerTest, ValueArrayKeepsOneFreeSlot)
{
    // ValueArray stores raw pointers without retaining them and starts here with room for 2.
    ValueArray* arr = valueArrayNew(2);
    int a = 0, b = 0;
    valueArrayAppendValue(arr, &a);
    EXPECT_EQ(arr->max, 2u);
    valueArrayAppendValue(arr, &b);
    // The append that fills the array doubles max from 2 to 4, so one free slot remains after
    // every append.
    EXPECT_EQ(arr->max, 4u);
    EXPECT_TRUE(valueArrayContainsValue(arr, &b));
    // Removing a pointer shifts the later ones down, so b moves to slot 0.
    valueArrayRemoveValue(arr, &a);
    EXPECT_EQ(arr->num, 1u);
    EXPECT_EQ(arr->arr[0], &b);
    valueArrayFree(arr);
    // valueArrayFree also sets the pointer variable passed to it to null.
    EXPECT_EQ(arr, nullptr);
    valueArrayFree(arr); // null is ignored
}

TEST_F(ContainerTest, DictionaryReplacementMovesKeyToEnd)
{
    VeDictionary* dict = VeDictionary::create();
    // An empty dictionary has no key array at all, and a lookup on it returns null.
    EXPECT_EQ(dict->allKeys(), nullptr);
    EXPECT_EQ(dict->objectForKey("a"), nullptr);
    dict->setObject(VeInteger::create(1), "a");
    dict->setObject(VeInteger::create(2), "b");
    dict->setObject(VeInteger::create(3), "c");
    // Setting a key that already exists replaces its value and moves the key to the end, so keys
    // a, b, c become b, c, a.
    dict->setObject(VeInteger::create(4), "a");
    EXPECT_EQ(keysOf(dict), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(static_cast<VeInteger*>(dict->objectForKey("a"))->getValue(), 4);

    VeInteger* same = static_cast<VeInteger*>(dict->objectForKey("b"));
    unsigned int before = same->retainCount();
    // Storing the object already held under a key leaves both its retain count and the key order
    // unchanged.
    dict->setObject(same, "b");
    EXPECT_EQ(same->retainCount(), before);
    EXPECT_EQ(keysOf(dict), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(ContainerTest, DictionaryValueForKeyAndRemoval)
{
    VeDictionary* dict = VeDictionary::create();
    dict->setObject(VeInteger::create(7), "n");
    dict->setObject(VeString::create("hi"), "s");
    // valueForKey returns an empty string, not null, when the stored value is not a VeString.
    const VeString* notString = dict->valueForKey("n");
    ASSERT_NE(notString, nullptr);
    EXPECT_EQ(notString->length(), 0u);
    EXPECT_STREQ(dict->valueForKey("s")->getCString(), "hi");
    // A missing key also gives an empty string, so the result can be used without a null check.
    EXPECT_EQ(dict->valueForKey("missing")->length(), 0u);

    // Removing while iterating is allowed.
    VEDICT_FOREACH(dict, el) dict->removeObjectForElement(el);
    // Each pass of the loop above removed the current element, so every element was removed.
    EXPECT_EQ(dict->count(), 0u);
}

TEST_F(ContainerTest, DictionaryIntKeysAndCopy)
{
    VeDictionary* dict = VeDictionary::create();
    // Negative integer keys are kept as given and can be looked up.
    dict->setObjectForIntKey(VeString::create("ten"), 10);
    dict->setObjectForIntKey(VeString::create("minus"), -1);
    EXPECT_STREQ(static_cast<VeString*>(dict->objectForIntKey(-1))->getCString(), "minus");
    VeDictionary* copy = VeDictionary::createWithDictionary(dict);
    EXPECT_EQ(copy->count(), 2u);
    // createWithDictionary copies the values too, so the same key maps to different objects in the
    // copy.
    EXPECT_NE(copy->objectForIntKey(10), dict->objectForIntKey(10));
    VeArray* keys = copy->allKeys();
    // allKeys returns integer keys as VeInteger objects, in insertion order: 10, then -1.
    EXPECT_EQ(static_cast<VeInteger*>(keys->objectAtIndex(0))->getValue(), 10);
    EXPECT_EQ(static_cast<VeInteger*>(keys->objectAtIndex(1))->getValue(), -1);
    copy->removeObjectForIntKey(10);
    EXPECT_EQ(copy->objectForIntKey(10), nullptr);
    // A copy of an empty dictionary keeps the unknown key type, as no key has been set on it.
    EXPECT_EQ(VeDictionary::createWithDictionary(VeDictionary::create())->getDictType(),
              VeDictionary::kVeDictUnknown);
}

TEST_F(ContainerTest, DictionaryKeepsLongKeysWhole)
{
    VeDictionary* dict = VeDictionary::create();
    std::string longKey(300, 'k');
    std::string otherLongKey = std::string(44, 'x') + std::string(256, 'k'); // same last 256 chars
    // Both keys are longer than 256 characters and share their last 256, so the two entries stay
    // apart only if each key is kept whole.
    dict->setObject(VeInteger::create(1), longKey);
    dict->setObject(VeInteger::create(2), otherLongKey);
    ASSERT_NE(dict->objectForKey(longKey), nullptr);
    EXPECT_EQ(static_cast<VeInteger*>(dict->objectForKey(longKey))->getValue(), 1);
    EXPECT_EQ(static_cast<VeInteger*>(dict->objectForKey(otherLongKey))->getValue(), 2);
    // The first key comes back whole, all 300 characters of it.
    EXPECT_EQ(keysOf(dict)[0], longKey);
}

TEST_F(ContainerTest, SetHoldsEachMemberOnce)
{
    VeSet* set = VeSet::create();
    auto* obj = new VeObject();
    set->addObject(obj);
    set->addObject(obj);
    // Adding a member twice keeps one entry and one retain.
    EXPECT_EQ(set->count(), 1);
    EXPECT_EQ(obj->retainCount(), 2u);
    auto* other = new VeObject();
    // Removing an object that is not a member changes nothing.
    set->removeObject(other);
    EXPECT_EQ(set->count(), 1);
    VeSet* copy = set->copy();
    // copy returns a new set that retains each member, and releasing that set gives the reference
    // back.
    EXPECT_EQ(obj->retainCount(), 3u);
    copy->release();
    set->removeObject(obj);
    // Removal releases the set's reference, leaving only the one from new.
    EXPECT_EQ(obj->retainCount(), 1u);
    other->release();
    obj->release();
}

TEST_F(ContainerTest, StringConversions)
{
    struct Case {
        const char* text;
        int i;
        float f;
        bool b;
    };
    // boolValue is false only for the empty string, "0" and "false" exactly, so "False" and " 0"
    // are true. intValue reads leading whitespace, a sign and digits, stops at the first other
    // character and saturates at the int maximum, as "99999999999" shows. floatValue reads the
    // same prefix plus any fraction.
    const Case cases[] = {
        {"", 0, 0.0f, false},          {"0", 0, 0.0f, false},         {"false", 0, 0.0f, false},
        {"False", 0, 0.0f, true},      {"FALSE", 0, 0.0f, true},      {"no", 0, 0.0f, true},
        {" 0", 0, 0.0f, true},         {"12abc", 12, 12.0f, true},    {"  -7", -7, -7.0f, true},
        {"2.5", 2, 2.5f, true},        {"99999999999", 2147483647, 99999999999.0f, true},
    };
    for (const Case& c : cases) {
        // Built on the stack, so no pool is involved.
        VeString s(c.text);
        EXPECT_EQ(s.intValue(), c.i) << c.text;
        EXPECT_FLOAT_EQ(s.floatValue(), c.f) << c.text;
        EXPECT_EQ(s.boolValue(), c.b) << c.text;
    }
}

TEST_F(ContainerTest, StringCreationAndEquality)
{
    VeString* formatted = VeString::createWithFormat("%d-%s", 42, "x");
    EXPECT_STREQ(formatted->getCString(), "42-x");
    std::string huge(200 * 1024, 'z');
    // Formatted output is cut to kMaxFormatLength - 1 characters, so a 200 KiB argument yields
    // exactly that length.
    EXPECT_EQ(VeString::createWithFormat("%s", huge.c_str())->length(), VeString::kMaxFormatLength - 1);

    const unsigned char bytes[] = {'a', 'b', 0, 'c'};
    // createWithData reads at most the given number of bytes and stops at the first NUL: four
    // bytes give "ab", and one gives "a".
    EXPECT_STREQ(VeString::createWithData(bytes, 4)->getCString(), "ab");
    EXPECT_STREQ(VeString::createWithData(bytes, 1)->getCString(), "a");
    // Null data yields null, whatever length is passed.
    EXPECT_EQ(VeString::createWithData(nullptr, 4), nullptr);

    VeString* a = VeString::create("same");
    EXPECT_TRUE(a->isEqual(VeString::create("same")));
    // isEqual compares string contents and is false for another type or for null.
    EXPECT_FALSE(a->isEqual(VeInteger::create(1)));
    EXPECT_FALSE(a->isEqual(nullptr));
    // copy hands back an object the caller owns with one reference, which the test then releases
    // itself.
    VeObject* c = a->copy();
    EXPECT_EQ(c->retainCount(), 1u);
    EXPECT_TRUE(c->isEqual(a));
    c->release();
}

TEST_F(ContainerTest, StringFromFileStopsAtTheFirstNul)
{
    ve::test::TempDir dir;
    // The file holds eleven bytes with a NUL after "hello"; the length argument to std::string
    // keeps the bytes after it.
    std::string path = dir.write("text.txt", std::string("hello\0world", 11));
    VeString* s = VeString::createWithContentsOfFile(path.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->getCString(), "hello");
    // A file that does not exist gives null rather than an empty string.
    EXPECT_EQ(VeString::createWithContentsOfFile(dir.file("missing.txt").c_str()), nullptr);
}
