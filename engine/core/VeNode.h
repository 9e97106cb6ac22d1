#pragma once
// The scene-graph element: placement, an ordered child list, a tag, and the glue to the
// scheduler and the action manager. The director draws a frame by visiting the running scene.

#include "engine/core/VeAffineTransform.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeGeometry.h"
#include "engine/core/VeObject.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/math/kmMat4.h"

#include <cstdint>

namespace ve {

class VeAction;
class VeActionManager;
class VeCamera;
class VeComponent;
class VeComponentContainer;
class VeGLProgram;
class VeGridBase;
class VeRGBAProtocol;
class VeScheduler;

enum { kVeNodeTagInvalid = -1 };

class VeNode : public VeObject {
public:
    VeNode();
    ~VeNode() override;

    static VeNode* create();
    virtual bool init();

    // Placement.
    virtual void setZOrder(int zOrder);
    virtual void storeZOrder(int zOrder)
    {
        if (zOrder == m_nZOrder) return;
        m_nZOrder = zOrder;
        markPlaceChanged();
    }
    virtual int getZOrder() const { return m_nZOrder; }
    virtual void setVertexZ(float vertexZ)
    {
        m_fVertexZ = vertexZ;
        markPictureChanged();
    }
    virtual float getVertexZ() const { return m_fVertexZ; }
    virtual void setScaleX(float fScaleX);
    virtual float getScaleX() const { return m_fScaleX; }
    virtual void setScaleY(float fScaleY);
    virtual float getScaleY() const { return m_fScaleY; }
    virtual void setScale(float scale);
    virtual float getScale() const { return m_fScaleX; }
    virtual void setScaleXY(float fScaleX, float fScaleY);
    // A setter given the value the node already holds changes nothing: the picture stays.
    virtual void setPosition(const VePoint& position)
    {
        if (position.x == m_obPosition.x && position.y == m_obPosition.y) return;
        m_obPosition = position;
        markMoved();
    }
    virtual const VePoint& getPosition() const { return m_obPosition; }
    virtual void setPositionXY(float x, float y);
    virtual void getPositionXY(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return m_obPosition.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return m_obPosition.y; }
    virtual void setSkewX(float fSkewX);
    virtual float getSkewX() const { return m_fSkewX; }
    virtual void setSkewY(float fSkewY);
    virtual float getSkewY() const { return m_fSkewY; }
    virtual void setAnchorPoint(const VePoint& anchorPoint);
    virtual const VePoint& getAnchorPoint() const { return m_obAnchorPoint; }
    virtual const VePoint& getAnchorPointInPoints() const { return m_obAnchorPointInPoints; }
    virtual void setContentSize(const VeSize& contentSize);
    virtual const VeSize& getContentSize() const { return m_obContentSize; }
    virtual void setVisible(bool visible)
    {
        if (visible != m_bVisible) markPictureChanged();
        m_bVisible = visible;
    }
    virtual bool isVisible() const { return m_bVisible; }
    virtual void setRotation(float fRotation);
    virtual float getRotation() const { return m_fRotationX; }
    virtual void setRotationX(float fRotationX);
    virtual float getRotationX() const { return m_fRotationX; }
    virtual void setRotationY(float fRotationY);
    virtual float getRotationY() const { return m_fRotationY; }
    virtual void setOrderOfArrival(unsigned int uOrderOfArrival)
    {
        if (uOrderOfArrival == m_uOrderOfArrival) return;
        m_uOrderOfArrival = uOrderOfArrival;
        markPictureChanged();
        markPlaceChanged();
    }
    virtual unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }
    virtual void setGLServerState(int glServerState) { m_eGLServerState = glServerState; }
    virtual int getGLServerState() const { return m_eGLServerState; }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }

    // Children.
    virtual void addChild(VeNode* child);
    virtual void addChildWithZOrder(VeNode* child, int zOrder);
    virtual void addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag);
    void addChild(VeNode* child, int zOrder) { addChildWithZOrder(child, zOrder); }
    void addChild(VeNode* child, int zOrder, int tag) { addChildWithZOrderAndTag(child, zOrder, tag); }
    virtual VeNode* getChildByTag(int tag);
    virtual VeArray* getChildren() { return m_pChildren; }
    virtual unsigned int getChildrenCount() const;
    virtual void setParent(VeNode* parent)
    {
        m_pParent = parent;
        markPlaceChanged();
    }
    virtual VeNode* getParent() { return m_pParent; }
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(VeNode* child);
    virtual void removeChildWithCleanup(VeNode* child, bool cleanup);
    void removeChild(VeNode* child, bool cleanup) { removeChildWithCleanup(child, cleanup); }
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTagWithCleanup(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(VeNode* child, int zOrder);
    virtual void sortAllChildren();

    // Grid, tag, user data, shader.
    virtual VeGridBase* getGrid() { return m_pGrid; }
    virtual void setGrid(VeGridBase* pGrid);
    virtual int getTag() const { return m_nTag; }
    virtual void setTag(int nTag) { m_nTag = nTag; }
    virtual void* getUserData() { return m_pUserData; }
    virtual void setUserData(void* pUserData) { m_pUserData = pUserData; }
    virtual VeObject* getUserObject() { return m_pUserObject; }
    virtual void setUserObject(VeObject* pUserObject);
    virtual VeGLProgram* getShaderProgram() { return m_pShaderProgram; }
    virtual void setShaderProgram(VeGLProgram* pShaderProgram);
    virtual VeCamera* getCamera();
    virtual bool isRunning() const { return m_bRunning; }
    // The node's colour and opacity, when it has them; answers without a cast, for the
    // widgets that tint their renderers many times while a layout is read.
    virtual VeRGBAProtocol* getRGBAProtocol() { return nullptr; }

    // Script hooks (inert without a script engine).
    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    int getScriptHandler() const { return m_nScriptHandler; }

    // Lifecycle.
    virtual void onEnter();
    virtual void onEnterTransitionFinished();
    virtual void onExit();
    virtual void onExitTransitionStarted();
    virtual void cleanup();
    virtual void draw() {}
    virtual void visit();

    // Actions and scheduling.
    virtual void setActionManager(VeActionManager* actionManager);
    virtual VeActionManager* getActionManager() { return m_pActionManager; }
    virtual void setScheduler(VeScheduler* scheduler);
    virtual VeScheduler* getScheduler() { return m_pScheduler; }
    VeAction* runAction(VeAction* action);
    void stopAllActions();
    void stopAction(VeAction* action);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void scheduleWithInterval(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval) { scheduleWithInterval(selector, interval); }
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();
    void update(float delta) override;

    // Transforms.
    virtual void updateTransform();
    virtual VeAffineTransform nodeToParentTransform();
    virtual VeAffineTransform parentToNodeTransform();
    virtual VeAffineTransform nodeToWorldTransform();
    virtual VeAffineTransform worldToNodeTransform();
    void transform();
    void transformAncestors();
    VeRect boundingBox();
    void setAdditionalTransform(const VeAffineTransform& additionalTransform);
    VePoint convertToNodeSpace(const VePoint& worldPoint);
    VePoint convertToWorldSpace(const VePoint& nodePoint);
    VePoint convertToNodeSpaceAR(const VePoint& worldPoint);
    VePoint convertToWorldSpaceAR(const VePoint& nodePoint);

    // A count that moves on whenever any node's place among its siblings may have changed, and
    // when this node's last did: a node whose own and whose ancestors' changes are all older than
    // a reading of the count is drawn, relative to every other such node, as it was then.
    static std::uint64_t placeRevision() { return s_uPlaceRevision; }
    std::uint64_t getPlaceChangedAt() const { return m_uPlaceChangedAt; }

    // Whether the node was in the picture of drawn frame `frame` (the director's count of frames
    // drawn, from 1): what a player saw while that frame was on screen. A node keeps the run of
    // drawn frames it was last drawn in without a break (a frame that skips drawing keeps the
    // picture, and breaks nothing); one drawn by its parent from its data rather than by its own
    // visit (a batched sprite, a bone's display) counts as that parent does.
    bool wasShownIn(unsigned int frame) const;
    // While the director draws the frame that it will present, that frame's number, so that each
    // node drawn notes it (noteShown); 0 otherwise, when a picture drawn is not shown.
    static void setShowingFrame(unsigned int frame) { s_uShowingFrame = frame; }

    // Components.
    VeComponent* getComponent(const char* pName) const;
    virtual bool addComponent(VeComponent* pComponent);
    virtual bool removeComponent(const char* pName);
    virtual bool removeComponentObject(VeComponent* pComponent);
    virtual void removeAllComponents();

protected:
    // Where the node is drawn among its siblings may have changed: a new parent (or none), a
    // new z-order or order of arrival. Drawing itself (sorting the children by those, the order of
    // arrival put back to 0) changes no node's place relative to another's.
    void markPlaceChanged() { m_uPlaceChangedAt = ++s_uPlaceRevision; }
    // A change to what this node draws. It counts only while the node is in the running scene:
    // a node outside it is not on screen, and its entering counts by itself.
    void markPictureChanged() const
    {
        if (m_bRunning) veSceneChanged();
    }
    // A visit that draws the node calls it: the node is in the picture of the frame being drawn.
    void noteShown()
    {
        const unsigned int frame = s_uShowingFrame;
        if (frame == 0 || frame == m_uShownUntil) return;
        if (m_uShownUntil + 1 != frame) m_uShownFrom = frame;
        m_uShownUntil = frame;
    }
    // Whether the children are drawn by their own visits; a node that draws them from their data
    // says no, and answers for them in wasShownIn.
    virtual bool visitsChildren() const { return true; }
    void childrenAlloc();
    void detachChild(VeNode* child, bool doCleanup);
    void insertChild(VeNode* child, int z);
    // A move changes the translation only; every other transform change also changes the
    // transform's shape (m_bTransformShapeChanged).
    void markMoved()
    {
        markPictureChanged();
        m_bTransformDirty = true;
        m_bInverseDirty = true;
        m_bTransformChanged = true;
    }
    void markTransformDirty()
    {
        markMoved();
        m_bTransformShapeChanged = true;
    }
    // Brings m_sTransform up to date when it is dirty. The common node, neither rotated nor
    // skewed and with no additional transform waiting, takes an inline road to the values the
    // general computation gives: thousands of moved sprites a frame take it.
    void refreshTransform()
    {
        if (m_bTransformDirty && !computePlainTransform()) computeGeneralTransform();
    }
    bool hasPlainTransform() const
    {
        return m_fRotationX == 0 && m_fRotationY == 0 && m_fSkewX == 0 && m_fSkewY == 0 && !m_bAdditionalTransformDirty;
    }
    // The transform the node would have at `position` when it has a plain one.
    VeAffineTransform plainTransformAt(const VePoint& position) const
    {
        float x = position.x;
        float y = position.y;
        if (m_bIgnoreAnchorPointForPosition) {
            x += m_obAnchorPointInPoints.x;
            y += m_obAnchorPointInPoints.y;
        }
        x += -m_obAnchorPointInPoints.x * m_fScaleX;
        y += -m_obAnchorPointInPoints.y * m_fScaleY;
        // The zero terms keep the signs of zero the general computation gives.
        return VeAffineTransform{m_fScaleX, 0.0f * m_fScaleX, -0.0f * m_fScaleY, m_fScaleY, x, y};
    }
    // The inline road; says whether it applied.
    bool computePlainTransform()
    {
        if (!hasPlainTransform()) return false;
        m_sTransform = plainTransformAt(m_obPosition);
        m_bTransformDirty = false;
        return true;
    }
    void computeGeneralTransform();

    // What moving a node and updating its transform touch comes first, in as few cache lines
    // as it fits: a frame may move thousands of nodes. A move writes only the first line of a
    // node that starts on one (sprites do).
    bool m_bRunning = false;
    bool m_bTransformDirty = true;
    bool m_bInverseDirty = true;
    bool m_bAdditionalTransformDirty = false;
    bool m_bVisible = true;
    bool m_bIgnoreAnchorPointForPosition = false;
    bool m_bReorderChildDirty = false;
    // Set with every change of position, scale, rotation, skew or anchor, and kept until taken
    // by whoever draws the node from its own copy of it (a batched sprite's quad): unlike
    // m_bTransformDirty, reading the transform does not clear it.
    bool m_bTransformChanged = true;
    VePoint m_obPosition;
    VeArray* m_pChildren = nullptr;
    VeNode* m_pParent = nullptr;
    // Set with every transform change but a move, and kept until taken by whoever keeps the
    // transform less its translation (a batched sprite's quad, so that a move only shifts it).
    bool m_bTransformShapeChanged = true;
    float m_fRotationX = 0.0f;
    float m_fRotationY = 0.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fVertexZ = 0.0f;
    float m_fSkewX = 0.0f;
    float m_fSkewY = 0.0f;
    VePoint m_obAnchorPointInPoints;
    VeAffineTransform m_sTransform = VeAffineTransformIdentity;
    VePoint m_obAnchorPoint;
    VeSize m_obContentSize;
    VeAffineTransform m_sAdditionalTransform = VeAffineTransformIdentity;
    VeAffineTransform m_sInverse = VeAffineTransformIdentity;
    VeCamera* m_pCamera = nullptr;
    VeGridBase* m_pGrid = nullptr;
    int m_nZOrder = 0;
    int m_nTag = kVeNodeTagInvalid;
    void* m_pUserData = nullptr;
    VeObject* m_pUserObject = nullptr;
    VeGLProgram* m_pShaderProgram = nullptr;
    int m_eGLServerState = 0;
    unsigned int m_uOrderOfArrival = 0;
    std::uint64_t m_uPlaceChangedAt = 0;
    static std::uint64_t s_uPlaceRevision;
    // The run of drawn frames the node was last drawn in, first and last (0: never drawn).
    unsigned int m_uShownFrom = 0;
    unsigned int m_uShownUntil = 0;
    static unsigned int s_uShowingFrame;
    VeScheduler* m_pScheduler;
    VeActionManager* m_pActionManager;
    int m_nScriptHandler = 0;
    int m_nUpdateScriptHandler = 0;
    int m_eScriptType = 0;
    VeComponentContainer* m_pComponentContainer;
};

