/*
 * Helper functions over the engine and the login module. getPlistFrames reads a plist through the
 * file utilities, capped at kMaxPlistBytes, and parses it with tinyxml2 to list the keys of its
 * "frames" dictionary. createPlistAnimation loads the same sheet into the sprite-frame cache and
 * runs those frames on a new sprite. runShakeAction draws its chance from a replaceable source,
 * and the login functions pass straight through to LoginModule.
 */
#include "Classes/common/UIUtil.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/modules/LoginModule.h"
#include "engine/actions/VeActionInterval.h"
#include "engine/actions/VeActionMove.h"
#include "engine/actions/VeAnimate.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeFileUtils.h"
#include "engine/render/VeSprite.h"
#include "engine/sprites/VeAnimation.h"
#include "engine/sprites/VeSpriteFrame.h"
#include "engine/sprites/VeSpriteFrameCache.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Sprite-sheet plists are small; anything bigger is not one.
constexpr unsigned long kMaxPlistBytes = 16ul * 1024ul * 1024ul;

// Function-local static, so the source exists before any first use.
std::function<int()>& shakeSource()
{
    static std::function<int()> s_source;
    return s_source;
}

int drawShake() { return shakeSource() ? shakeSource()() : std::rand(); }

} // namespace

std::vector<std::string> getPlistFrames(std::string plistPath)
{
    std::vector<std::string> names;
    ve::VeFileUtils* files = ve::VeFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(plistPath.c_str());
    unsigned long size = 0;
    // Freed with std::free whichever way the function returns.
    std::unique_ptr<unsigned char, decltype(&std::free)> data(
        files->getFileDataAtMost(path.c_str(), kMaxPlistBytes, &size, nullptr), &std::free);
    if (!data) {
        GAME_LOG("sprite sheet %s cannot be read", plistPath.c_str());
        return names;
    }
    tinyxml2::XMLDocument doc;
    // Parsed with the size that was read, so the buffer need not end in a zero byte.
    if (doc.Parse(reinterpret_cast<const char*>(data.get()), size) != tinyxml2::XML_SUCCESS)
        return names;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || !root->FirstChildElement("dict"))
        return names;
    // The root's first child element is taken as the top dict. When that element is not the dict
    // found above, the key check below fails.
    const tinyxml2::XMLElement* topDict = root->FirstChildElement();
    const tinyxml2::XMLElement* first = topDict ? topDict->FirstChildElement() : nullptr;
    if (!first)
        return names;
    // A sheet's first key is "frames"; a file that starts otherwise is not a frame sheet.
    const char* firstText = first->GetText();
    if (std::strcmp(first->Name(), "key") != 0 || !firstText || std::strcmp(firstText, "frames") != 0) {
        GAME_LOG("%s is not a sprite sheet: its first key is not \"frames\"", plistPath.c_str());
        return names;
    }
    // The element after the "frames" key is its dict, whose keys are the frame names; a key
    // without text gives an empty name.
    const tinyxml2::XMLElement* frames = first->NextSiblingElement();
    for (const tinyxml2::XMLElement* e = frames ? frames->FirstChildElement("key") : nullptr; e;
         e = e->NextSiblingElement("key"))
        names.emplace_back(e->GetText() ? e->GetText() : "");
    return names;
}

ve::VeSprite* createPlistAnimation(std::string plistPath, std::string texturePath)
{
    const std::vector<std::string> names = getPlistFrames(plistPath);
    ve::VeSpriteFrameCache* cache = ve::VeSpriteFrameCache::instance();
    // The cache decides which names resolve, and names it does not hold are skipped below.
    cache->addSpriteFramesWithTextureFile(plistPath.c_str(), texturePath.c_str());
    ve::VeSprite* sprite = ve::VeSprite::createEmpty();
    if (!sprite)
        return nullptr;
    ve::VeArray* frames = ve::VeArray::create();
    for (const std::string& name : names) {
        if (ve::VeSpriteFrame* frame = cache->getSpriteFrameByName(name.c_str()))
            frames->addObject(frame);
    }
    // With no frames the sprite runs no action.
    if (frames->count() == 0)
        return sprite;
    ve::VeAnimation* animation = ve::VeAnimation::createWithSpriteFrames(frames, 0.1f);
    sprite->runAction(ve::VeRepeatForever::create(ve::VeAnimate::create(animation)));
    return sprite;
}

void runShakeAction(ve::VeNode* node, float delay, ve::VePoint position, int percent)
{
    if (!node)
        return;
    // 0..100, in single precision as it always was: the top draws round up to 100.
    const int r = static_cast<int>(static_cast<float>(drawShake()) / 2147483648.0f * 100.0f);
    // Since r is at most 100, a percent of 100 always passes, and a negative percent never does.
    if (r > percent)
        return;
    const float x = position.x, y = position.y;
    // Earlier actions stop first, so the node ends at position and not where a running move would
    // have left it.
    node->stopAllActions();
    node->runAction(ve::VeSequence::create(
        ve::VeDelayTime::create(delay), ve::VeMoveTo::create(0.05f, ve::VePoint(x, y - 9)),
        ve::VeMoveTo::create(0.05f, ve::VePoint(x, y + 9)), ve::VeMoveTo::create(0.05f, ve::VePoint(x, y)),
        ve::VeMoveTo::create(0.05f, ve::VePoint(x, y - 9)), ve::VeMoveTo::create(0.05f, ve::VePoint(x, y + 9)),
        ve::VeMoveTo::create(0.05f, ve::VePoint(x, y)), nullptr));
}

void setShakeRandomSource(std::function<int()> source) { shakeSource() = std::move(source); }

int getLoginAccountKind() { return LoginModule::instance().getAccountKind(); }

void setLoginAccount(std::string name, std::string password)
{
    LoginModule::instance().setLoginAccount(name, password);
}

std::string getLoginName() { return LoginModule::instance().getLoginName(); }

void saveLoginAccount() { LoginModule::instance().saveLoginAccount(); }
