/*
 * Keeps the decoded armature, animation and texture records in three name-keyed dictionaries, held
 * by one lazily created shared instance. Each store also lists the name under its config file in
 * m_relativeDatas, along with the sprite sheets that file loaded. removeArmatureFile walks that
 * list to remove the records and frames again. Records added without a file are listed under the
 * empty-string key.
 */
#include "engine/armature/VeArmatureDataManager.h"

#include "engine/armature/VeDataReaderHelper.h"
#include "engine/armature/VeDatas.h"
#include "engine/armature/VeSpriteFrameCacheHelper.h"
#include "engine/core/VeDictionary.h"
#include "engine/sprites/VeSpriteFrameCache.h"

namespace ve::extension {

namespace {

// Null until the first instance() call, and again after purge.
VeArmatureDataManager* s_pSharedArmatureDataManager = nullptr;

// Turns a null path into "", so map keys are never built from a null pointer.
std::string text(const char* s)
{
    return s ? s : "";
}

using NameList = std::vector<std::string> VeRelativeData::*;

} // namespace

// If init fails, the new object is released and null is returned; the next call tries again.
VeArmatureDataManager* VeArmatureDataManager::instance()
{
    if (!s_pSharedArmatureDataManager) {
        auto* manager = new VeArmatureDataManager();
        if (!manager->init()) {
            manager->release();
            return nullptr;
        }
        s_pSharedArmatureDataManager = manager;
    }
    return s_pSharedArmatureDataManager;
}

// The reader is cleared before the store is released and nulled, so the next instance() is a new,
// empty one.
void VeArmatureDataManager::purge()
{
    VeDataReaderHelper::instance()->clear();
    VE_SAFE_RELEASE_NULL(s_pSharedArmatureDataManager);
}

VeArmatureDataManager::~VeArmatureDataManager()
{
    if (m_pAnimationDatas) m_pAnimationDatas->removeAllObjects();
    if (m_pArmatureDatas) m_pArmatureDatas->removeAllObjects();
    if (m_pTextureDatas) m_pTextureDatas->removeAllObjects();
    m_relativeDatas.clear();
    VE_SAFE_RELEASE(m_pAnimationDatas);
    VE_SAFE_RELEASE(m_pArmatureDatas);
    VE_SAFE_RELEASE(m_pTextureDatas);
}

// Each dictionary comes from create and is retained here, and released in the destructor.
bool VeArmatureDataManager::init()
{
    m_pArmatureDatas = VeDictionary::create();
    m_pArmatureDatas->retain();
    m_pAnimationDatas = VeDictionary::create();
    m_pAnimationDatas->retain();
    m_pTextureDatas = VeDictionary::create();
    m_pTextureDatas->retain();
    return true;
}

// The file's entry is made before the reader runs. Auto-loading of sprite files is switched on for
// good.
void VeArmatureDataManager::addArmatureFile(const char* configFilePath)
{
    if (!configFilePath) return;
    addRelativeData(configFilePath);
    m_autoLoadSpriteFile = true;
    VeDataReaderHelper::instance()->addDataFromFile(configFilePath);
}

void VeArmatureDataManager::removeArmatureFile(const char* configFilePath)
{
    if (!configFilePath) return;
    // A path that was never added gets an empty entry through getRelativeData, so nothing is
    // removed before that entry is erased.
    const VeRelativeData data = *getRelativeData(configFilePath);
    for (const std::string& name : data.armatures) removeArmatureData(name.c_str());
    for (const std::string& name : data.animations) removeAnimationData(name.c_str());
    for (const std::string& name : data.textures) removeTextureData(name.c_str());
    for (const std::string& plist : data.plistFiles)
        VeSpriteFrameCache::instance()->removeSpriteFramesFromFile(plist.c_str());
    // The reader also forgets the file, so a later addArmatureFile reads it again.
    m_relativeDatas.erase(configFilePath);
    VeDataReaderHelper::instance()->removeConfigFile(configFilePath);
}

void VeArmatureDataManager::addArmatureData(const char* id, VeArmatureData* armatureData, const char* configFilePath)
{
    store(m_pArmatureDatas, &VeRelativeData::armatures, id, armatureData, configFilePath);
}

VeArmatureData* VeArmatureDataManager::getArmatureData(const char* id)
{
    // A null id gives null.
    return id ? static_cast<VeArmatureData*>(m_pArmatureDatas->objectForKey(id)) : nullptr;
}

void VeArmatureDataManager::removeArmatureData(const char* id)
{
    if (id) m_pArmatureDatas->removeObjectForKey(id);
}

void VeArmatureDataManager::addAnimationData(const char* id, VeAnimationData* animationData,
                                             const char* configFilePath)
{
    store(m_pAnimationDatas, &VeRelativeData::animations, id, animationData, configFilePath);
}

VeAnimationData* VeArmatureDataManager::getAnimationData(const char* id)
{
    return id ? static_cast<VeAnimationData*>(m_pAnimationDatas->objectForKey(id)) : nullptr;
}

void VeArmatureDataManager::removeAnimationData(const char* id)
{
    if (id) m_pAnimationDatas->removeObjectForKey(id);
}

void VeArmatureDataManager::addTextureData(const char* id, VeTextureData* textureData, const char* configFilePath)
{
    store(m_pTextureDatas, &VeRelativeData::textures, id, textureData, configFilePath);
}

VeTextureData* VeArmatureDataManager::getTextureData(const char* id)
{
    return id ? static_cast<VeTextureData*>(m_pTextureDatas->objectForKey(id)) : nullptr;
}

void VeArmatureDataManager::removeTextureData(const char* id)
{
    if (id) m_pTextureDatas->removeObjectForKey(id);
}

void VeArmatureDataManager::store(VeDictionary* records, NameList list, const char* id, VeObject* record,
                                  const char* configFilePath)
{
    // A null id or record is ignored. A duplicate id is listed under the file again, and the new
    // record replaces the old one.
    if (!id || !record) return;
    (getRelativeData(text(configFilePath).c_str())->*list).push_back(id);
    records->setObject(record, id);
}

void VeArmatureDataManager::addRelativeData(const char* configFilePath)
{
    // emplace keeps an existing entry, so adding a file a second time does not clear what it
    // listed.
    m_relativeDatas.emplace(text(configFilePath), VeRelativeData());
}

VeRelativeData* VeArmatureDataManager::getRelativeData(const char* configFilePath)
{
    // Missing entries are created empty. std::map nodes do not move, so the pointer stays valid
    // until that entry is erased.
    return &m_relativeDatas[text(configFilePath)];
}

void VeArmatureDataManager::addSpriteFrameFromFile(const char* plistPath, const char* imagePath,
                                                   const char* configFilePath)
{
    // The plist is listed under its file so that removeArmatureFile can unload its frames.
    if (!plistPath || !imagePath) return;
    getRelativeData(text(configFilePath).c_str())->plistFiles.push_back(plistPath);
    VeSpriteFrameCacheHelper::instance()->addSpriteFrameFromFile(plistPath, imagePath);
}

} // namespace ve::extension
