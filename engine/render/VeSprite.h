#pragma once
// A node showing a rectangle of a texture: one quad of four coloured, textured vertices, drawn as
// one triangle strip. While a batch node adopts it, it only keeps its quad current in the batch
// node's atlas (the atlas index says where) and the batch node draws.

#include "engine/core/VeAffineTransform.h"
#include "engine/core/VeNode.h"
#include "engine/render/VeProtocols.h"
#include "engine/render/VeTypes.h"

#include <cstddef>

namespace ve {

class VeSpriteBatchNode;
class VeSpriteFrame;
class VeTexture2D;
class VeTextureAtlas;

constexpr unsigned int kVeSpriteIndexNotInitialized = 0xffffffff;

class VeSprite : public VeNodeRGBA, public VeTextureProtocol {
public:
    static VeSprite* createWithTexture(VeTexture2D* pTexture);
    // Null when the image cannot be loaded.
    static VeSprite* create(const char* pszFileName);
    // Null for a null frame.
    static VeSprite* createWithSpriteFrame(VeSpriteFrame* pSpriteFrame);
    // Null when the sprite-frame cache holds no frame (nor alias) of that name.
    static VeSprite* createWithSpriteFrameName(const char* pszSpriteFrameName);
    // The shared white texture over an empty rect: nothing shows until a rect is set.
    static VeSprite* createEmpty();

    VeSprite() = default;
    ~VeSprite() override;
    // Sprites start on a cache line (see the quad update's fields below). The library's aligned
    // allocation costs a few times a plain one, and a layout builds sprites by the hundred, so
    // the block comes from malloc with room to align in.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    bool init() override;
    virtual bool initWithTexture(VeTexture2D* pTexture);
    virtual bool initWithTextureRect(VeTexture2D* pTexture, const VeRect& rect);
    virtual bool initWithTextureRectRotated(VeTexture2D* pTexture, const VeRect& rect, bool rotated);
    // False for a null frame or an unknown name: frames come from sheet files, so a bad name
    // is bad input, not a programmer error.
    virtual bool initWithSpriteFrame(VeSpriteFrame* pSpriteFrame);
    virtual bool initWithSpriteFrameName(const char* pszSpriteFrameName);
    virtual bool initWithFile(const char* pszFilename);
    virtual bool initWithFileRect(const char* pszFilename, const VeRect& rect);

    // Texture and blending.
    void setTexture(VeTexture2D* texture) override;
    VeTexture2D* getTexture() override { return m_pobTexture; }
    void setBlendFunc(_veBlendFunc blendFunc) override
    {
        m_sBlendFunc = blendFunc;
        markPictureChanged();
    }
    _veBlendFunc getBlendFunc() override { return m_sBlendFunc; }
    virtual void updateBlendFunc();

    // Batching.
    virtual VeSpriteBatchNode* getBatchNode() { return m_pobBatchNode; }
    // The batch node sets the atlas and the atlas index after adopting the sprite.
    virtual void setBatchNode(VeSpriteBatchNode* pobSpriteBatchNode);
    VeTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas; }
    void setTextureAtlas(VeTextureAtlas* pobTextureAtlas) { m_pobTextureAtlas = pobTextureAtlas; }
    unsigned int getAtlasIndex() const { return m_uAtlasIndex; }
    void setAtlasIndex(unsigned int uAtlasIndex) { m_uAtlasIndex = uAtlasIndex; }
    virtual bool isDirty() { return m_bDirty || (m_pobBatchNode && m_bTransformChanged); }
    virtual void setDirty(bool bDirty)
    {
        m_bDirty = bDirty;
        if (bDirty) markPictureChanged();
    }
    virtual void setDirtyRecursively(bool bValue);
    virtual void setReorderChildDirtyRecursively();

