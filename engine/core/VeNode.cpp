/*
 * Implements the scene-graph node: its children, transform, life-cycle callbacks, actions and
 * scheduled updates, plus colour cascading helpers and the camera. Children sit in an array that
 * is sorted by z order, then by arrival number, just before drawing; visit draws the negative-z
 * children, then the node, then the rest. The transform is rebuilt lazily from position, anchor,
 * scale, rotation and skew and cached until a setter marks it dirty. onEnter and onExit recurse
 * through the tree and resume or pause the node's scheduler and action manager, so actions and
 * updates queued while a node is off stage wait until it enters.
 */
#include "engine/core/VeNode.h"

#include "engine/actions/VeActionManager.h"
#include "engine/core/VeComponent.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeScheduler.h"
#include "engine/core/VeScriptSupport.h"
#include "engine/math/kmGLMatrix.h"
#include "platform/base/VeAssert.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGridBase.h"

#include <cfloat>
#include <cmath>

namespace ve {

namespace {

// Numbers children as they are added or reordered: the tie-breaker among equal z orders.
unsigned int s_globalOrderOfArrival = 1;

constexpr float kDegToRad = 0.017453292f;

// A node whose script type is 0 had no script engine when it was built, so it never sends events
// even if an engine appears later.
void sendScriptEvent(VeNode* node, int scriptType, int event)
{
    if (scriptType == 0) return;
    if (VeScriptEngine* engine = VeScriptEngineManager::sharedManager()->getScriptEngine())
        engine->nodeEvent(node, event);
}

} // namespace

std::uint64_t VeNode::s_uPlaceRevision = 0;
unsigned int VeNode::s_uShowingFrame = 0;

VeNode::VeNode() : m_pComponentContainer(new VeComponentContainer(this))
{
    VeDirector* director = VeDirector::sharedDirector();
    // Both are shared director objects; the node retains them and releases them in its destructor.
    m_pActionManager = director->getActionManager();
    m_pActionManager->retain();
    m_pScheduler = director->getScheduler();
    m_pScheduler->retain();
    VeScriptEngine* engine = VeScriptEngineManager::sharedManager()->getScriptEngine();
    // Read once at construction; sendScriptEvent uses it to decide whether to talk to the engine.
    m_eScriptType = engine ? engine->scriptKind() : 0;
}

VeNode::~VeNode()
{
    // Script handlers are dropped first so the engine does not keep references to a node that is
    // being destroyed.
    unregisterScriptHandler();
    if (m_nUpdateScriptHandler) {
        if (VeScriptEngine* engine = VeScriptEngineManager::sharedManager()->getScriptEngine())
            engine->dropHandler(m_nUpdateScriptHandler);
    }
    // Components go first: removing them unschedules through the scheduler released below.
    m_pComponentContainer->removeAll();
    delete m_pComponentContainer;

    VE_SAFE_RELEASE(m_pActionManager);
    VE_SAFE_RELEASE(m_pScheduler);
    VE_SAFE_RELEASE(m_pCamera);
    VE_SAFE_RELEASE(m_pGrid);
    VE_SAFE_RELEASE(m_pShaderProgram);
    VE_SAFE_RELEASE(m_pUserObject);

    // Clearing each child's parent link keeps children that live on from pointing at this freed
    // node.
    if (m_pChildren && m_pChildren->count() > 0) {
        VeObject* child = nullptr;
        VEARRAY_FOREACH(m_pChildren, child)
        {
            // Children outlive nothing here: they only lose their parent link.
            static_cast<VeNode*>(child)->setParent(nullptr);
        }
    }
    VE_SAFE_RELEASE(m_pChildren);
}

VeNode* VeNode::create()
{
    auto* pRet = new VeNode();
    // A failed init releases the only reference and returns null, so subclasses report failure
    // from init.
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

bool VeNode::init()
{
    return true;
}

void VeNode::setZOrder(int z)
{
    // Stored first, so reorderChild sees the new value; a node without a parent only stores it.
    storeZOrder(z);
    if (m_pParent) m_pParent->reorderChild(this, z);
}

void VeNode::setScaleX(float fScaleX)
{
    if (m_fScaleX == fScaleX) return;
    m_fScaleX = fScaleX;
    markTransformDirty();
}

void VeNode::setScaleY(float fScaleY)
{
    if (m_fScaleY == fScaleY) return;
    m_fScaleY = fScaleY;
    markTransformDirty();
}

void VeNode::setScale(float scale)
{
    if (m_fScaleX == scale && m_fScaleY == scale) return;
    m_fScaleX = m_fScaleY = scale;
    markTransformDirty();
}

void VeNode::setScaleXY(float fScaleX, float fScaleY)
{
    if (m_fScaleX == fScaleX && m_fScaleY == fScaleY) return;
    m_fScaleX = fScaleX;
    m_fScaleY = fScaleY;
    markTransformDirty();
}

void VeNode::setPositionXY(float x, float y)
{
    setPosition(VePoint(x, y));
}

void VeNode::getPositionXY(float* x, float* y) const
{
    *x = m_obPosition.x;
    *y = m_obPosition.y;
}

void VeNode::setPositionX(float x)
{
    setPosition(VePoint(x, m_obPosition.y));
}

void VeNode::setPositionY(float y)
{
    setPosition(VePoint(m_obPosition.x, y));
}

void VeNode::setSkewX(float fSkewX)
{
    if (m_fSkewX == fSkewX) return;
    m_fSkewX = fSkewX;
    markTransformDirty();
}

void VeNode::setSkewY(float fSkewY)
{
    if (m_fSkewY == fSkewY) return;
    m_fSkewY = fSkewY;
    markTransformDirty();
}

void VeNode::setAnchorPoint(const VePoint& point)
{
    // Tolerant comparison: a change below FLT_EPSILON neither updates the anchor nor dirties the
    // transform.
    if (point.equals(m_obAnchorPoint)) return;
    m_obAnchorPoint = point;
    // The anchor in points is the content size times the anchor fraction; size 100x50 with anchor
    // (0.5, 0.5) gives (50, 25). Both this setter and setContentSize recompute it, since either
    // input changes it.
    m_obAnchorPointInPoints = VePoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
    markTransformDirty();
}

void VeNode::setContentSize(const VeSize& size)
{
    if (size.equals(m_obContentSize)) return;
    m_obContentSize = size;
    m_obAnchorPointInPoints = VePoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
    markTransformDirty();
}

void VeNode::setRotation(float fRotation)
{
    if (m_fRotationX == fRotation && m_fRotationY == fRotation) return;
    m_fRotationX = m_fRotationY = fRotation;
    markTransformDirty();
}

void VeNode::setRotationX(float fRotationX)
{
    if (m_fRotationX == fRotationX) return;
    m_fRotationX = fRotationX;
    markTransformDirty();
}

void VeNode::setRotationY(float fRotationY)
{
    if (m_fRotationY == fRotationY) return;
    m_fRotationY = fRotationY;
    markTransformDirty();
}

void VeNode::setIgnoreAnchorPointForPosition(bool newValue)
{
    if (newValue == m_bIgnoreAnchorPointForPosition) return;
    m_bIgnoreAnchorPointForPosition = newValue;
    markTransformDirty();
}

unsigned int VeNode::getChildrenCount() const
{
    return m_pChildren ? m_pChildren->count() : 0;
}

VeCamera* VeNode::getCamera()
{
    // Created on first request, owned by the node and released in its destructor; transform
    // applies the camera only once one exists.
    if (!m_pCamera) m_pCamera = new VeCamera();
    return m_pCamera;
}

void VeNode::setGrid(VeGridBase* pGrid)
{
    markPictureChanged();
    // The new grid is retained before the old one is released, so passing the current grid again
    // does not free it.
    VE_SAFE_RETAIN(pGrid);
    VE_SAFE_RELEASE(m_pGrid);
    m_pGrid = pGrid;
}

void VeNode::setUserObject(VeObject* pUserObject)
{
    VE_SAFE_RETAIN(pUserObject);
    VE_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = pUserObject;
}

void VeNode::setShaderProgram(VeGLProgram* pShaderProgram)
{
    markPictureChanged();
    VE_SAFE_RETAIN(pShaderProgram);
    VE_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = pShaderProgram;
}

void VeNode::childrenAlloc()
{
    m_pChildren = new VeArray(4);
}

VeNode* VeNode::getChildByTag(int aTag)
{
    if (m_pChildren && m_pChildren->count() > 0) {
        VeObject* child = nullptr;
        VEARRAY_FOREACH(m_pChildren, child)
        {
            auto* pNode = static_cast<VeNode*>(child);
            // The first match in array order wins; once sorted, that is the lowest z order among
            // equal tags.
            if (pNode->m_nTag == aTag) return pNode;
        }
    }
    return nullptr;
}

void VeNode::addChild(VeNode* child)
{
    // The child's own z order and tag are kept.
    addChildWithZOrderAndTag(child, child->m_nZOrder, child->m_nTag);
}

void VeNode::addChildWithZOrder(VeNode* child, int zOrder)
{
    addChildWithZOrderAndTag(child, zOrder, child->m_nTag);
}

void VeNode::addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag)
{
    VE_ASSERT(child != nullptr, "Argument must be non-nil");
    // A node has at most one parent; adding it twice is caught by this assert.
    VE_ASSERT(child->m_pParent == nullptr, "child already added. It can't be added again");
    if (!m_pChildren) childrenAlloc();
    // The child is appended unsorted and the reorder flag is set, so sorting waits until the next
    // visit.
    insertChild(child, zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    // Each add takes the next global number, so among equal z orders a later child sorts after,
    // and draws over, an earlier one.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    // A child added to a running node enters the stage at once; otherwise it enters when this node
    // does.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionFinished();
    }
}

void VeNode::insertChild(VeNode* child, int z)
{
    markPictureChanged();
    m_bReorderChildDirty = true;
    arrayAppendObjectWithResize(m_pChildren->data, child);
    child->storeZOrder(z);
}

void VeNode::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void VeNode::removeFromParentAndCleanup(bool cleanup)
{
    if (m_pParent) m_pParent->removeChildWithCleanup(this, cleanup);
}

void VeNode::removeChild(VeNode* child)
{
    removeChildWithCleanup(child, true);
}

void VeNode::removeChildWithCleanup(VeNode* child, bool cleanup)
{
    if (!m_pChildren) return;
    // A node that is not a child here, including a child of another parent, is ignored.
    if (m_pChildren->containsObject(child)) detachChild(child, cleanup);
}

void VeNode::removeChildByTag(int tag)
{
    removeChildByTagWithCleanup(tag, true);
}

void VeNode::removeChildByTagWithCleanup(int tag, bool cleanup)
{
    VeNode* child = getChildByTag(tag);
    if (child) removeChildWithCleanup(child, cleanup);
}

void VeNode::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void VeNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // Marked even when there are no children to remove.
    markPictureChanged();
    if (!m_pChildren || m_pChildren->count() == 0) return;
    VeObject* child = nullptr;
    VEARRAY_FOREACH(m_pChildren, child)
    {
        auto* pNode = static_cast<VeNode*>(child);
        if (m_bRunning) {
            pNode->onExitTransitionStarted();
            pNode->onExit();
        }
        // Cleanup stops the child's actions and scheduled selectors, recursively; without it they
        // stay queued and can run again if the child is re-added.
        if (cleanup) pNode->cleanup();
        pNode->setParent(nullptr);
    }
    // The array is emptied after the loop so iteration is not disturbed by removals.
    m_pChildren->removeAllObjects();
}

