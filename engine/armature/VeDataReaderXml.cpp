// The animation editor's XML exports. They differ from the JSON ones in units and axes (degrees,
// y pointing down), in child bones' key frames being given in world space (they are brought into
// the parent bone's space here), and in timing: start frames come from summed durations and
// every track ends with a copy of its last key frame.
#include "engine/armature/VeArmatureDataManager.h"
#include "engine/armature/VeDataReaderHelper.h"
#include "engine/armature/VeDatas.h"
#include "engine/armature/VeTransformHelp.h"

#include <tinyxml2.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ve::extension {

namespace {

using tinyxml2::XMLElement;

// Only key-frame x and y are multiplied by this factor; parent-frame positions and contour
// vertices are read without it.
constexpr float kPositionReadScale = 1.0f;
// Pi over 180, applied to kX and kY of key frames and their parent frames, so 90 degrees becomes
// about 1.5708 radians.
constexpr float kDegreesToRadians = 0.017453292f;

// --- attributes: an absent one, or one that does not parse, leaves the field as it is

void readFloat(const XMLElement* e, const char* name, float& field)
{
    // The parsed value goes into a temporary and is copied only on success, so a failed parse
    // keeps the field's earlier value, whether that is its default or a previous read.
    float v = 0;
    // Non-finite numbers would poison every pose computed from them.
    if (e->QueryFloatAttribute(name, &v) == tinyxml2::XML_SUCCESS && std::isfinite(v)) field = v;
}

void readInt(const XMLElement* e, const char* name, int& field)
{
    // Writes straight into the field, because tinyxml2's int query changes its output only when it
    // succeeds.
    e->QueryIntAttribute(name, &field);
}

void readString(const XMLElement* e, const char* name, std::string& field)
{
    // A missing attribute keeps the earlier string, but an attribute that is present and empty
    // overwrites it.
    if (const char* v = e->Attribute(name)) field = v;
}

// Easing: "NaN" means linear, and the exporter's 2 is the reader's 3.
void readEasing(const XMLElement* e, int& field)
{
    const char* text = e->Attribute("twE");
    if (!text) return;
    // This check runs before the int query, which would fail on this text and leave the field
    // unchanged instead of making it linear.
    if (std::strcmp(text, "NaN") == 0) {
        field = 0;
        return;
    }
    int v = 0;
    // Examples: "2" stores 3, "1" stores 1, and text that is neither "NaN" nor an int leaves the
    // easing as it was.
    if (e->QueryIntAttribute("twE", &v) == tinyxml2::XML_SUCCESS) field = v == 2 ? 3 : v;
}

int truncated(double v)
{
    // The negated comparisons also catch NaN, because both comparisons are false for it, so NaN
    // becomes INT_MIN. For example, 300.7 gives 300 and -1e12 gives INT_MIN.
    if (!(v > INT_MIN)) return INT_MIN;
    if (!(v < INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

// --- decoders: each returns a new record (count 1) that the caller stores and releases

struct XmlNames {
    const char* x;
    const char* y;
    const char* pX;
    const char* pY;
};

XmlNames namesFor(float xmlVersion)
{
    // A root with version 2.0 or higher uses the prefixed names; a root without a version reads as
    // 0 and uses the plain ones.
    if (xmlVersion >= 2.0f) return {"ve_x", "ve_y", "ve_pX", "ve_pY"};
    return {"x", "y", "pX", "pY"};
}

VeDisplayData* decodeBoneDisplay(const XMLElement* e)
{
    // Only a parsed, nonzero isArmature makes an armature display. An absent, zero or unparsable
    // value gives a sprite display, and this reader never makes particle displays.
    int isArmature = 0;
    VeDisplayData* display = nullptr;
    if (e->QueryIntAttribute("isArmature", &isArmature) == tinyxml2::XML_SUCCESS && isArmature != 0)
        display = new VeArmatureDisplayData();
    else
        display = new VeSpriteDisplayData();
    readString(e, "name", display->displayName);
    return display;
}

VeBoneData* decodeBone(const XMLElement* e)
{
    auto* bone = new VeBoneData();
    bone->init();
    readString(e, "name", bone->name);
    readString(e, "parent", bone->parentName);
    readInt(e, "z", bone->zOrder);
    // Displays are appended in document order, so the n-th d element becomes display index n.
    for (const XMLElement* d = e->FirstChildElement("d"); d; d = d->NextSiblingElement("d")) {
        VeDisplayData* display = decodeBoneDisplay(d);
        bone->addDisplayData(display);
        display->release();
    }
    return bone;
}

VeArmatureData* decodeArmature(const XMLElement* e)
{
    auto* armature = new VeArmatureData();
    armature->init();
    readString(e, "name", armature->name);
    for (const XMLElement* b = e->FirstChildElement("b"); b; b = b->NextSiblingElement("b")) {
        VeBoneData* bone = decodeBone(b);
        armature->addBoneData(bone);
        bone->release();
    }
    return armature;
}

_veBlendFunc blendFor(int index)
{
    switch (index) {
    // Only indices 3, 5 and 8 have blends of their own; every other index gets the (ONE,
    // ONE_MINUS_SRC_ALPHA) premultiplied-alpha blend.
    case 3: return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
    case 5: return {GL_ONE, GL_ONE_MINUS_SRC_COLOR};
    case 8: return {GL_SRC_ALPHA, GL_ONE};
    default: return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    }
}

// A colour channel from its percentage and its offset (in 1/255 steps of a percent).
int channel(const XMLElement* e, const char* value, const char* offset)
{
    // With these defaults an absent pair gives 100. For example, a=50 and aM=10 give 10*2.55+50 =
    // 75.5, which truncates to 75. The product is computed in double, so a huge offset is clamped
    // by truncated instead of overflowing.
    int v = 100, m = 0;
    readInt(e, value, v);
    readInt(e, offset, m);
    return truncated(m * 2.55 + v);
}

// Reads one f element into a key frame. When a parent frame is given, the finished pose is
// re-expressed against that frame's pose with transformFromParent.
VeFrameData* decodeFrame(const XMLElement* e, const XMLElement* parentFrame, const XmlNames& names)
{
    auto* frame = new VeFrameData();
    readString(e, "mov", frame->movementName);
    readString(e, "evt", frame->eventName);
    readString(e, "sd", frame->soundName);
    readString(e, "sdE", frame->soundEffectName);
    // An absent tweenFrame keeps the record's default of true.
    e->QueryBoolAttribute("tweenFrame", &frame->isTween);

    float x = 0, y = 0, kX = 0, kY = 0;
    // The guard keeps the record's default when the attribute is absent; an attribute that is
    // present but unparsable writes 0. For example, y="10" gives -10.
    if (e->Attribute(names.x)) {
        readFloat(e, names.x, x);
        frame->x = x * kPositionReadScale;
    }
    if (e->Attribute(names.y)) {
        readFloat(e, names.y, y);
        frame->y = -y * kPositionReadScale;
    }
    readFloat(e, "cX", frame->scaleX);
    readFloat(e, "cY", frame->scaleY);
    // For example, kY="90" becomes a skewY of about -1.5708.
    if (e->Attribute("kX")) {
        readFloat(e, "kX", kX);
        frame->skewX = kX * kDegreesToRadians;
    }
    if (e->Attribute("kY")) {
        readFloat(e, "kY", kY);
        frame->skewY = -kY * kDegreesToRadians;
    }
    // Without dr the frame keeps its default duration of 1, which is then added to the track's
    // running total.
    readInt(e, "dr", frame->duration);
    readInt(e, "dI", frame->displayIndex);
    readInt(e, "z", frame->zOrder);
    readFloat(e, "twR", frame->tweenRotate);
    int blend = 0;
    if (e->QueryIntAttribute("bd", &blend) == tinyxml2::XML_SUCCESS) frame->blendFunc = blendFor(blend);
    // Only a colorTransform child turns useColor on. A channel missing from it comes out as 100
    // from channel's default, not as the record's 255.
    if (const XMLElement* color = e->FirstChildElement("colorTransform")) {
        frame->a = channel(color, "a", "aM");
        frame->r = channel(color, "r", "rM");
        frame->g = channel(color, "g", "gM");
        frame->b = channel(color, "b", "bM");
        frame->useColor = true;
    }
    readEasing(e, frame->tweenEasing);

    // The parent frame gets the same axis flip and radian conversion, without the position scale.
    // Only its x, y and skews are used; its scale and colour stay at the defaults.
    if (parentFrame) {
        VeBaseData parent;
        float px = 0, py = 0, pkX = 0, pkY = 0;
        readFloat(parentFrame, names.x, px);
        readFloat(parentFrame, names.y, py);
        readFloat(parentFrame, "kX", pkX);
        readFloat(parentFrame, "kY", pkY);
        parent.x = px;
        parent.y = -py;
        parent.skewX = pkX * kDegreesToRadians;
        parent.skewY = -pkY * kDegreesToRadians;
        VeTransformHelp::transformFromParent(*frame, parent);
    }
    return frame;
}

VeMovementBoneData* decodeMovementBone(const XMLElement* e, const XMLElement* parentTrack, const XmlNames& names)
{
    auto* track = new VeMovementBoneData();
    track->init();
    readFloat(e, "sc", track->scale);
    float delay = 0;
    readFloat(e, "dl", delay);
    // Only a positive delay is shifted down by one: dl=3 gives 2, while 0 or a negative value
    // stays as it is.
    track->delay = delay > 0 ? delay - 1 : delay;
    readString(e, "name", track->name);

    std::vector<const XMLElement*> parentFrames;
    if (parentTrack)
        for (const XMLElement* f = parentTrack->FirstChildElement("f"); f; f = f->NextSiblingElement("f"))
            parentFrames.push_back(f);

    // The parent frame in use is the one whose span holds this track's running start frame.
    size_t i = 0;
    double parentStart = 0, parentLength = 0;
    const XMLElement* parentFrame = nullptr;
    // Parent spans follow one another. With parent durations 4 and 6 the spans are [0,4) and
    // [4,10), so a child frame starting at 5 moves past the first parent frame to the second. The
    // index only moves forward, and once it reaches the end the last parent frame stays in use.
    for (const XMLElement* f = e->FirstChildElement("f"); f; f = f->NextSiblingElement("f")) {
        const double t = track->duration;
        while (i < parentFrames.size() &&
               (!parentFrame || t < parentStart || t >= parentStart + parentLength)) {
            parentFrame = parentFrames[i];
            parentStart += parentLength;
            int dr = 0;
            // A parent frame without a parsable dr keeps the previous span length, which is 0 for
            // the first frame.
            if (parentFrame->QueryIntAttribute("dr", &dr) == tinyxml2::XML_SUCCESS) parentLength = dr;
            ++i;
        }
        VeFrameData* frame = decodeFrame(f, parentFrame, names);
        track->addFrameData(frame);
        // The frame index is the running start, which is the sum of earlier durations, truncated
        // and clamped to int.
        frame->frameIndex = truncated(track->duration);
        track->duration = static_cast<float>(t + frame->duration);
        frame->release();
    }

    // Skews are unwrapped before the closing copy is added, and that copy starts at the summed
    // duration computed above.
    unwrapSkews(track);
    appendClosingFrame(track);
    return track;
}

// Returns the first b element with the given name, or null when none matches.
const XMLElement* findTrack(const XMLElement* movement, const std::string& boneName)
{
    for (const XMLElement* b = movement->FirstChildElement("b"); b; b = b->NextSiblingElement("b")) {
        const char* name = b->Attribute("name");
        if (name && boneName == name) return b;
    }
    return nullptr;
}

VeMovementData* decodeMovement(const XMLElement* e, VeArmatureData* armature, const XmlNames& names)
{
    auto* movement = new VeMovementData();
    readString(e, "name", movement->name);
    readInt(e, "dr", movement->duration);
    readInt(e, "to", movement->durationTo);
    readInt(e, "drTW", movement->durationTween);
    int loop = 0;
    if (e->QueryIntAttribute("lp", &loop) == tinyxml2::XML_SUCCESS) movement->loop = loop != 0;
    readEasing(e, movement->tweenEasing);

    for (const XMLElement* b = e->FirstChildElement("b"); b; b = b->NextSiblingElement("b")) {
        const char* boneName = b->Attribute("name");
        const std::string name = boneName ? boneName : "";
        // Only the first track of a bone name is kept, and later ones are skipped.
        if (movement->getMovementBoneData(name.c_str())) continue;  // a second track of one bone

        // A track whose bone or parent track is missing is read as it stands.
        const XMLElement* parentTrack = nullptr;
        VeBoneData* bone = armature ? armature->getBoneData(name.c_str()) : nullptr;
        // The parent's frames are read from the XML as written. Each child is therefore converted
        // against its parent's world-space pose, not against the parent's already converted pose.
        if (bone && !bone->parentName.empty()) parentTrack = findTrack(e, bone->parentName);
        VeMovementBoneData* track = decodeMovementBone(b, parentTrack, names);
        movement->addMovementBoneData(track);
        track->release();
    }
    return movement;
}

VeAnimationData* decodeAnimation(const XMLElement* e, const XmlNames& names, const std::string& filename)
{
    auto* animation = new VeAnimationData();
    readString(e, "name", animation->name);
    // The armature is looked up by the animation's name. addDataFromXML stores the armatures
    // section before it reads animations, so an armature from the same file is found.
    VeArmatureData* armature = VeArmatureDataManager::instance()->getArmatureData(animation->name.c_str());
    if (!armature)
        std::fprintf(stderr, "armature: %s: animation \"%s\" has no armature; its tracks stay in world space\n",
                     filename.c_str(), animation->name.c_str());
    for (const XMLElement* mov = e->FirstChildElement("mov"); mov; mov = mov->NextSiblingElement("mov")) {
        VeMovementData* movement = decodeMovement(mov, armature, names);
        animation->addMovement(movement);
        movement->release();
    }
    return animation;
}

VeContourData* decodeContour(const XMLElement* e)
{
    auto* contour = new VeContourData();
    contour->init();
    for (const XMLElement* v = e->FirstChildElement("con_vt"); v; v = v->NextSiblingElement("con_vt")) {
        float x = 0, y = 0;
        readFloat(v, "x", x);
        readFloat(v, "y", y);
        // Vertices get the same y flip as frames but no position scale.
        auto* vertex = new VeContourVertex2(x, -y);
        contour->vertexList.addObject(vertex);
        vertex->release();
    }
    return contour;
}

VeTextureData* decodeTexture(const XMLElement* e, const XmlNames& names, const std::string& filename)
{
    auto* texture = new VeTextureData();
    texture->init();
    readString(e, "name", texture->name);
    float pX = 0, pY = 0, width = 0, height = 0;
    readFloat(e, names.pX, pX);
    readFloat(e, names.pY, pY);
    readFloat(e, "width", width);
    readFloat(e, "height", height);
    // The pivot is given in pixels of the frame; without a size it stays centred.
    if (width > 0 && height > 0) {
        // For example, pX=20, pY=30, width 100 and height 60 give a pivot of (0.2, 0.5), since
        // (60-30)/60 = 0.5.
        texture->pivotX = pX / width;
        texture->pivotY = (height - pY) / height;
    } else {
        std::fprintf(stderr, "armature: %s: texture \"%s\" has no size; its pivot stays centred\n",
                     filename.c_str(), texture->name.c_str());
    }
    for (const XMLElement* con = e->FirstChildElement("con"); con; con = con->NextSiblingElement("con")) {
        VeContourData* contour = decodeContour(con);
        texture->addContourData(contour);
        contour->release();
    }
    return texture;
}

} // namespace

bool VeDataReaderHelper::addDataFromXML(const char* content, size_t length, _DataInfo* dataInfo)
{
    // A null content or info pointer fails without a log line.
    if (!content || !dataInfo) return false;
    _DataInfo& info = *dataInfo;
    // tinyxml2 refuses elements nested deeper than its own limit, well inside the stack.
    tinyxml2::XMLDocument document;
    if (document.Parse(content, length) != tinyxml2::XML_SUCCESS) {
        std::fprintf(stderr, "armature: %s is not valid XML (%s)\n", info.filename.c_str(), document.ErrorStr());
        return false;
    }
    const XMLElement* root = document.RootElement();
    if (!root) {
        std::fprintf(stderr, "armature: %s has no root element\n", info.filename.c_str());
        return false;
    }
    // Without a version the export predates the prefixed attribute names.
    info.xmlVersion = 0.0f;
    // Resetting the version first means an info struct reused from an earlier file does not carry
    // that file's version when this root has none.
    readFloat(root, "version", info.xmlVersion);
    const XmlNames names = namesFor(info.xmlVersion);

    VeArmatureDataManager* manager = VeArmatureDataManager::instance();
    if (const XMLElement* armatures = root->FirstChildElement("armatures")) {
        for (const XMLElement* e = armatures->FirstChildElement("armature"); e; e = e->NextSiblingElement("armature")) {
            VeArmatureData* armature = decodeArmature(e);
            // Each record is stored under its own name together with the file path, so the manager
            // can find what this file added.
            manager->addArmatureData(armature->name.c_str(), armature, info.filename.c_str());
            armature->release();
        }
    }
    if (const XMLElement* animations = root->FirstChildElement("animations")) {
        for (const XMLElement* e = animations->FirstChildElement("animation"); e;
             e = e->NextSiblingElement("animation")) {
            VeAnimationData* animation = decodeAnimation(e, names, info.filename);
            manager->addAnimationData(animation->name.c_str(), animation, info.filename.c_str());
            animation->release();
        }
    }
    if (const XMLElement* atlas = root->FirstChildElement("TextureAtlas")) {
        for (const XMLElement* e = atlas->FirstChildElement("SubTexture"); e; e = e->NextSiblingElement("SubTexture")) {
            VeTextureData* texture = decodeTexture(e, names, info.filename);
            manager->addTextureData(texture->name.c_str(), texture, info.filename.c_str());
            texture->release();
        }
    }
    return true;
}

} // namespace ve::extension
