/*
 * Reads armature exports and hands the resulting records to the shared VeArmatureDataManager under
 * the file's name. JSON text is first checked for nesting depth, then parsed with rapidjson and
 * walked by decoders that build reference-counted armature, animation and texture records. Every
 * field goes through defaulting accessors, so a missing or mistyped key yields a default rather
 * than a failure. A shared _DataInfo carries the content scale and data version; decodeArmature
 * writes the version, and frame and track decoding branch on it. addDataFromFile picks the reader
 * by extension and records a path only after a successful read.
 */
#include "engine/armature/VeDataReaderHelper.h"

#include "engine/armature/VeArmatureDataManager.h"
#include "engine/armature/VeDatas.h"
#include "engine/core/VeFileUtils.h"
#include "engine/support/VeResourceName.h"
#include "engine/support/VeJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace ve::extension {

namespace {

using rapidjson::Value;

// Used by unwrapSkews to detect skew steps larger than half a turn.
constexpr double kPi = 3.14159265358979323846;
// Multiplier on skin positions; at 1 it leaves them changed only by the content scale.
constexpr float kPositionReadScale = 1.0f;
// Nesting limit enforced by nestsWithinLimit before any parsing.
constexpr int kMaxJsonDepth = 256;

// --- typed access with defaults: an absent, null or wrongly typed value reads as its default

const Value* member(const Value& object, const char* key)
{
    // Non-objects yield null, so the accessors can be called on any value, such as an array
    // element that is a number.
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    // A present but null member is treated as absent, so it too reads as the default.
    if (it == object.MemberEnd() || it->value.IsNull()) return nullptr;
    return &it->value;
}

float toFloat(double v)
{
    // Doubles beyond float range are clamped instead of becoming infinity; for example 1e40
    // becomes FLT_MAX.
    return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

float numberAt(const Value& object, const char* key, float def)
{
    const Value* v = member(object, key);
    return v && v->IsNumber() ? toFloat(v->GetDouble()) : def;
}

int intAt(const Value& object, const char* key, int def)
{
    const Value* v = member(object, key);
    // Only values that fit an int count: 2.5 or 3e9 read as the default.
    return v && v->IsInt() ? v->GetInt() : def;
}

bool boolAt(const Value& object, const char* key, bool def)
{
    const Value* v = member(object, key);
    return v && v->IsBool() ? v->GetBool() : def;
}

std::string stringAt(const Value& object, const char* key)
{
    const Value* v = member(object, key);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

// The array under key, or an empty one.
const Value& arrayAt(const Value& object, const char* key)
{
    // A static empty array lets callers iterate the result directly even when the key is missing
    // or holds another type.
    static const Value empty(rapidjson::kArrayType);
    const Value* v = member(object, key);
    return v && v->IsArray() ? *v : empty;
}

// Frame counts summed from a file can leave the int range; they saturate instead.
int truncated(float v)
{
    // The negated comparisons make NaN fail the first test, so NaN maps to INT_MIN. 3e9 maps to
    // INT_MAX, and 12.7 truncates to 12.
    if (!(v > static_cast<float>(INT_MIN))) return INT_MIN;
    if (!(v < static_cast<float>(INT_MAX))) return INT_MAX;
    return static_cast<int>(v);
}

// Whether the text nests arrays and objects no deeper than the limit (counted outside strings),
// so that neither the parser nor anything walking the document recurses without bound.
bool nestsWithinLimit(const char* text, size_t length)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return false;
        } else if (c == ']' || c == '}') {
            // Only the upper limit is enforced here; unbalanced closers are left for the parser to
            // reject.
            --depth;
        }
    }
    return true;
}

// --- decoders: each returns a new record (count 1) that the caller stores and releases

