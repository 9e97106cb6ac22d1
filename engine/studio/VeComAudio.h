#pragma once
// A scene's background music or sound effect, played through the process's audio player.
// Leaving its node silences all music and effects.

#include "engine/core/VeComponent.h"
#include "engine/studio/SceneComponentEntry.h"

#include <rapidjson/document.h>

#include <string>

namespace ve::extension {

class VeComAudio : public VeComponent {
public:
    VeComAudio();
    static VeObject* newInstance() { return newSceneComponent<VeComAudio>(); }

    bool init() override { return true; }
    void onEnter() override {}
    void onExit() override;
    bool loadSettings(void* r) override;
    virtual bool readFromJson(const rapidjson::Value& json);

    void preloadBackgroundMusic(const char* file);
    void playBackgroundMusic(const char* file, bool loop);
    void stopBackgroundMusic(bool releaseData);
    void preloadEffect(const char* file);
    void playEffect(const char* file);
    void setEffectsVolume(float volume);
    void stopAllEffects();
    void setFile(const char* file) { _filePath = file ? file : ""; }
    const char* getFile() const { return _filePath.c_str(); }
    void setLoop(bool loop) { _loop = loop; }
    bool isLoop() const { return _loop; }

private:
    std::string _filePath;
    bool _loop = false;
};

} // namespace ve::extension
