#pragma once
// The records an armature export is decoded into: armatures with their bones and bind poses,
// animations with per-bone key frames, and textures with pivots and collision contours. The
// readers fill them once; afterwards they are only read (tweens work on copies of their own).

#include "engine/core/VeArray.h"
#include "engine/core/VeDictionary.h"
#include "engine/core/VeGeometry.h"
#include "engine/core/VeObject.h"
#include "engine/render/VeTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace ve::extension {

// A transform with an optional colour: base of bone and key-frame records.
class VeBaseData : public VeObject {
public:
    VeBaseData() = default;
    // Held by value (a sprite display's skin), a record is assigned field by field.
    VeBaseData& operator=(const VeBaseData& other);

    virtual void copy(const VeBaseData* other);
    // This record becomes `to` minus `from`; `limit` brings the skews once into [-pi, pi].
    virtual void subtract(VeBaseData* from, VeBaseData* to, bool limit);
    virtual void setColor(const _veColor4B& color);
    virtual _veColor4B getColor();

    float x = 0, y = 0;
    int zOrder = 0;
    float skewX = 0, skewY = 0;
    float scaleX = 1, scaleY = 1;
    float tweenRotate = 0;
    bool useColor = false;
    int a = 255, r = 255, g = 255, b = 255;
};

enum DisplayType { DISPLAY_SPRITE = 0, DISPLAY_ARMATURE = 1, DISPLAY_PARTICLE = 2, DISPLAY_NONE = 3 };

class VeDisplayData : public VeObject {
public:
    virtual void copy(VeDisplayData* other);

    int displayType = DISPLAY_NONE;
    std::string displayName;
};

class VeSpriteDisplayData : public VeDisplayData {
public:
    VeSpriteDisplayData() { displayType = DISPLAY_SPRITE; }
    void copy(VeDisplayData* other) override;

    VeBaseData skinData;  // the skin's transform relative to its bone
};

class VeArmatureDisplayData : public VeDisplayData {
public:
    VeArmatureDisplayData() { displayType = DISPLAY_ARMATURE; }
};

class VeParticleDisplayData : public VeDisplayData {
public:
    VeParticleDisplayData() { displayType = DISPLAY_PARTICLE; }
};

// A bone's bind transform and colour, its parent and its displays (the position in the list is
// the display index).
class VeBoneData : public VeBaseData {
public:
    virtual bool init();
    void addDisplayData(VeDisplayData* displayData);
    VeDisplayData* getDisplayData(unsigned int index);

    std::string name;
    std::string parentName;
    VeArray displayDataList;
};

class VeArmatureData : public VeObject {
public:
    static VeArmatureData* create();
    bool init() { return true; }

    void addBoneData(VeBoneData* boneData);
    VeBoneData* getBoneData(const char* boneName);

    std::string name;
    VeDictionary boneDataDic;
    float dataVersion = 0.1f;
};

// A bone's pose at one key frame of a movement, with what happens from there on.
class VeFrameData : public VeBaseData {
public:
    // Copies the transform and colour, and from another key frame also its timing, easing (with
    // its own copy of the parameters), display, blend and tween flag. Index and names stay.
    void copy(const VeBaseData* other) override;
    // Stores `count` easing parameters and their count.
    void setEasingParams(const float* values, int count);

    int frameIndex = 0;
    int duration = 1;
    int tweenEasing = 0;
    int easingParamCount = 0;
    std::unique_ptr<float[]> easingParams;
    bool isTween = true;
    int displayIndex = 0;
    _veBlendFunc blendFunc = kVeBlendFuncPremultiplied;
    std::string eventName;
    std::string movementName;
    std::string soundName;
    std::string soundEffectName;
};

// The key frames of one bone in one movement.
class VeMovementBoneData : public VeObject {
public:
    virtual bool init();
    void addFrameData(VeFrameData* frameData);
    VeFrameData* getFrameData(int index);

    float delay = 0;
    float scale = 1;
    float duration = 0;
    std::string name;
    VeArray frameList;
};

// One movement (an animation clip) with its per-bone tracks.
class VeMovementData : public VeObject {
public:
    void addMovementBoneData(VeMovementBoneData* movBoneData);
    VeMovementBoneData* getMovementBoneData(const char* boneName);

    std::string name;
    int duration = 0;
    float scale = 1;
    int durationTo = 0;
    int durationTween = 0;
    bool loop = true;
    int tweenEasing = 0;
    VeDictionary movBoneDataDic;
};

// Every movement of one armature, and their names in the order they were added.
class VeAnimationData : public VeObject {
public:
    static VeAnimationData* create();

    void addMovement(VeMovementData* movData);
    VeMovementData* getMovement(const char* movementName);
    int getMovementCount() const { return static_cast<int>(movementDataDic.count()); }

    std::string name;
    VeDictionary movementDataDic;
    std::vector<std::string> movementNames;
};

class VeContourVertex2 : public VeObject {
public:
    VeContourVertex2(float xx, float yy) : x(xx), y(yy) {}
    float x, y;
};

// One collision polygon.
class VeContourData : public VeObject {
public:
    virtual bool init();
    virtual void addVertex(const VePoint& vertex);

    VeArray vertexList;
};

// A sprite frame of the export's sheets: size, pivot and collision contours.
class VeTextureData : public VeObject {
public:
    virtual bool init();
    void addContourData(VeContourData* contourData);
    VeContourData* getContourData(int index);

    float height = 0;
    float width = 0;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    std::string name;
    VeArray contourDataList;
};

} // namespace ve::extension
