/*
 * Implements the record types the readers fill: copying and differencing of transforms and colour,
 * and the containers that hold child records. Bones, armatures, movements, animations, contours
 * and textures keep their children in a VeArray or a VeDictionary, keyed by the child's name where
 * lookup by name is needed. Index getters return null when the index is out of range. Key frames
 * keep their own copy of their easing parameters, and the create functions return autoreleased
 * objects.
 */
#include "engine/armature/VeDatas.h"

#include "engine/support/VeSaturate.h"

#include <algorithm>
#include <cmath>

namespace ve::extension {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Subtract compares skews against the double kPi but shifts them by this float, so a wrapped skew
// lands within float rounding of the range.
constexpr float kTwoPi = 6.2831855f;

template <class T>
T* autoreleasedNew()
{
    auto* p = new T();
    p->autorelease();
    return p;
}

} // namespace

// --- base record

VeBaseData& VeBaseData::operator=(const VeBaseData& other)
{
    copy(&other);
    return *this;
}

void VeBaseData::copy(const VeBaseData* other)
{
    x = other->x;
    y = other->y;
    zOrder = other->zOrder;
    skewX = other->skewX;
    skewY = other->skewY;
    scaleX = other->scaleX;
    scaleY = other->scaleY;
    tweenRotate = other->tweenRotate;
    useColor = other->useColor;
    a = other->a;
    r = other->r;
    g = other->g;
    b = other->b;
}

// Gives the change between two poses. With from.skewX = 3.0 and to.skewX = -3.0 the difference is
// -6.0, which limit turns into about 0.283 (-6.0 + 2pi).
void VeBaseData::subtract(VeBaseData* from, VeBaseData* to, bool limit)
{
    x = to->x - from->x;
    y = to->y - from->y;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;

    // Colour is differenced when any of the three records uses it, this one included, and the
    // result is then marked as using colour.
    if (useColor || from->useColor || to->useColor) {
        // Channels are as the export wrote them, any int: differences saturate.
        a = veSaturatedInt(static_cast<double>(to->a) - from->a);
        r = veSaturatedInt(static_cast<double>(to->r) - from->r);
        g = veSaturatedInt(static_cast<double>(to->g) - from->g);
        b = veSaturatedInt(static_cast<double>(to->b) - from->b);
        useColor = true;
    } else {
        // Zeroed channels with useColor off mean no colour change.
        a = r = g = b = 0;
        useColor = false;
    }

    // One step in each direction is enough when both skews lie in [-pi, pi], because their
    // difference then lies in [-2pi, 2pi].
    if (limit) {
        if (skewX > kPi) skewX -= kTwoPi;
        if (skewX < -kPi) skewX += kTwoPi;
        if (skewY > kPi) skewY -= kTwoPi;
        if (skewY < -kPi) skewY += kTwoPi;
    }

    // Whole turns are added after the limit step, so they survive it. tweenRotate 1 adds 2pi to
    // skewX and subtracts 2pi from skewY, because the y skew has the opposite sign.
    if (to->tweenRotate != 0.0f) {
        skewX = static_cast<float>(skewX + to->tweenRotate * kPi * 2);
        skewY = static_cast<float>(skewY - to->tweenRotate * kPi * 2);
    }
}