void decodeNode(VeBaseData* node, const Value& json, const _DataInfo& info)
{
    // Positions are scaled by the file's content scale; skews, scales and z-order are not.
    node->x = numberAt(json, "x", 0) * info.contentScale;
    node->y = numberAt(json, "y", 0) * info.contentScale;
    node->zOrder = intAt(json, "z", 0);
    node->skewX = numberAt(json, "kX", 0);
    node->skewY = numberAt(json, "kY", 0);
    node->scaleX = numberAt(json, "cX", 1);
    node->scaleY = numberAt(json, "cY", 1);

    // Older exports keep no colour here: their nodes are objects, and the colour of those files
    // was read from an array the exporter never wrote.
    if (info.dataVersion >= 1.1f && json.IsObject() && json.HasMember("color")) {
        // HasMember also counts a null colour. member then returns null, and the empty object
        // below makes every channel read 255 while still setting useColor.
        const Value* color = member(json, "color");
        static const Value none(rapidjson::kObjectType);
        const Value& c = color ? *color : none;
        node->a = intAt(c, "a", 255);
        node->r = intAt(c, "r", 255);
        node->g = intAt(c, "g", 255);
        node->b = intAt(c, "b", 255);
        node->useColor = true;
    }
}

VeDisplayData* decodeBoneDisplay(const Value& json, const _DataInfo& info)
{
    // A missing type reads as a sprite display.
    const int displayType = intAt(json, "displayType", DISPLAY_SPRITE);
    VeDisplayData* display = nullptr;
    switch (displayType) {
    case DISPLAY_SPRITE: {
        auto* sprite = new VeSpriteDisplayData();
        sprite->displayName = stringAt(json, "name");
        const Value& skins = arrayAt(json, "skin_data");
        // Only the first skin entry is read; any later ones are ignored.
        if (!skins.Empty()) {
            const Value& skin = skins[0];
            sprite->skinData.x = numberAt(skin, "x", 0) * kPositionReadScale * info.contentScale;
            sprite->skinData.y = numberAt(skin, "y", 0) * kPositionReadScale * info.contentScale;
            sprite->skinData.scaleX = numberAt(skin, "cX", 1);
            sprite->skinData.scaleY = numberAt(skin, "cY", 1);
            sprite->skinData.skewX = numberAt(skin, "kX", 1);
            sprite->skinData.skewY = numberAt(skin, "kY", 1);
        }
        display = sprite;
        break;
    }
    case DISPLAY_ARMATURE:
        display = new VeArmatureDisplayData();
        display->displayName = stringAt(json, "name");
        break;
    case DISPLAY_PARTICLE: {
        display = new VeParticleDisplayData();
        // The particle file name is resolved against the export's own file name and base
        // directory.
        display->displayName = resolveResourceName(info.filename, info.baseFilePath, stringAt(json, "plist"));
        break;
    }
    // An unknown type still produces a sprite record, but the assignment below keeps the unknown
    // type value on it.
    default:
        display = new VeSpriteDisplayData();
        break;
    }
    display->displayType = displayType;
    return display;
}

VeBoneData* decodeBone(const Value& json, const _DataInfo& info)
{
    auto* bone = new VeBoneData();
    bone->init();
    decodeNode(bone, json, info);
    bone->name = stringAt(json, "name");
    bone->parentName = stringAt(json, "parent");
    for (const Value& displayJson : arrayAt(json, "display_data").GetArray()) {
        VeDisplayData* display = decodeBoneDisplay(displayJson, info);
        bone->addDisplayData(display);
        display->release();
    }
    return bone;
}

VeArmatureData* decodeArmature(const Value& json, _DataInfo& info)
{
    auto* armature = new VeArmatureData();
    armature->init();
    armature->name = stringAt(json, "name");
    // The version is also written into info, so the bones decoded next, and any animation decoded
    // later, branch on it. It reads 0.1 when absent.
    armature->dataVersion = info.dataVersion = numberAt(json, "version", 0.1f);
    for (const Value& boneJson : arrayAt(json, "bone_data").GetArray()) {
        VeBoneData* bone = decodeBone(boneJson, info);
        armature->addBoneData(bone);
        bone->release();
    }
    return armature;
}

