#pragma once
// A bone's displays: one decorative entry per display record (a skin, a nested armature, or a
// particle system), the render node of the one shown, and the factory that builds render nodes
// and moves them with their bone each frame.

#include "engine/core/VeGeometry.h"
#include "engine/core/VeObject.h"

namespace ve {
class VeArray;
class VeNode;
}

namespace ve::extension {

class VeBone;
class VeBoneData;
class VeColliderDetector;
class VeDisplayData;
class VeSkin;

class VeDecorativeDisplay : public VeObject {
public:
    static VeDecorativeDisplay* create();
    ~VeDecorativeDisplay() override;
    virtual bool init() { return true; }

    virtual VeNode* getDisplay() { return m_pDisplay; }
    virtual void setDisplay(VeNode* display);
    virtual VeDisplayData* getDisplayData() { return m_pDisplayData; }
    virtual void setDisplayData(VeDisplayData* data);
    virtual VeColliderDetector* getColliderDetector() { return m_pColliderDetector; }
    virtual void setColliderDetector(VeColliderDetector* detector);

private:
    VeNode* m_pDisplay = nullptr;
    VeDisplayData* m_pDisplayData = nullptr;
    VeColliderDetector* m_pColliderDetector = nullptr;
};

class VeDisplayManager : public VeObject {
public:
    ~VeDisplayManager() override;
    bool init(VeBone* bone);

    virtual void initDisplayList(VeBoneData* boneData);
    // An index past the last entry hides the bone, like a negative one.
    void changeDisplayByIndex(int index, bool force);
    virtual void setCurrentDecorativeDisplay(VeDecorativeDisplay* decoDisplay);
    virtual VeDecorativeDisplay* getCurrentDecorativeDisplay() { return m_pCurrentDecoDisplay; }
    virtual VeDecorativeDisplay* getDecorativeDisplayByIndex(int index);
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return m_bVisible; }
    virtual bool containPoint(const VePoint& point);
    virtual bool containPoint(float x, float y) { return containPoint(VePoint(x, y)); }
    virtual bool getForceChangeDisplay() const { return m_bForceChangeDisplay; }
    virtual void setForceChangeDisplay(bool force) { m_bForceChangeDisplay = force; }

    VeNode* getDisplayRenderNode() { return m_pDisplayRenderNode; }
    int getDisplayRenderNodeType() const { return m_eDisplayRenderNodeType; }
    int getCurrentDisplayIndex() const { return m_iDisplayIndex; }
    VeRect getBoundingBox();

private:
    void dropRenderNode();
    void detachParticleDisplays();

    VeArray* m_pDecoDisplayList = nullptr;
    VeNode* m_pDisplayRenderNode = nullptr;
    int m_eDisplayRenderNodeType = 3;  // DISPLAY_NONE
    VeDecorativeDisplay* m_pCurrentDecoDisplay = nullptr;
    int m_iDisplayIndex = -1;
    bool m_bForceChangeDisplay = false;
    bool m_bVisible = true;
    VeBone* m_pBone = nullptr;
};

class VeDisplayFactory {
public:
    static void createDisplay(VeBone* bone, VeDecorativeDisplay* decoDisplay);
    static void updateDisplay(VeBone* bone, float dt, bool dirty);

    static void createSpriteDisplay(VeBone* bone, VeDecorativeDisplay* decoDisplay);
    static void initSpriteDisplay(VeBone* bone, VeDecorativeDisplay* decoDisplay, const char* displayName,
                                  VeSkin* skin);
    static void createArmatureDisplay(VeBone* bone, VeDecorativeDisplay* decoDisplay);
    // A particle system from the display's plist, parented to the bone's armature but never
    // its child: the armature's draw visits it and the bone places and updates it. A plist
    // that cannot be loaded leaves the entry without a render node (showing it hides the bone).
    static void createParticleDisplay(VeBone* bone, VeDecorativeDisplay* decoDisplay);
    static void updateArmatureDisplay(VeBone* bone, VeNode* display, float dt);
    static void updateParticleDisplay(VeBone* bone, VeNode* display, float dt);
};

} // namespace ve::extension
