/*
 * Reads a scene component entry through player() and either starts background music or preloads a
 * sound effect on the process-wide sound player. readFromJson checks the entry, preloads the file,
 * and for background music also reads "loop" and starts playing. _filePath and _loop record the
 * last preloaded file; each preload resets loop to false. onExit stops the music with its data
 * released and stops every effect. A null file name reaches the player as an empty string.
 */
#include "engine/studio/VeComAudio.h"

#include "engine/studio/DictionaryHelper.h"
#include "engine/studio/SceneComponentEntry.h"
#include "engine/ui/ObjectFactory.h"
#include "platform/sound/SoundPlayer.h"

#include <algorithm>

namespace ve::extension {

namespace {

platform::SoundPlayer* player()
{
    return platform::SoundPlayer::instance();
}

} // namespace

VeComAudio::VeComAudio()
{
    m_strName = "VeComAudio";
}

void VeComAudio::onExit()
{
    stopBackgroundMusic(true);
    stopAllEffects();
}

bool VeComAudio::loadSettings(void* r)
{
    return r && readFromJson(*static_cast<const rapidjson::Value*>(r));
}

bool VeComAudio::readFromJson(const rapidjson::Value& json)
{
    SceneComponentEntry entry;
    // Only entries that read successfully and have resource type 0 go on.
    if (!readSceneComponentEntry(json, this, false, entry) || entry.resourceType != 0) return false;
    if (entry.classname == "VeBackgroundAudio") {
        preloadBackgroundMusic(entry.path.c_str());
        // A missing "loop" reads as 0, so the music does not loop.
        const bool loop = DictionaryHelper::instance()->getIntValue(json, "loop", 0) != 0;
        // Set after preloadBackgroundMusic, which has just reset the flag to false.
        setLoop(loop);
        playBackgroundMusic(entry.path.c_str(), loop);
        return true;
    }
    if (entry.classname == "VeComAudio") {
        preloadEffect(entry.path.c_str());
        return true;
    }
    // Any other class name leaves nothing loaded or playing and reports failure.
    return false;
}

void VeComAudio::preloadBackgroundMusic(const char* file)
{
    player()->preloadBackgroundMusic(file ? file : "");
    setFile(file);
    setLoop(false);
}

void VeComAudio::playBackgroundMusic(const char* file, bool loop)
{
    player()->playBackgroundMusic(file ? file : "", loop);
}

void VeComAudio::stopBackgroundMusic(bool releaseData)
{
    player()->stopBackgroundMusic(releaseData);
}

void VeComAudio::preloadEffect(const char* file)
{
    player()->preloadEffect(file ? file : "");
    setFile(file);
    setLoop(false);
}

void VeComAudio::playEffect(const char* file)
{
    player()->playEffect(file ? file : "", false);
}

void VeComAudio::setEffectsVolume(float volume)
{
    // Out-of-range volumes are clamped to the player's range: 1.5 becomes 1.0 and -0.2 becomes
    // 0.0.
    player()->setEffectsVolume(std::clamp(volume, 0.0f, 1.0f));
}

void VeComAudio::stopAllEffects()
{
    player()->stopAllEffects();
}

VE_UI_REGISTER_CLASS(VeComAudio, "VeComAudio")

} // namespace ve::extension