VeFrameData* decodeFrame(const Value& json, const _DataInfo& info)
{
    auto* frame = new VeFrameData();
    decodeNode(frame, json, info);
    frame->tweenEasing = intAt(json, "twE", 0);
    frame->displayIndex = intAt(json, "dI", 0);
    // The defaults form the premultiplied-alpha pair: source ONE, destination ONE_MINUS_SRC_ALPHA.
    frame->blendFunc.src = static_cast<GLenum>(intAt(json, "bd_src", GL_ONE));
    frame->blendFunc.dst = static_cast<GLenum>(intAt(json, "bd_dst", GL_ONE_MINUS_SRC_ALPHA));
    frame->isTween = boolAt(json, "tweenFrame", true);
    frame->eventName = stringAt(json, "evt");
    // Before 0.3, a frame carries a duration and the track computes its index; from 0.3 on, it
    // carries its start index directly.
    if (info.dataVersion < 0.3f)
        frame->duration = intAt(json, "dr", 1);
    else
        frame->frameIndex = intAt(json, "fi", 0);

    // The parameter count is kept with the values, so that copies of the frame keep its curve.
    const Value& params = arrayAt(json, "twEP");
    if (!params.Empty()) {
        std::vector<float> values;
        // Non-numeric entries become 0, so the stored count stays equal to the array's length.
        for (const Value& v : params.GetArray()) values.push_back(v.IsNumber() ? toFloat(v.GetDouble()) : 0.0f);
        frame->setEasingParams(values.data(), static_cast<int>(values.size()));
    }
    return frame;
}

} // namespace

void unwrapSkews(VeMovementBoneData* track)
{
    // Walks backwards, so a frame adjusted in one step is then compared with its own predecessor
    // using its new value.
    for (int i = static_cast<int>(track->frameList.count()) - 1; i >= 1; --i) {
        VeFrameData* p = track->getFrameData(i - 1);
        VeFrameData* q = track->getFrameData(i);
        float* pairs[2][2] = {{&p->skewX, &q->skewX}, {&p->skewY, &q->skewY}};
        for (auto& pair : pairs) {
            const float d = *pair[1] - *pair[0];
            if (d < -kPi || d > kPi)
                *pair[0] = static_cast<float>(d < 0 ? *pair[0] - 2 * kPi : *pair[0] + 2 * kPi);
        }
    }
}

void appendClosingFrame(VeMovementBoneData* track)
{
    // An empty track gets no closing frame.
    if (track->frameList.count() == 0) return;
    auto* closing = new VeFrameData();
    closing->copy(track->getFrameData(static_cast<int>(track->frameList.count()) - 1));
    track->addFrameData(closing);
    // The copy starts at the track's total duration, saturated to int. Frames of duration 2, 3 and
    // 5 give a closing frame at index 10.
    closing->frameIndex = truncated(track->duration);
    closing->release();
}

