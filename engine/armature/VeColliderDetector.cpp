/*
 * Implements collider bodies and the detector that owns a list of them for one bone. Each body
 * pairs a retained contour with a list of computed vertices. addContourData creates a body with
 * one zeroed output vertex per source vertex. While the detector is active, updateTransform writes
 * each source vertex through the affine transform into the matching output slot.
 */
#include "engine/armature/VeColliderDetector.h"

#include "engine/armature/VeDatas.h"
#include "engine/core/VeArray.h"

namespace ve::extension {

ColliderBody::ColliderBody(VeContourData* contourData)
    : m_pCalculatedVertexList(new VeArray()), m_pContourData(contourData)
{
    // The body keeps the contour alive for as long as it reads its vertices; the destructor
    // releases it.
    VE_SAFE_RETAIN(m_pContourData);
}

ColliderBody::~ColliderBody()
{
    VE_SAFE_RELEASE(m_pCalculatedVertexList);
    VE_SAFE_RELEASE(m_pContourData);
}

VeColliderDetector* VeColliderDetector::create(VeBone* bone)
{
    auto* detector = new VeColliderDetector();
    if (!detector->init(bone)) {
        delete detector;
        return nullptr;
    }
    detector->autorelease();
    return detector;
}

VeColliderDetector::~VeColliderDetector()
{
    VE_SAFE_RELEASE(m_pColliderBodyList);
}

bool VeColliderDetector::init()
{
    // Releasing first lets init run again without leaking the previous list.
    VE_SAFE_RELEASE(m_pColliderBodyList);
    m_pColliderBodyList = new VeArray();
    return true;
}

bool VeColliderDetector::init(VeBone* bone)
{
    init();
    setBone(bone);
    return true;
}

void VeColliderDetector::addContourData(VeContourData* contourData)
{
    auto* body = new ColliderBody(contourData);
    m_pColliderBodyList->addObject(body);
    // The array now holds the body, so dropping the creation reference leaves the array as its
    // only shown owner.
    body->release();
    for (unsigned int i = 0; i < contourData->vertexList.count(); ++i) {
        auto* vertex = new VeContourVertex2(0, 0);
        body->getCalculatedVertexList()->addObject(vertex);
        vertex->release();
    }
}

void VeColliderDetector::addContourDataList(VeArray* contourDataList)
{
    VeObject* object = nullptr;
    VEARRAY_FOREACH(contourDataList, object) addContourData(static_cast<VeContourData*>(object));
}

void VeColliderDetector::updateTransform(const VeAffineTransform& t)
{
    if (!m_bActive) return;
    VeObject* object = nullptr;
    VEARRAY_FOREACH(m_pColliderBodyList, object)
    {
        auto* body = static_cast<ColliderBody*>(object);
        VeArray& source = body->getContourData()->vertexList;
        VeArray* target = body->getCalculatedVertexList();
        // Both bounds are checked, so a contour whose vertex count differs from its body's list
        // only updates the pairs that exist on both sides.
        for (unsigned int i = 0; i < source.count() && i < target->count(); ++i) {
            auto* from = static_cast<VeContourVertex2*>(source.objectAtIndex(i));
            auto* to = static_cast<VeContourVertex2*>(target->objectAtIndex(i));
            // Standard affine map: with a=d=1, b=c=0, tx=5, ty=2, source (3,4) becomes (8,6).
            to->x = t.a * from->x + t.c * from->y + t.tx;
            to->y = t.b * from->x + t.d * from->y + t.ty;
        }
    }
}

} // namespace ve::extension