void VeBaseData::setColor(const _veColor4B& color)
{
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

_veColor4B VeBaseData::getColor()
{
    // Only the low byte is kept, so out-of-range channels wrap: 256 gives 0 and -1 gives 255.
    return _veColor4B{static_cast<GLubyte>(r & 0xFF), static_cast<GLubyte>(g & 0xFF), static_cast<GLubyte>(b & 0xFF),
                      static_cast<GLubyte>(a & 0xFF)};
}

// --- displays

void VeDisplayData::copy(VeDisplayData* other)
{
    displayName = other->displayName;
    displayType = other->displayType;
}

void VeSpriteDisplayData::copy(VeDisplayData* other)
{
    VeDisplayData::copy(other);
    // The skin is copied only when the source is also a sprite display; any other source copies
    // just the name and type.
    if (auto* sprite = dynamic_cast<VeSpriteDisplayData*>(other)) skinData = sprite->skinData;
}

// --- bones and armatures

bool VeBoneData::init()
{
    displayDataList.removeAllObjects();
    return true;
}

void VeBoneData::addDisplayData(VeDisplayData* displayData)
{
    displayDataList.addObject(displayData);
}

VeDisplayData* VeBoneData::getDisplayData(unsigned int index)
{
    return index < displayDataList.count() ? static_cast<VeDisplayData*>(displayDataList.objectAtIndex(index))
                                           : nullptr;
}

VeArmatureData* VeArmatureData::create()
{
    return autoreleasedNew<VeArmatureData>();
}

void VeArmatureData::addBoneData(VeBoneData* boneData)
{
    boneDataDic.setObject(boneData, boneData->name);
}

VeBoneData* VeArmatureData::getBoneData(const char* boneName)
{
    return boneName ? static_cast<VeBoneData*>(boneDataDic.objectForKey(boneName)) : nullptr;
}

// --- key frames and movements

void VeFrameData::copy(const VeBaseData* other)
{
    VeBaseData::copy(other);
    const auto* frame = dynamic_cast<const VeFrameData*>(other);
    // A source that is not a key frame supplies only the base transform and colour.
    if (!frame) return;
    duration = frame->duration;
    displayIndex = frame->displayIndex;
    tweenEasing = frame->tweenEasing;
    // A source without parameters passes a count of 0, so nothing is read through its null
    // pointer.
    setEasingParams(frame->easingParams.get(), frame->easingParams ? frame->easingParamCount : 0);
    blendFunc = frame->blendFunc;
    isTween = frame->isTween;
}

void VeFrameData::setEasingParams(const float* values, int count)
{
    // Negative counts are treated as zero, and the old parameters are freed in every case.
    easingParamCount = std::max(count, 0);
    easingParams.reset();
    if (easingParamCount == 0) return;
    easingParams = std::make_unique<float[]>(static_cast<size_t>(easingParamCount));
    std::copy(values, values + easingParamCount, easingParams.get());
}

bool VeMovementBoneData::init()
{
    frameList.removeAllObjects();
    return true;
}

void VeMovementBoneData::addFrameData(VeFrameData* frameData)
{
    frameList.addObject(frameData);
}

VeFrameData* VeMovementBoneData::getFrameData(int index)
{
    return index >= 0 && static_cast<unsigned int>(index) < frameList.count()
               ? static_cast<VeFrameData*>(frameList.objectAtIndex(static_cast<unsigned int>(index)))
               : nullptr;
}

void VeMovementData::addMovementBoneData(VeMovementBoneData* movBoneData)
{
    movBoneDataDic.setObject(movBoneData, movBoneData->name);
}

VeMovementBoneData* VeMovementData::getMovementBoneData(const char* boneName)
{
    return boneName ? static_cast<VeMovementBoneData*>(movBoneDataDic.objectForKey(boneName)) : nullptr;
}

VeAnimationData* VeAnimationData::create()
{
    return autoreleasedNew<VeAnimationData>();
}

void VeAnimationData::addMovement(VeMovementData* movData)
{
    movementDataDic.setObject(movData, movData->name);
    // Keeps the order of addition alongside the entry stored by name.
    movementNames.push_back(movData->name);
}

VeMovementData* VeAnimationData::getMovement(const char* movementName)
{
    return movementName ? static_cast<VeMovementData*>(movementDataDic.objectForKey(movementName)) : nullptr;
}

// --- contours and textures

bool VeContourData::init()
{
    vertexList.removeAllObjects();
    return true;
}

void VeContourData::addVertex(const VePoint& vertex)
{
    auto* v = new VeContourVertex2(vertex.x, vertex.y);
    v->autorelease();
    vertexList.addObject(v);
}

bool VeTextureData::init()
{
    contourDataList.removeAllObjects();
    return true;
}

void VeTextureData::addContourData(VeContourData* contourData)
{
    contourDataList.addObject(contourData);
}

VeContourData* VeTextureData::getContourData(int index)
{
    return index >= 0 && static_cast<unsigned int>(index) < contourDataList.count()
               ? static_cast<VeContourData*>(contourDataList.objectAtIndex(static_cast<unsigned int>(index)))
               : nullptr;
}

} // namespace ve::extension