void VeNode::detachChild(VeNode* child, bool doCleanup)
{
    markPictureChanged();
    // Exit callbacks run only if the child is on stage; cleanup, the parent link and removal
    // follow in that order.
    if (m_bRunning) {
        child->onExitTransitionStarted();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    child->setParent(nullptr);
    m_pChildren->removeObject(child);
}

void VeNode::reorderChild(VeNode* child, int zOrder)
{
    VE_ASSERT(child != nullptr, "Child must be non-nil");
    m_bReorderChildDirty = true;
    // A fresh arrival number puts the child after every sibling already at the same z order.
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->storeZOrder(zOrder);
}

void VeNode::sortAllChildren()
{
    if (!m_bReorderChildDirty) return;
    // Requires m_pChildren to exist; visit calls this only when there are children.
    int length = static_cast<int>(m_pChildren->data->num);
    VeNode** x = reinterpret_cast<VeNode**>(m_pChildren->data->arr);
    // Insertion sort: cheap on the almost sorted arrays that reordering leaves behind.
    for (int i = 1; i < length; ++i) {
        VeNode* tempItem = x[i];
        int j = i - 1;
        // Sorted ascending by z order, then by arrival number. For example, (z 0, #5), (z -1, #7),
        // (z 0, #3) become (-1, #7), (0, #3), (0, #5).
        while (j >= 0 && (tempItem->m_nZOrder < x[j]->m_nZOrder ||
                          (tempItem->m_nZOrder == x[j]->m_nZOrder && tempItem->m_uOrderOfArrival < x[j]->m_uOrderOfArrival))) {
            x[j + 1] = x[j];
            --j;
        }
        x[j + 1] = tempItem;
    }
    m_bReorderChildDirty = false;
}

void VeNode::visit()
{
    if (!m_bVisible) return;
    noteShown();
    kmGLPushMatrix();
    if (m_pGrid && m_pGrid->isActive()) m_pGrid->beforeDraw();

    // Applied after the grid's beforeDraw, so the grid captures the node drawn in its own
    // coordinates.
    transform();

    if (m_pChildren && m_pChildren->count() > 0) {
        sortAllChildren();
        unsigned int i = 0;
        for (; i < m_pChildren->count(); ++i) {
            auto* pNode = static_cast<VeNode*>(m_pChildren->objectAtIndex(i));
            // Relies on the sort: the first child with z order 0 or more ends the negative group.
            // With z orders -2, -1, 0, 3 the first two draw under the node and the other two draw
            // over it.
            if (pNode && pNode->m_nZOrder < 0)
                pNode->visit();
            else
                break;
        }
        // Runs after the negative-z children, so the node covers them.
        draw();
        for (; i < m_pChildren->count(); ++i) {
            auto* pNode = static_cast<VeNode*>(m_pChildren->objectAtIndex(i));
            if (pNode) pNode->visit();
        }
    } else {
        draw();
    }

    m_uOrderOfArrival = 0;

    if (m_pGrid && m_pGrid->isActive()) m_pGrid->afterDraw(this);
    kmGLPopMatrix();
}

bool VeNode::wasShownIn(unsigned int frame) const
{
    const VeNode* drawn = this;
    while (drawn->m_pParent && !drawn->m_pParent->visitsChildren()) drawn = drawn->m_pParent;
    // Frame 0 never counts as shown. The answer comes from the nearest ancestor whose parent
    // visits its children, or the root, since a node whose parent does not visit children is drawn
    // as part of that parent.
    return frame != 0 && drawn->m_uShownFrom <= frame && frame <= drawn->m_uShownUntil;
}

void VeNode::transformAncestors()
{
    if (m_pParent) {
        // Recursing before transforming applies the root's transform first and the parent's last,
        // rebuilding the matrix stack as visit would.
        m_pParent->transformAncestors();
        m_pParent->transform();
    }
}

void VeNode::transform()
{
    kmMat4 transfrom4x4;
    VeAffineTransform tmpAffine = nodeToParentTransform();
    affineToGL(tmpAffine, transfrom4x4.mat);
    // Element 14 of a column-major 4x4 matrix is the z translation, so the vertex z moves the node
    // along the depth axis.
    transfrom4x4.mat[14] = m_fVertexZ;
    kmGLMultMatrix(&transfrom4x4);

    // Not applied while a grid is active; the camera turns about the anchor point, reached by the
    // translations around it.
    if (m_pCamera && !(m_pGrid && m_pGrid->isActive())) {
        bool translate = m_obAnchorPointInPoints.x != 0.0f || m_obAnchorPointInPoints.y != 0.0f;
        if (translate) kmGLTranslatef(m_obAnchorPointInPoints.x, m_obAnchorPointInPoints.y, 0);
        m_pCamera->applyViewMatrix();
        if (translate) kmGLTranslatef(-m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y, 0);
    }
}

void VeNode::onEnter()
{
    veSceneChanged();
    // Set before recursing, so a child added during a child's onEnter enters immediately; children
    // already running are skipped.
    m_bRunning = true;
    sendScriptEvent(this, m_eScriptType, kVeNodeOnEnter);
    if (m_pChildren) {
        VeObject* child = nullptr;
        VEARRAY_FOREACH(m_pChildren, child)
        {
            auto* pNode = static_cast<VeNode*>(child);
            if (!pNode->isRunning()) pNode->onEnter();
        }
    }
    // Resumes the actions and updates queued while the node was off stage, after the children have
    // entered.
    resumeSchedulerAndActions();
}

void VeNode::onEnterTransitionFinished()
{
    sendScriptEvent(this, m_eScriptType, kVeNodeOnEnterTransitionDidFinish);
    if (m_pChildren) {
        VeObject* child = nullptr;
        VEARRAY_FOREACH(m_pChildren, child) static_cast<VeNode*>(child)->onEnterTransitionFinished();
    }
}

void VeNode::onExitTransitionStarted()
{
    if (m_pChildren) {
        VeObject* child = nullptr;
        VEARRAY_FOREACH(m_pChildren, child) static_cast<VeNode*>(child)->onExitTransitionStarted();
    }
    // Children are told first, then the node itself, the reverse of onEnterTransitionFinished.
    sendScriptEvent(this, m_eScriptType, kVeNodeOnExitTransitionDidStart);
}

void VeNode::onExit()
{
    veSceneChanged();
    // Pausing comes before the children exit, so nothing scheduled on this node runs while its
    // subtree leaves.
    pauseSchedulerAndActions();
    m_bRunning = false;
    if (m_pChildren) {
        VeObject* child = nullptr;
        VEARRAY_FOREACH(m_pChildren, child) static_cast<VeNode*>(child)->onExit();
    }
    sendScriptEvent(this, m_eScriptType, kVeNodeOnExit);
}

void VeNode::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    sendScriptEvent(this, m_eScriptType, kVeNodeOnCleanup);
    if (m_pChildren) {
        VeObject* child = nullptr;
        VEARRAY_FOREACH(m_pChildren, child) static_cast<VeNode*>(child)->cleanup();
    }
}

