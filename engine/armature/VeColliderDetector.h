#pragma once
// Collision contours of a sprite display, kept transformed into the armature's parent space
// while the display is its bone's current one.

#include "engine/core/VeAffineTransform.h"
#include "engine/core/VeObject.h"

namespace ve {
class VeArray;
}

namespace ve::extension {

class VeBone;
class VeContourData;

class ColliderBody : public VeObject {
public:
    explicit ColliderBody(VeContourData* contourData);
    ~ColliderBody() override;

    virtual VeArray* getCalculatedVertexList() { return m_pCalculatedVertexList; }
    VeContourData* getContourData() { return m_pContourData; }

private:
    VeArray* m_pCalculatedVertexList = nullptr;
    VeContourData* m_pContourData = nullptr;
};

class VeColliderDetector : public VeObject {
public:
    static VeColliderDetector* create(VeBone* bone);
    ~VeColliderDetector() override;

    virtual bool init();
    virtual bool init(VeBone* bone);
    virtual VeBone* getBone() { return m_pBone; }
    virtual void setBone(VeBone* bone) { m_pBone = bone; }

    void addContourData(VeContourData* contourData);
    void addContourDataList(VeArray* contourDataList);
    void setActive(bool active) { m_bActive = active; }
    bool getActive() const { return m_bActive; }
    VeArray* getColliderBodyList() { return m_pColliderBodyList; }
    // Only while active: every body's vertices through t.
    void updateTransform(const VeAffineTransform& t);

private:
    VeArray* m_pColliderBodyList = nullptr;
    VeBone* m_pBone = nullptr;
    bool m_bActive = false;
};

} // namespace ve::extension