namespace {

VeMovementBoneData* decodeMovementBone(const Value& json, const _DataInfo& info)
{
    auto* track = new VeMovementBoneData();
    track->init();
    track->delay = numberAt(json, "dl", 0);
    track->name = stringAt(json, "name");
    const bool durations = info.dataVersion < 0.3f;
    for (const Value& frameJson : arrayAt(json, "frame_data").GetArray()) {
        VeFrameData* frame = decodeFrame(frameJson, info);
        track->addFrameData(frame);
        // Old frames are placed by running total: durations 2, 3 and 5 give frame indices 0, 2 and
        // 5, and a track duration of 10.
        if (durations) {
            frame->frameIndex = truncated(track->duration);
            track->duration += static_cast<float>(frame->duration);
        }
        frame->release();
    }
    // Skew unwrapping applies only to exports before 1.0.
    if (info.dataVersion < 1.0f) unwrapSkews(track);
    // Old exports end every track with a copy of its last key frame.
    if (durations) appendClosingFrame(track);
    return track;
}

VeMovementData* decodeMovement(const Value& json, const _DataInfo& info)
{
    auto* movement = new VeMovementData();
    movement->name = stringAt(json, "name");
    // "sc" counts only beside a "dr" key (a null one included).
    const bool hasDuration = json.IsObject() && json.HasMember("dr");
    movement->duration = intAt(json, "dr", 0);
    // Without a dr key, the scale keeps whatever the VeMovementData constructor set.
    if (hasDuration) movement->scale = numberAt(json, "sc", 1);
    movement->durationTo = intAt(json, "to", 0);
    movement->durationTween = intAt(json, "drTW", 0);
    // Looping defaults to on.
    movement->loop = boolAt(json, "lp", true);
    movement->tweenEasing = intAt(json, "twE", 0);
    for (const Value& trackJson : arrayAt(json, "mov_bone_data").GetArray()) {
        VeMovementBoneData* track = decodeMovementBone(trackJson, info);
        movement->addMovementBoneData(track);
        track->release();
    }
    return movement;
}

VeAnimationData* decodeAnimation(const Value& json, const _DataInfo& info)
{
    auto* animation = new VeAnimationData();
    animation->name = stringAt(json, "name");
    for (const Value& movementJson : arrayAt(json, "mov_data").GetArray()) {
        VeMovementData* movement = decodeMovement(movementJson, info);
        animation->addMovement(movement);
        movement->release();
    }
    return animation;
}

VeContourData* decodeContour(const Value& json)
{
    auto* contour = new VeContourData();
    contour->init();
    const Value& vertices = arrayAt(json, "vertex");
    // Vertices are read from last to first, so vertexList holds them in reverse file order.
    for (rapidjson::SizeType i = vertices.Size(); i-- > 0;) {
        auto* vertex = new VeContourVertex2(numberAt(vertices[i], "x", 0), numberAt(vertices[i], "y", 0));
        contour->vertexList.addObject(vertex);
        vertex->release();
    }
    return contour;
}

VeTextureData* decodeTexture(const Value& json)
{
    auto* texture = new VeTextureData();
    texture->init();
    texture->name = stringAt(json, "name");
    texture->width = numberAt(json, "width", 0);
    texture->height = numberAt(json, "height", 0);
    texture->pivotX = numberAt(json, "pX", 0);
    texture->pivotY = numberAt(json, "pY", 0);
    for (const Value& contourJson : arrayAt(json, "contour_data").GetArray()) {
        VeContourData* contour = decodeContour(contourJson);
        texture->addContourData(contour);
        contour->release();
    }
    return texture;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

VeDataReaderHelper* VeDataReaderHelper::instance()
{
    // Created on the first call; the function-local static makes that initialisation happen once.
    static VeDataReaderHelper* reader = new VeDataReaderHelper();
    return reader;
}

void VeDataReaderHelper::removeConfigFile(const char* filePath)
{
    if (!filePath) return;
    // Searches from the end and erases only the last matching entry; std::next(it).base() turns
    // the reverse iterator into the forward one at the same element.
    auto it = std::find(m_configFileList.rbegin(), m_configFileList.rend(), filePath);
    if (it != m_configFileList.rend()) m_configFileList.erase(std::next(it).base());
}

void VeDataReaderHelper::addDataFromFile(const char* filePath)
{
    if (!filePath) return;
    const std::string path = filePath;
    // A path already read successfully is skipped. The comparison uses the path as given, not its
    // resolved full path.
    if (std::find(m_configFileList.begin(), m_configFileList.end(), path) != m_configFileList.end()) return;

    // Extensions are matched case-sensitively against the end of the path.
    const bool isJson = endsWith(path, ".ExportJson") || endsWith(path, ".json");
    const bool isXml = endsWith(path, ".xml");
    if (!isJson && !isXml) {
        std::fprintf(stderr, "armature: %s: not an export (.ExportJson, .json or .xml)\n", filePath);
        return;
    }

    _DataInfo info;
    info.filename = path;
    const size_t slash = path.rfind('/');
    // baseFilePath keeps the trailing slash: "anim/hero.json" gives "anim/". A path without a
    // slash leaves it at its default.
    if (slash != std::string::npos) info.baseFilePath = path.substr(0, slash + 1);

    VeFileUtils* files = VeFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(filePath);
    unsigned long size = 0;
    // The buffer from getFileData is passed to std::free on every return path.
    std::unique_ptr<unsigned char, decltype(&std::free)> bytes(files->getFileData(fullPath.c_str(), "r", &size),
                                                               &std::free);
    if (!bytes) {
        std::fprintf(stderr, "armature: %s cannot be read\n", filePath);
        return;
    }
    const char* content = reinterpret_cast<const char*>(bytes.get());
    // The path is remembered only when the reader reports success, so a failed file can be tried
    // again.
    if (isXml ? addDataFromXML(content, size, &info) : addDataFromJson(content, size, &info))
        m_configFileList.push_back(path);
}

bool VeDataReaderHelper::addDataFromJson(const char* content, size_t length, _DataInfo* dataInfo)
{
    if (!content || !dataInfo) return false;
    _DataInfo& info = *dataInfo;
    rapidjson::Document document;
    // Checked before parsing, so an overly deep file is rejected before the parser recurses into
    // it.
    if (!nestsWithinLimit(content, length)) {
        std::fprintf(stderr, "armature: %s nests deeper than %d levels\n", info.filename.c_str(), kMaxJsonDepth);
        return false;
    }
    if (!veParseJson(document, content, length)) {
        std::fprintf(stderr, "armature: %s is not valid JSON (%s at byte %zu)\n", info.filename.c_str(),
                     rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        return false;
    }

    VeArmatureDataManager* manager = VeArmatureDataManager::instance();
    // The content scale applies to every position decoded from this file.
    info.contentScale = numberAt(document, "content_scale", 1.0f);
    for (const Value& json : arrayAt(document, "armature_data").GetArray()) {
        VeArmatureData* armature = decodeArmature(json, info);
        manager->addArmatureData(armature->name.c_str(), armature, info.filename.c_str());
        armature->release();
    }
    // Animations are decoded with info.dataVersion as the last armature above left it, or as
    // _DataInfo starts if the file has no armatures.
    for (const Value& json : arrayAt(document, "animation_data").GetArray()) {
        VeAnimationData* animation = decodeAnimation(json, info);
        manager->addAnimationData(animation->name.c_str(), animation, info.filename.c_str());
        animation->release();
    }
    for (const Value& json : arrayAt(document, "texture_data").GetArray()) {
        VeTextureData* texture = decodeTexture(json);
        manager->addTextureData(texture->name.c_str(), texture, info.filename.c_str());
        texture->release();
    }

    // Sprite sheets are loaded only when the manager auto-loads them; otherwise the data alone
    // counts as success.
    if (!manager->isAutoLoadSpriteFile()) return true;
    for (const Value& entry : arrayAt(document, "config_file_path").GetArray()) {
        if (!entry.IsString()) break;  // a null entry ends the list
        const std::string sheet =
            resolveResourceName(info.filename, info.baseFilePath, std::string(entry.GetString(), entry.GetStringLength()));
        // An entry that resolves to nothing is skipped rather than ending the list.
        if (sheet.empty()) continue;
        const size_t dot = sheet.rfind('.');
        const size_t slash = sheet.rfind('/');
        // The extension is stripped only if its dot lies after the last slash. "dir.v2/sheet"
        // keeps its whole name, while "dir/sheet.png" becomes "dir/sheet".
        const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                     ? sheet.substr(0, dot)
                                     : sheet;
        // Each sheet is loaded as a .plist and .png pair sharing the stem, so "dir/sheet.png"
        // loads "dir/sheet.plist" with "dir/sheet.png".
        manager->addSpriteFrameFromFile((stem + ".plist").c_str(), (stem + ".png").c_str(), info.filename.c_str());
    }
    return true;
}

} // namespace ve::extension
