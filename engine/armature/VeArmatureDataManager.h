#pragma once
// The process-wide store of decoded armature exports: armature, animation and texture records by
// name, and per export file what it brought in, so that a file can be unloaded as a whole.

#include "engine/core/VeObject.h"

#include <map>
#include <string>
#include <vector>

namespace ve {
class VeDictionary;
}

namespace ve::extension {

class VeAnimationData;
class VeArmatureData;
class VeTextureData;

// What one export file added.
struct VeRelativeData {
    std::vector<std::string> plistFiles;
    std::vector<std::string> armatures;
    std::vector<std::string> animations;
    std::vector<std::string> textures;
};

class VeArmatureDataManager : public VeObject {
public:
    static VeArmatureDataManager* instance();
    // Drops the store (tests and the end of the program); a later instance() starts empty.
    static void purge();
    ~VeArmatureDataManager() override;

    virtual bool init();

    // Reads an export once (".ExportJson" or ".json"); its armatures can then be created by name.
    void addArmatureFile(const char* configFilePath);
    // Removes every record and sprite sheet the file added; the file can be read again later.
    virtual void removeArmatureFile(const char* configFilePath);

    void addArmatureData(const char* id, VeArmatureData* armatureData, const char* configFilePath = "");
    VeArmatureData* getArmatureData(const char* id);
    void removeArmatureData(const char* id);
    void addAnimationData(const char* id, VeAnimationData* animationData, const char* configFilePath = "");
    VeAnimationData* getAnimationData(const char* id);
    void removeAnimationData(const char* id);
    void addTextureData(const char* id, VeTextureData* textureData, const char* configFilePath = "");
    VeTextureData* getTextureData(const char* id);
    void removeTextureData(const char* id);

    void addRelativeData(const char* configFilePath);
    VeRelativeData* getRelativeData(const char* configFilePath);

    void addSpriteFrameFromFile(const char* plistPath, const char* imagePath, const char* configFilePath = "");
    bool isAutoLoadSpriteFile() const { return m_autoLoadSpriteFile; }

private:
    VeArmatureDataManager() = default;
    // Lists the name under the file, then stores the record under the name.
    void store(VeDictionary* records, std::vector<std::string> VeRelativeData::*list, const char* id,
               VeObject* record, const char* configFilePath);

    VeDictionary* m_pArmatureDatas = nullptr;
    VeDictionary* m_pAnimationDatas = nullptr;
    VeDictionary* m_pTextureDatas = nullptr;
    bool m_autoLoadSpriteFile = false;
    std::map<std::string, VeRelativeData> m_relativeDatas;
};

} // namespace ve::extension