// Colour and opacity, real and displayed, optionally cascaded to children that implement it.
struct VeColor3B {
    unsigned char r, g, b;
    bool operator==(const VeColor3B& o) const { return r == o.r && g == o.g && b == o.b; }
};
static constexpr VeColor3B veWHITE{255, 255, 255};
static constexpr VeColor3B veBLACK{0, 0, 0};

class VeRGBAProtocol {
public:
    virtual ~VeRGBAProtocol() = default;
    virtual void setColor(const VeColor3B& color) = 0;
    virtual const VeColor3B& getColor() = 0;
    virtual const VeColor3B& getDisplayedColor() = 0;
    virtual unsigned char getDisplayedOpacity() = 0;
    virtual unsigned char getOpacity() = 0;
    virtual void setOpacity(unsigned char opacity) = 0;
    virtual void setOpacityModifyRGB(bool bValue) = 0;
    virtual bool isOpacityModifyRGB() = 0;
    virtual bool isCascadeColorEnabled() = 0;
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled) = 0;
    virtual void updateDisplayedColor(const VeColor3B& color) = 0;
    virtual bool isCascadeOpacityEnabled() = 0;
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) = 0;
    virtual void updateDisplayedOpacity(unsigned char opacity) = 0;
};

// Shared cascading rules.
unsigned char veCascadeParentOpacity(VeNode* parent);
VeColor3B veCascadeParentColor(VeNode* parent);
void veCascadeOpacityToChildren(VeNode* node, unsigned char displayedOpacity);
void veCascadeColorToChildren(VeNode* node, const VeColor3B& displayedColor);
// A real channel modulated by the parent's displayed one (integer product / 255, truncated).
inline unsigned char veModulateChannel(unsigned char real, unsigned char parent)
{
    return static_cast<unsigned char>(real * parent / 255.0);
}