    // Texture rectangle, in points.
    virtual void setTextureRect(const VeRect& rect);
    virtual void setTextureRectRotated(const VeRect& rect, bool rotated, const VeSize& untrimmedSize);
    virtual void setVertexRect(const VeRect& rect) { m_obRect = rect; }
    virtual void setTextureCoords(VeRect rect);
    const VeRect& getTextureRect() const { return m_obRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    const VePoint& getOffsetPosition() const { return m_obOffsetPosition; }
    // The frame offset before flipping, in points (set by sprite frames).
    void setUnflippedOffsetPositionFromCenter(const VePoint& offset) { m_obUnflippedOffsetPositionFromCenter = offset; }
    const _veV3F_C4B_T2F_Quad& getQuad() const;

    // Sprite frames: showing one takes its texture (unless batched), rect, rotation, offset and
    // untrimmed size (a null frame changes nothing); displayFrame builds a new frame from what
    // the sprite shows now.
    virtual void setDisplayFrame(VeSpriteFrame* pNewFrame);
    virtual bool isFrameDisplayed(VeSpriteFrame* pFrame);
    virtual VeSpriteFrame* displayFrame();
    // Frame `frameIndex` of a named animation of the animation cache; a missing animation or
    // index is logged and leaves the picture as it is.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    void setFlipX(bool bFlipX);
    bool isFlipX() const { return m_bFlipX; }
    void setFlipY(bool bFlipY);
    bool isFlipY() const { return m_bFlipY; }

    // Node overrides.
    // A move only marks the node, as for any node. Sealed here, so that code holding a sprite
    // moves it without the virtual call: a call through the table must first load the table's
    // address from the sprite, and a frame that moves thousands of sprites waits on each of
    // those loads, where the move itself only stores.
    void setPosition(const VePoint& position) final { VeNodeRGBA::setPosition(position); }
    void setVertexZ(float fVertexZ) override;
    void setVisible(bool bVisible) override;
    void addChildWithZOrderAndTag(VeNode* pChild, int zOrder, int tag) override;
    void removeChildWithCleanup(VeNode* pChild, bool bCleanup) override;
    void removeAllChildrenWithCleanup(bool bCleanup) override;
    void reorderChild(VeNode* pChild, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    void updateTransform() override;
    // The quad update brings the transform up to date without the virtual call
    // (VeNode::refreshTransform), so a sprite's transform is the node's.
    VeAffineTransform nodeToParentTransform() final { return VeNodeRGBA::nodeToParentTransform(); }
    // Asks the CPU for what updateTransform reads, ahead of the call: a batch node walks
    // thousands of sprites that the frame's moves have pushed out of the cache. A moved
    // sprite's update reads the node's first line and the line of the quad update's fields.
    void prefetchForUpdate() const
    {
        __builtin_prefetch(&m_bTransformDirty);
        __builtin_prefetch(&m_pobTextureAtlas);
    }

    // Colour overrides.
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    void setColor(const VeColor3B& color3) override;
    void updateDisplayedColor(const VeColor3B& parentColor) override;
    void setOpacityModifyRGB(bool bValue) override;
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }

protected:
    // Drawn with blending off: nothing of what is below could show through.
    bool coversWhatIsBelow();
    void updateColor();
    // The colour the quad multiplies the texture by (with the opacity): the displayed colour,
    // unless the texture already holds it.
    virtual VeColor3B quadTint() const { return m_tDisplayedColor; }
    void setQuadVerticesFromRect();
    // Marks a batched sprite for a quad update, for what is not its transform (transform changes
    // mark the node itself); its sprite children follow when the update runs.
    void markDirtyForBatch();
    // The sprite's quad in the batch node's atlas, or null while it has none there.
    _veV3F_C4B_T2F_Quad* atlasSlot() const;

    // Whether the quad can follow a move by shifting m_movedQuad: batched straight under the
    // batch node, with no children, shown, a plain transform (VeNode::hasPlainTransform) that
    // does not ignore the anchor, and its shape unchanged since (VeNode::m_bTransformShapeChanged).
    bool canShiftQuad() const { return m_bQuadShiftable && !m_bDirty && !m_bTransformShapeChanged; }
    // The full quad update; keeps m_movedQuad for the moves that follow when it can.
    void computeQuad();
    // A move's quad update: the kept quad shifted to the new position, the vertices the full
    // update computes (the same products and sums, up to the sign of a zero), with the node's
    // transform left to be computed when asked for.
    void shiftQuad(_veV3F_C4B_T2F_Quad& quad) const
    {
        const float tx = m_obPosition.x + m_movedQuad.shiftX;
        const float ty = m_obPosition.y + m_movedQuad.shiftY;
        const float z = m_movedQuad.z;
        quad.bl.vertices = {m_movedQuad.left + tx, m_movedQuad.bottom + ty, z};
        quad.br.vertices = {m_movedQuad.right + tx, m_movedQuad.bottom + ty, z};
        quad.tl.vertices = {m_movedQuad.left + tx, m_movedQuad.top + ty, z};
        quad.tr.vertices = {m_movedQuad.right + tx, m_movedQuad.top + ty, z};
    }

    // What the quad update reads and writes, together from a cache line's start: a batch may
    // update thousands of sprites a frame, each one a cache miss per line it touches. A moved
    // sprite's update needs the node's first line and this one only. The alignment also starts
    // the sprite on a line, which puts the fields a move writes in one.
    alignas(64) VeTextureAtlas* m_pobTextureAtlas = nullptr;
    unsigned int m_uAtlasIndex = kVeSpriteIndexNotInitialized;
    bool m_bDirty = false;
    bool m_bHasChildren = false;
    bool m_bShouldBeHidden = false;
    // Whether the vertices are in the atlas only (see m_sQuad).
    bool m_bVerticesInAtlas = false;
    bool m_bQuadShiftable = false;
    // The quad at position zero: its corners' products with the transform's linear part, the
    // anchor's shift and the depth.
    struct MovedQuad {
        float left, right, bottom, top;
        float shiftX, shiftY;
        float z;
    } m_movedQuad{};
    VeSpriteBatchNode* m_pobBatchNode = nullptr;
    VeAffineTransform m_transformToBatch = VeAffineTransformIdentity;
    VePoint m_obOffsetPosition;
    VeRect m_obRect;
    bool m_bRectRotated = false;
    _veBlendFunc m_sBlendFunc = kVeBlendFuncPremultiplied;
    VeTexture2D* m_pobTexture = nullptr;
    VePoint m_obUnflippedOffsetPositionFromCenter;
    // While batched, the vertices are written straight into the atlas (m_bVerticesInAtlas) and
    // getQuad() brings them back; colours and texture coordinates go to both places.
    mutable _veV3F_C4B_T2F_Quad m_sQuad{};
    bool m_bOpacityModifyRGB = false;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
};

} // namespace ve
