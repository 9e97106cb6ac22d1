/*
 * Cuts one texture region into nine sprites inside a batch node and stretches them to the node's
 * content size. Every init path, setCapInsets (reached from the side-inset setters through
 * applyInsets) and changeSpriteFrame end in rebuildPieces. rebuildPieces detaches the batch, drops
 * the old pieces, cuts new ones and reattaches the batch. Size changes only set m_bPiecesDirty;
 * visit then calls placePieces before drawing, which scales the centre and edges and positions all
 * nine from the corner sizes. Opacity and colour are stored here and pushed to every sprite in the
 * batch.
 */
#include "engine/ui/VeScale9Sprite.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/core/VeAffineTransform.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"
#include "engine/sprites/VeSpriteBatchNode.h"
#include "engine/sprites/VeSpriteFrame.h"
#include "engine/sprites/VeSpriteFrameCache.h"

#include <cstdio>

namespace ve::extension {

namespace {
// Batch capacity: one sprite per piece.
constexpr unsigned int kPieceCapacity = 9;
// Tags given to the pieces inside the batch, one per region.
enum PieceTag { kCenter = 0, kTop, kLeft, kRight, kBottom, kTopRight, kTopLeft, kBottomRight, kBottomLeft };
} // namespace

VeScale9Sprite::~VeScale9Sprite()
{
    // Each piece pointer and the batch hold a reference of their own, dropped here.
    VE_SAFE_RELEASE(m_pTopLeft);
    VE_SAFE_RELEASE(m_pTop);
    VE_SAFE_RELEASE(m_pTopRight);
    VE_SAFE_RELEASE(m_pLeft);
    VE_SAFE_RELEASE(m_pCenter);
    VE_SAFE_RELEASE(m_pRight);
    VE_SAFE_RELEASE(m_pBottomLeft);
    VE_SAFE_RELEASE(m_pBottom);
    VE_SAFE_RELEASE(m_pBottomRight);
    VE_SAFE_RELEASE(m_pPieceBatch);
}

// A failed init releases the sprite and returns null; a successful one hands back an autoreleased
// sprite.
VeScale9Sprite* VeScale9Sprite::create()
{
    auto* s = new VeScale9Sprite();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    s->release();
    return nullptr;
}

bool VeScale9Sprite::init()
{
    if (!VeNodeRGBA::init()) return false;
    // With no batch nothing is cut, so a plain create yields an empty node that a later init or
    // changeSpriteFrame fills.
    return initWithBatchNode(nullptr, VeRectZero, VeRectZero);
}

bool VeScale9Sprite::initWithBatchNode(VeSpriteBatchNode* batchNode, const VeRect& rect, bool rotated,
                                       const VeRect& capInsets)
{
    // Only a real batch is cut and centred; with a null batch the call still succeeds and leaves
    // the node empty.
    if (batchNode) {
        rebuildPieces(batchNode, rect, rotated, capInsets);
        setAnchorPoint(VePoint(0.5f, 0.5f));
    }
    // Placement is left to the next visit whichever branch ran.
    m_bPiecesDirty = true;
    markPictureChanged();
    return true;
}

bool VeScale9Sprite::initWithBatchNode(VeSpriteBatchNode* batchNode, const VeRect& rect, const VeRect& capInsets)
{
    return initWithBatchNode(batchNode, rect, false, capInsets);
}

bool VeScale9Sprite::initWithFile(const char* file, const VeRect& rect, const VeRect& capInsets)
{
    VeSpriteBatchNode* batch = file ? VeSpriteBatchNode::create(file, kPieceCapacity) : nullptr;
    // A null file or an image that fails to load is reported on stderr, but initialization still
    // goes on with a null batch and returns true.
    if (!batch) std::fprintf(stderr, "ui: nine-slice image \"%s\" cannot be loaded\n", file ? file : "");
    return initWithBatchNode(batch, rect, capInsets);
}

bool VeScale9Sprite::initWithFile(const char* file, const VeRect& rect) { return initWithFile(file, rect, VeRectZero); }

bool VeScale9Sprite::initWithFile(const VeRect& capInsets, const char* file)
{
    return initWithFile(file, VeRectZero, capInsets);
}

bool VeScale9Sprite::initWithFile(const char* file) { return initWithFile(file, VeRectZero, VeRectZero); }

bool VeScale9Sprite::initWithSpriteFrame(VeSpriteFrame* frame, const VeRect& capInsets)
{
    // Unlike initWithFile, a missing frame or texture makes initialization fail.
    if (!frame || !frame->getTexture()) return false;
    VeSpriteBatchNode* batch = VeSpriteBatchNode::createWithTexture(frame->getTexture(), kPieceCapacity);
    return initWithBatchNode(batch, frame->getRect(), frame->isRotated(), capInsets);
}

bool VeScale9Sprite::initWithSpriteFrame(VeSpriteFrame* frame) { return initWithSpriteFrame(frame, VeRectZero); }

bool VeScale9Sprite::initWithSpriteFrameName(const char* name, const VeRect& capInsets)
{
    // The name is looked up in the shared sprite frame cache; an unknown or null name returns
    // false.
    VeSpriteFrame* frame = name ? VeSpriteFrameCache::instance()->getSpriteFrameByName(name) : nullptr;
    if (!frame) return false;
    return initWithSpriteFrame(frame, capInsets);
}

bool VeScale9Sprite::initWithSpriteFrameName(const char* name) { return initWithSpriteFrameName(name, VeRectZero); }

void VeScale9Sprite::changeSpriteFrame(VeSpriteFrame* frame)
{
    if (!frame || !frame->getTexture()) return;
    VeSpriteBatchNode* batch = VeSpriteBatchNode::createWithTexture(frame->getTexture(), kPieceCapacity);
    rebuildPieces(batch, frame->getRect(), frame->isRotated(), VeRectZero);
    // The new frame is cut with zero caps, which rebuildPieces turns into thirds, so the side
    // insets are reset to match.
    m_leftInset = m_topInset = m_rightInset = m_bottomInset = 0.0f;
}

void VeScale9Sprite::releasePieces()
{
    VE_SAFE_RELEASE_NULL(m_pCenter);
    VE_SAFE_RELEASE_NULL(m_pTop);
    VE_SAFE_RELEASE_NULL(m_pTopLeft);
    VE_SAFE_RELEASE_NULL(m_pTopRight);
    VE_SAFE_RELEASE_NULL(m_pLeft);
    VE_SAFE_RELEASE_NULL(m_pRight);
    VE_SAFE_RELEASE_NULL(m_pBottomLeft);
    VE_SAFE_RELEASE_NULL(m_pBottom);
    VE_SAFE_RELEASE_NULL(m_pBottomRight);
}

VeSprite* VeScale9Sprite::makePiece(const VeRect& region, int zOrder, int tag)
{
    // The reference from new is the one the member pointer keeps and releasePieces drops; the
    // batch takes a second one as the piece's parent.
    auto* piece = new VeSprite();
    piece->initWithTextureRectRotated(m_pPieceBatch->getTexture(), region, m_bImageRotated);
    m_pPieceBatch->addChildWithZOrderAndTag(piece, zOrder, tag);
    return piece;
}

bool VeScale9Sprite::rebuildPieces(VeSpriteBatchNode* batchNode, const VeRect& rectIn, bool rotated,
                                   const VeRect& capInsets)
{
    m_bImageRotated = rotated;
    const unsigned char opacity = getOpacity();
    const VeColor3B color = getColor();
    // Detaches the batch from this node; it is added back at the end of a successful cut.
    removeAllChildrenWithCleanup(true);
    releasePieces();
    // Releasing only when the batch differs keeps a batch passed in again from losing its last
    // reference before it is retained.
    if (batchNode != m_pPieceBatch) {
        VE_SAFE_RELEASE(m_pPieceBatch);
        m_pPieceBatch = batchNode;
        VE_SAFE_RETAIN(m_pPieceBatch);
    }
    // With no batch the old pieces are gone and none are made, so placePieces later does nothing.
    if (!m_pPieceBatch) return true;
    // Removes the old piece sprites from the batch, whether it is new or reused.
    m_pPieceBatch->removeAllChildrenWithCleanup(true);
    m_capInsets = capInsets;

    VeTexture2D* texture = m_pPieceBatch->getTexture();
    // A zero rect means the whole texture.
    VeRect rect = rectIn;
    if (rect.equals(VeRectZero)) {
        // The whole texture; an image that did not load leaves an empty nine-slice.
        const VeSize textureSize = texture ? texture->getContentSize() : VeSizeZero;
        rect = VeRect(0, 0, textureSize.width, textureSize.height);
    }
    m_imageRect = rect;
    m_imageSize = rect.size;
    // Each rebuild resets the preferred size to the image size; callers that keep another size
    // restore it afterwards, as setCapInsets does.
    m_preferredSize = m_imageSize;
    m_usedCapInsets = capInsets;
    // No texture: the node takes the rect's size but has no pieces, and the batch is not re-added.
    if (!texture) {
        VeNodeRGBA::setContentSize(rect.size);
        m_bPiecesDirty = true;
        markPictureChanged();
        return true;
    }

    const float w = rect.size.width;
    const float h = rect.size.height;
    // Zero caps split the image into thirds: a 90x60 image gets caps (30, 20, 30, 20), so every
    // column is 30 wide and every row 20 high.
    if (m_usedCapInsets.equals(VeRectZero)) m_usedCapInsets = VeRect(w / 3, h / 3, w / 3, h / 3);
    const float leftW = m_usedCapInsets.origin.x;
    const float centerW = m_usedCapInsets.size.width;
    // The right column and bottom row take whatever the caps leave; caps wider than the image
    // would make them negative.
    const float rightW = w - (leftW + centerW);
    const float topH = m_usedCapInsets.origin.y;
    const float centerH = m_usedCapInsets.size.height;
    const float bottomH = h - (topH + centerH);

    // Regions in the image's own upright space, origin top left, y down.
    const float x0 = 0, x1 = leftW, x2 = leftW + centerW;
    const float y0 = 0, y1 = topH, y2 = topH + centerH;
    // Maps a region given in upright image coordinates to the texture rect the piece reads.
    auto region = [&](float x, float y, float rw, float rh) {
        if (!rotated) {
            // Unrotated, the region is only shifted by the rect's origin: with origin (100, 40),
            // the top-left region (0, 0, 30, 20) reads texture rect (100, 40, 30, 20).
            const VeAffineTransform t = VeAffineTransformTranslate(VeAffineTransformIdentity, rect.origin.x, rect.origin.y);
            return VeRectApplyAffineTransform(VeRect(x, y, rw, rh), t);
        }
        // Stored a quarter turn: the region keeps its size and takes the origin of its turned box.
        return VeRect(rect.origin.x + rect.size.height - (y + rh), rect.origin.y + x, rw, rh);
    };
    // Z order 0 for the centre, 1 for the edges and 2 for the corners, so corners draw over any
    // overlap.
    m_pCenter = makePiece(region(x1, y1, centerW, centerH), 0, kCenter);
    m_pTop = makePiece(region(x1, y0, centerW, topH), 1, kTop);
    m_pBottom = makePiece(region(x1, y2, centerW, bottomH), 1, kBottom);
    m_pLeft = makePiece(region(x0, y1, leftW, centerH), 1, kLeft);
    m_pRight = makePiece(region(x2, y1, rightW, centerH), 1, kRight);
    m_pTopLeft = makePiece(region(x0, y0, leftW, topH), 2, kTopLeft);
    m_pTopRight = makePiece(region(x2, y0, rightW, topH), 2, kTopRight);
    m_pBottomLeft = makePiece(region(x0, y2, leftW, bottomH), 2, kBottomLeft);
    m_pBottomRight = makePiece(region(x2, y2, rightW, bottomH), 2, kBottomRight);

    // Unlike the no-texture path, this goes through the override, whose equality check may skip
    // marking, which is why the flag is set by hand below.
    setContentSize(rect.size);
    // New pieces stand at the origin until placed, whether or not the size changed.
    m_bPiecesDirty = true;
    markPictureChanged();
    addChild(m_pPieceBatch);
    // New sprites start with default opacity and colour, so from the second build on they take the
    // values read before the old pieces were dropped.
    if (m_bPiecesBuilt) {
        setOpacity(opacity);
        setColor(color);
    }
    m_bPiecesBuilt = true;
    return true;
}

void VeScale9Sprite::setContentSize(const VeSize& size)
{
    // An unchanged size keeps the pieces where they are and skips the redraw request.
    if (size.width == m_obContentSize.width && size.height == m_obContentSize.height) return;  // pieces in place
    VeNodeRGBA::setContentSize(size);
    m_bPiecesDirty = true;
    markPictureChanged();
}

void VeScale9Sprite::setPreferredSize(const VeSize& size)
{
    // Also resizes the node, so the preferred size and content size stay equal here.
    setContentSize(size);
    m_preferredSize = size;
}

void VeScale9Sprite::setCapInsets(const VeRect& capInsets)
{
    if (!m_pPieceBatch) return;
    // rebuildPieces resets the content size to the image size, so the current size is saved and
    // put back after the recut.
    const VeSize contentSize = m_obContentSize;
    rebuildPieces(m_pPieceBatch, m_imageRect, m_bImageRotated, capInsets);
    setContentSize(contentSize);
}

void VeScale9Sprite::applyInsets()
{
    VeRect insets;
    // When all four insets are zero, insets stays default-constructed and passes to setCapInsets
    // as is.
    if (m_leftInset != 0 || m_topInset != 0 || m_rightInset != 0 || m_bottomInset != 0) {
        const float w = m_imageRect.size.width;
        const float h = m_imageRect.size.height;
        if (m_bImageRotated) {
            // For a rotated image the rect's origin takes the bottom and left insets, in that
            // order.
            insets = VeRect(m_bottomInset, m_leftInset, w - m_rightInset - m_leftInset, h - m_topInset - m_bottomInset);
        } else {
            // The origin is the left and top inset and the size is what remains between them: a
            // 90x60 image with left 10, right 20, top 5 and bottom 15 gives (10, 5, 60, 40).
            insets = VeRect(m_leftInset, m_topInset, w - m_leftInset - m_rightInset, h - m_topInset - m_bottomInset);
        }
    }
    setCapInsets(insets);
}

void VeScale9Sprite::setLeftInset(float value)
{
    m_leftInset = value;
    applyInsets();
}

void VeScale9Sprite::setTopInset(float value)
{
    m_topInset = value;
    applyInsets();
}

void VeScale9Sprite::setRightInset(float value)
{
    m_rightInset = value;
    applyInsets();
}

void VeScale9Sprite::setBottomInset(float value)
{
    m_bottomInset = value;
    applyInsets();
}

void VeScale9Sprite::visit()
{
    // Placement happens at most once per draw after a size change or rebuild, before the batch and
    // its pieces are visited.
    if (m_bPiecesDirty) {
        placePieces();
        m_bPiecesDirty = false;
    }
    VeNodeRGBA::visit();
}

void VeScale9Sprite::placePieces()
{
    // No pieces exist without a batch with a texture, so there is nothing to place.
    if (!m_pTopLeft || !m_pTopRight || !m_pBottomRight || !m_pBottomLeft || !m_pCenter) return;
    const VeSize size = m_obContentSize;
    const VeSize tl = m_pTopLeft->getContentSize();
    const VeSize tr = m_pTopRight->getContentSize();
    const VeSize br = m_pBottomRight->getContentSize();
    const VeSize bl = m_pBottomLeft->getContentSize();
    const VeSize center = m_pCenter->getContentSize();
    // The centre fills what the corners leave: content 150x100 with 30x20 corners leaves 90x60, so
    // a 30x20 centre gets scale 3 on both axes. Content narrower or shorter than the corners gives
    // a negative scale.
    const float sizableW = size.width - tl.width - tr.width;
    const float sizableH = size.height - tl.height - br.height;
    // A centre without width or height has nothing to stretch.
    const float hScale = center.width != 0.0f ? sizableW / center.width : 0.0f;
    const float vScale = center.height != 0.0f ? sizableH / center.height : 0.0f;
    m_pCenter->setScaleX(hScale);
    m_pCenter->setScaleY(vScale);
    const float rescaledW = center.width * hScale;
    const float rescaledH = center.height * vScale;
    // Left column width and bottom row height come from the bottom-left corner; all pieces are
    // positioned from these.
    const float leftW = bl.width;
    const float bottomH = bl.height;
    // With anchors at the lower left, each position below is the piece's lower-left corner in node
    // space.
    for (VeSprite* piece : {m_pBottomLeft, m_pBottomRight, m_pTopLeft, m_pTopRight, m_pLeft, m_pRight, m_pTop,
                            m_pBottom, m_pCenter}) {
        piece->setAnchorPoint(VePoint(0, 0));
    }
    m_pBottomLeft->setPosition(VePoint(0, 0));
    // Right-hand pieces start where the stretched centre ends: 30 + 90 = 120 in the example above.
    m_pBottomRight->setPosition(VePoint(leftW + rescaledW, 0));
    m_pTopLeft->setPosition(VePoint(0, bottomH + rescaledH));
    m_pTopRight->setPosition(VePoint(leftW + rescaledW, bottomH + rescaledH));
    m_pLeft->setPosition(VePoint(0, bottomH));
    m_pLeft->setScaleY(vScale);
    m_pRight->setPosition(VePoint(leftW + rescaledW, bottomH));
    m_pRight->setScaleY(vScale);
    m_pBottom->setPosition(VePoint(leftW, 0));
    m_pBottom->setScaleX(hScale);
    m_pTop->setPosition(VePoint(leftW, bottomH + rescaledH));
    m_pTop->setScaleX(hScale);
    m_pCenter->setPosition(VePoint(leftW, bottomH));
}

void VeScale9Sprite::setOpacity(unsigned char opacity)
{
    // Until a batch exists this does nothing, not even store the value.
    if (!m_pPieceBatch) return;
    m_cOpacity = opacity;
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(m_pPieceBatch->getChildren(), obj)
    {
        if (auto* rgba = dynamic_cast<VeRGBAProtocol*>(obj)) rgba->setOpacity(opacity);
    }
}

void VeScale9Sprite::updateDisplayedOpacity(unsigned char parentOpacity)
{
    VeNodeRGBA::updateDisplayedOpacity(parentOpacity);
    // The parent's opacity is pushed to each piece as its own.
    setOpacity(parentOpacity);
}

void VeScale9Sprite::setColor(const VeColor3B& color)
{
    if (!m_pPieceBatch) return;
    m_tColor = color;
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(m_pPieceBatch->getChildren(), obj)
    {
        if (auto* rgba = dynamic_cast<VeRGBAProtocol*>(obj)) rgba->setColor(color);
    }
}

void VeScale9Sprite::updateDisplayedColor(const VeColor3B& parentColor)
{
    VeNodeRGBA::updateDisplayedColor(parentColor);
    // The parent's colour is pushed to each piece as its own.
    setColor(parentColor);
}

void VeScale9Sprite::setOpacityModifyRGB(bool value)
{
    // Like opacity and colour, the flag is stored and forwarded only when a batch exists.
    if (!m_pPieceBatch) return;
    m_bOpacityModifyRGB = value;
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(m_pPieceBatch->getChildren(), obj)
    {
        if (auto* rgba = dynamic_cast<VeRGBAProtocol*>(obj)) rgba->setOpacityModifyRGB(value);
    }
}

} // namespace ve::extension