// Colour and opacity for any node class: the colour node and the colour layer are this over
// VeNode and over VeLayer.
template <class Base>
class VeRGBAImpl : public Base, public VeRGBAProtocol {
public:
    VeRGBAProtocol* getRGBAProtocol() override { return this; }
    unsigned char getOpacity() override { return m_cRealOpacity; }
    unsigned char getDisplayedOpacity() override { return m_cDisplayedOpacity; }
    // Only a change of the opacity or colour displayed changes the picture.
    void setOpacity(unsigned char opacity) override
    {
        m_cRealOpacity = opacity;
        if (m_bCascadeOpacityEnabled) {
            updateDisplayedOpacity(veCascadeParentOpacity(this->m_pParent));
            return;
        }
        if (opacity != m_cDisplayedOpacity) this->markPictureChanged();
        m_cDisplayedOpacity = opacity;
    }
    void updateDisplayedOpacity(unsigned char parentOpacity) override
    {
        const unsigned char displayed = veModulateChannel(m_cRealOpacity, parentOpacity);
        if (displayed != m_cDisplayedOpacity) this->markPictureChanged();
        m_cDisplayedOpacity = displayed;
        if (m_bCascadeOpacityEnabled) veCascadeOpacityToChildren(this, m_cDisplayedOpacity);
    }
    bool isCascadeOpacityEnabled() override { return m_bCascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override
    {
        m_bCascadeOpacityEnabled = cascadeOpacityEnabled;
    }
    const VeColor3B& getColor() override { return m_tRealColor; }
    const VeColor3B& getDisplayedColor() override { return m_tDisplayedColor; }
    void setColor(const VeColor3B& color) override
    {
        m_tRealColor = color;
        if (m_bCascadeColorEnabled) {
            updateDisplayedColor(veCascadeParentColor(this->m_pParent));
            return;
        }
        if (!(color == m_tDisplayedColor)) this->markPictureChanged();
        m_tDisplayedColor = color;
    }
    void updateDisplayedColor(const VeColor3B& parentColor) override
    {
        const VeColor3B displayed{veModulateChannel(m_tRealColor.r, parentColor.r),
                                  veModulateChannel(m_tRealColor.g, parentColor.g),
                                  veModulateChannel(m_tRealColor.b, parentColor.b)};
        if (!(displayed == m_tDisplayedColor)) this->markPictureChanged();
        m_tDisplayedColor = displayed;
        if (m_bCascadeColorEnabled) veCascadeColorToChildren(this, m_tDisplayedColor);
    }
    bool isCascadeColorEnabled() override { return m_bCascadeColorEnabled; }
    void setCascadeColorEnabled(bool cascadeColorEnabled) override { m_bCascadeColorEnabled = cascadeColorEnabled; }
    void setOpacityModifyRGB(bool bValue) override {}
    bool isOpacityModifyRGB() override { return false; }

protected:
    // Both opacities 255, both colours white (the cascade flags are the caller's).
    void resetColorAndOpacity()
    {
        m_cDisplayedOpacity = m_cRealOpacity = 255;
        m_tDisplayedColor = m_tRealColor = veWHITE;
    }

    unsigned char m_cDisplayedOpacity = 255;
    unsigned char m_cRealOpacity = 255;
    VeColor3B m_tDisplayedColor = veWHITE;
    VeColor3B m_tRealColor = veWHITE;
    bool m_bCascadeColorEnabled = false;
    bool m_bCascadeOpacityEnabled = false;
};

class VeNodeRGBA : public VeRGBAImpl<VeNode> {
public:
    VeNodeRGBA() = default;
    static VeNodeRGBA* create();
    bool init() override;
};

// Per-node view matrix, created on request; nothing moves it, so it applies the identity.
class VeCamera : public VeObject {
public:
    VeCamera();
    void applyViewMatrix();
    void setEye(float x, float y, float z);
    void setCenter(float x, float y, float z);
    void setUp(float x, float y, float z);
    bool isDirty() const { return m_bDirty; }

private:
    float m_fEyeX, m_fEyeY, m_fEyeZ;
    float m_fCenterX, m_fCenterY, m_fCenterZ;
    float m_fUpX, m_fUpY, m_fUpZ;
    bool m_bDirty = false;
    kmMat4 m_lookupMatrix;
};

} // namespace ve