void VeNode::registerScriptHandler(int nHandler)
{
    // Only one handler is kept; the previous one is dropped from the engine first.
    unregisterScriptHandler();
    m_nScriptHandler = nHandler;
}

void VeNode::unregisterScriptHandler()
{
    if (m_nScriptHandler) {
        if (VeScriptEngine* engine = VeScriptEngineManager::sharedManager()->getScriptEngine())
            engine->dropHandler(m_nScriptHandler);
        m_nScriptHandler = 0;
    }
}

void VeNode::setActionManager(VeActionManager* actionManager)
{
    if (actionManager == m_pActionManager) return;
    // Actions belong to the old manager, so they are stopped there before the swap; they are not
    // carried over.
    stopAllActions();
    VE_SAFE_RETAIN(actionManager);
    VE_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = actionManager;
}

VeAction* VeNode::runAction(VeAction* action)
{
    VE_ASSERT(action != nullptr, "Argument must be non-nil");
    // On a node that is not running, the action starts paused and begins when onEnter resumes the
    // node.
    m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void VeNode::stopAllActions()
{
    m_pActionManager->removeAllActionsFromTarget(this);
}

void VeNode::stopAction(VeAction* action)
{
    m_pActionManager->removeAction(action);
}

void VeNode::setScheduler(VeScheduler* scheduler)
{
    if (scheduler == m_pScheduler) return;
    // Selectors live in the old scheduler and are removed before the swap; they are not moved.
    unscheduleAllSelectors();
    VE_SAFE_RETAIN(scheduler);
    VE_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
}

void VeNode::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void VeNode::scheduleUpdateWithPriority(int priority)
{
    // Priority orders the update among other update targets; as with actions, a node off stage
    // starts paused.
    m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void VeNode::unscheduleUpdate()
{
    m_pScheduler->unscheduleUpdateForTarget(this);
    if (m_nUpdateScriptHandler) {
        if (VeScriptEngine* engine = VeScriptEngineManager::sharedManager()->getScriptEngine())
            engine->dropHandler(m_nUpdateScriptHandler);
        m_nUpdateScriptHandler = 0;
    }
}

void VeNode::schedule(SEL_SCHEDULE selector)
{
    scheduleWithInterval(selector, 0.0f);
}

void VeNode::scheduleWithInterval(SEL_SCHEDULE selector, float interval)
{
    schedule(selector, interval, kVeRepeatForever, 0.0f);
}

void VeNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
    VE_ASSERT(selector != nullptr, "Argument must be non-nil");
    VE_ASSERT(interval >= 0, "Argument must be positive");
    m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void VeNode::scheduleOnce(SEL_SCHEDULE selector, float delay)
{
    // Zero interval and zero repeats, after the given delay.
    schedule(selector, 0.0f, 0, delay);
}

void VeNode::unschedule(SEL_SCHEDULE selector)
{
    if (!selector) return;
    m_pScheduler->unscheduleSelector(selector, this);
}

void VeNode::unscheduleAllSelectors()
{
    m_pScheduler->unscheduleAllForTarget(this);
}

void VeNode::resumeSchedulerAndActions()
{
    m_pScheduler->resumeTarget(this);
    m_pActionManager->resumeTarget(this);
}

void VeNode::pauseSchedulerAndActions()
{
    m_pScheduler->pauseTarget(this);
    m_pActionManager->pauseTarget(this);
}

void VeNode::update(float fDelta)
{
    if (m_nUpdateScriptHandler) {
        if (VeScriptEngine* engine = VeScriptEngineManager::sharedManager()->getScriptEngine())
            engine->scheduleEvent(m_nUpdateScriptHandler, fDelta, this);
    }
    // The update script handler runs before the components.
    if (!m_pComponentContainer->isEmpty()) m_pComponentContainer->visit(fDelta);
}

void VeNode::updateTransform()
{
    if (!m_pChildren) return;
    VeObject* child = nullptr;
    VEARRAY_FOREACH(m_pChildren, child) static_cast<VeNode*>(child)->updateTransform();
}

VeAffineTransform VeNode::nodeToParentTransform()
{
    // refreshTransform rebuilds the cached matrix when it is marked dirty; the copy returned here
    // is cached.
    refreshTransform();
    return m_sTransform;
}

// Every case, rotation, skew and a waiting additional transform included.
void VeNode::computeGeneralTransform()
{
    float x = m_obPosition.x;
    float y = m_obPosition.y;
    // Adds the anchor back, so with no rotation, skew or scaling the offset below cancels and the
    // node's origin sits at its position.
    if (m_bIgnoreAnchorPointForPosition) {
        x += m_obAnchorPointInPoints.x;
        y += m_obAnchorPointInPoints.y;
    }

    float cx = 1, sx = 0, cy = 1, sy = 0;
    if (m_fRotationX || m_fRotationY) {
        // Negated so a positive angle turns clockwise on screen.
        float radiansX = -kDegToRad * m_fRotationX;
        float radiansY = -kDegToRad * m_fRotationY;
        cx = std::cos(radiansX);
        sx = std::sin(radiansX);
        cy = std::cos(radiansY);
        sy = std::sin(radiansY);
    }

    bool needsSkewMatrix = (m_fSkewX || m_fSkewY);
    if (!needsSkewMatrix && !m_obAnchorPointInPoints.equals(VePointZero)) {
        // Moves the origin so the anchor lands at the position. For example, scale 2 and no
        // rotation, anchor (10, 20) in points and position (100, 100) give a translation of (80,
        // 60).
        x += cy * -m_obAnchorPointInPoints.x * m_fScaleX + -sx * -m_obAnchorPointInPoints.y * m_fScaleY;
        y += sy * -m_obAnchorPointInPoints.x * m_fScaleX + cx * -m_obAnchorPointInPoints.y * m_fScaleY;
    }

    m_sTransform = VeAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y);

    if (needsSkewMatrix) {
        VeAffineTransform skewMatrix = VeAffineTransformMake(1.0f, std::tan(kDegToRad * m_fSkewY),
                                                             std::tan(kDegToRad * m_fSkewX), 1.0f, 0.0f, 0.0f);
        // With skew, the anchor offset is left out above and applied afterwards as a translation
        // in node space, so it passes through the skew as well.
        m_sTransform = VeAffineTransformConcat(skewMatrix, m_sTransform);
        if (!m_obAnchorPointInPoints.equals(VePointZero))
            m_sTransform = VeAffineTransformTranslate(m_sTransform, -m_obAnchorPointInPoints.x,
                                                      -m_obAnchorPointInPoints.y);
    }

    // The additional transform is folded in after the node's own.
    if (m_bAdditionalTransformDirty) {
        m_sTransform = VeAffineTransformConcat(m_sTransform, m_sAdditionalTransform);
        m_bAdditionalTransformDirty = false;
    }
    m_bTransformDirty = false;
}

void VeNode::setAdditionalTransform(const VeAffineTransform& additionalTransform)
{
    markPictureChanged();
    m_sAdditionalTransform = additionalTransform;
    m_bTransformDirty = true;
    m_bAdditionalTransformDirty = true;
    m_bInverseDirty = true;
    // Every cached form is marked stale, inverse included, so the next query rebuilds it with the
    // new additional transform.
    m_bTransformShapeChanged = true;
}

VeAffineTransform VeNode::parentToNodeTransform()
{
    if (m_bInverseDirty) {
        // The inverse is computed only when marked stale and cached until the next change.
        m_sInverse = VeAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

VeAffineTransform VeNode::nodeToWorldTransform()
{
    VeAffineTransform t = nodeToParentTransform();
    // Each ancestor's transform is applied after the child's, walking up to the root, so the
    // result maps node points to world points.
    for (VeNode* p = m_pParent; p; p = p->getParent()) t = VeAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

VeAffineTransform VeNode::worldToNodeTransform()
{
    return VeAffineTransformInvert(nodeToWorldTransform());
}

VeRect VeNode::boundingBox()
{
    VeRect rect(0, 0, m_obContentSize.width, m_obContentSize.height);
    // The content rectangle is mapped into the parent's space and, with rotation, grows to the
    // enclosing axis-aligned box.
    return VeRectApplyAffineTransform(rect, nodeToParentTransform());
}

VePoint VeNode::convertToNodeSpace(const VePoint& worldPoint)
{
    return VePointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

VePoint VeNode::convertToWorldSpace(const VePoint& nodePoint)
{
    return VePointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

VePoint VeNode::convertToNodeSpaceAR(const VePoint& worldPoint)
{
    // Measured from the anchor point instead of the node's lower-left corner.
    return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

VePoint VeNode::convertToWorldSpaceAR(const VePoint& nodePoint)
{
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

VeComponent* VeNode::getComponent(const char* pName) const
{
    return m_pComponentContainer->get(pName);
}

bool VeNode::addComponent(VeComponent* pComponent)
{
    return m_pComponentContainer->add(pComponent);
}

bool VeNode::removeComponent(const char* pName)
{
    return m_pComponentContainer->remove(pName);
}

bool VeNode::removeComponentObject(VeComponent* pComponent)
{
    return m_pComponentContainer->removeObject(pComponent);
}

void VeNode::removeAllComponents()
{
    m_pComponentContainer->removeAll();
}

// ---------------------------------------------------------------------------------------------
// Colour nodes

unsigned char veCascadeParentOpacity(VeNode* parent)
{
    auto* p = dynamic_cast<VeRGBAProtocol*>(parent);
    // A parent that is not a colour node, or does not cascade, contributes full opacity.
    return (p && p->isCascadeOpacityEnabled()) ? p->getDisplayedOpacity() : 255;
}

VeColor3B veCascadeParentColor(VeNode* parent)
{
    auto* p = dynamic_cast<VeRGBAProtocol*>(parent);
    return (p && p->isCascadeColorEnabled()) ? p->getDisplayedColor() : veWHITE;
}

void veCascadeOpacityToChildren(VeNode* node, unsigned char displayedOpacity)
{
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(node->getChildren(), obj)
    {
        // Children that are not colour nodes are skipped, and their own children get nothing from
        // this call.
        if (auto* item = dynamic_cast<VeRGBAProtocol*>(obj)) item->updateDisplayedOpacity(displayedOpacity);
    }
}

void veCascadeColorToChildren(VeNode* node, const VeColor3B& displayedColor)
{
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(node->getChildren(), obj)
    {
        if (auto* item = dynamic_cast<VeRGBAProtocol*>(obj)) item->updateDisplayedColor(displayedColor);
    }
}

VeNodeRGBA* VeNodeRGBA::create()
{
    auto* pRet = new VeNodeRGBA();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    pRet->release();
    return nullptr;
}

bool VeNodeRGBA::init()
{
    if (!VeNode::init()) return false;
    resetColorAndOpacity();
    // A plain colour node does not pass its colour or opacity down unless enabled later.
    m_bCascadeOpacityEnabled = m_bCascadeColorEnabled = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Camera

VeCamera::VeCamera()
    : m_fEyeX(0), m_fEyeY(0), m_fEyeZ(FLT_EPSILON), m_fCenterX(0), m_fCenterY(0), m_fCenterZ(0), m_fUpX(0),
      m_fUpY(1), m_fUpZ(0)
{
    // Starts as identity, but m_bDirty decides whether applyViewMatrix rebuilds it.
    kmMat4Identity(&m_lookupMatrix);
}

void VeCamera::setEye(float x, float y, float z)
{
    m_fEyeX = x;
    m_fEyeY = y;
    m_fEyeZ = z;
    m_bDirty = true;
    // Any change to the camera counts as a scene change, so the next frame redraws.
    veSceneChanged();
}

void VeCamera::setCenter(float x, float y, float z)
{
    m_fCenterX = x;
    m_fCenterY = y;
    m_fCenterZ = z;
    m_bDirty = true;
    veSceneChanged();
}

void VeCamera::setUp(float x, float y, float z)
{
    m_fUpX = x;
    m_fUpY = y;
    m_fUpZ = z;
    m_bDirty = true;
    veSceneChanged();
}

void VeCamera::applyViewMatrix()
{
    // The look-at matrix is rebuilt only after a setter changed eye, center or up; the default eye
    // sits FLT_EPSILON in front of the center so the view direction is not zero.
    if (m_bDirty) {
        kmVec3 eye, center, up;
        kmVec3Fill(&eye, m_fEyeX, m_fEyeY, m_fEyeZ);
        kmVec3Fill(&center, m_fCenterX, m_fCenterY, m_fCenterZ);
        kmVec3Fill(&up, m_fUpX, m_fUpY, m_fUpZ);
        kmMat4LookAt(&m_lookupMatrix, &eye, &center, &up);
        m_bDirty = false;
    }
    kmGLMultMatrix(&m_lookupMatrix);
}

} // namespace ve
