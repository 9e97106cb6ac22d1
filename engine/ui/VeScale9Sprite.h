/*
 * Declares the nine-slice node. Its state is the source image rect and rotation, the requested and
 * effective caps, four side insets that turn into a cap rect, the batch with its nine piece
 * sprites, and the colour values pushed to every piece. It is built by create or construction
 * followed by one init overload. After that, rebuildPieces, setCapInsets, the inset setters and
 * changeSpriteFrame recut the image, while setContentSize only marks the pieces for placing.
 */
#pragma once
// One image drawn at any size with its borders kept: cap lines cut it into nine sprites in one
// batch node; corners keep their size, edges stretch along one axis, the centre along both.
// Pieces are placed lazily, at the first draw after a size change or a rebuild.

#include "engine/core/VeNode.h"

namespace ve {
class VeSprite;
class VeSpriteBatchNode;
class VeSpriteFrame;
} // namespace ve

namespace ve::extension {

class VeScale9Sprite : public VeNodeRGBA {
public:
    VeScale9Sprite() = default;
    ~VeScale9Sprite() override;
    static VeScale9Sprite* create();
    bool init() override;

    void setContentSize(const VeSize& size) override;
    void visit() override;
    // Returns the value stored by setOpacity, not one read from a piece.
    unsigned char getOpacity() override { return m_cOpacity; }
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    const VeColor3B& getColor() override { return m_tColor; }
    void setColor(const VeColor3B& color) override;
    void updateDisplayedColor(const VeColor3B& parentColor) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }

    virtual VeSize getImageSize() const { return m_imageSize; }
    // Reset to the image size on each rebuild; setPreferredSize also resizes the node.
    virtual VeSize getPreferredSize() const { return m_preferredSize; }
    virtual void setPreferredSize(const VeSize& size);
    // The caps as requested; zero caps stay zero here even though the pieces were cut in thirds.
    virtual VeRect getCapInsets() const { return m_capInsets; }
    virtual void setCapInsets(const VeRect& capInsets);
    virtual float getLeftInset() const { return m_leftInset; }
    virtual void setLeftInset(float value);
    virtual float getTopInset() const { return m_topInset; }
    virtual void setTopInset(float value);
    virtual float getRightInset() const { return m_rightInset; }
    virtual void setRightInset(float value);
    virtual float getBottomInset() const { return m_bottomInset; }
    virtual void setBottomInset(float value);
    virtual bool initWithBatchNode(VeSpriteBatchNode* batchNode, const VeRect& rect, bool rotated,
                                   const VeRect& capInsets);
    virtual bool initWithBatchNode(VeSpriteBatchNode* batchNode, const VeRect& rect, const VeRect& capInsets);
    virtual bool initWithFile(const char* file, const VeRect& rect, const VeRect& capInsets);
    virtual bool initWithFile(const char* file, const VeRect& rect);
    // Same as the other overloads, with the caps given first and the whole image as the rect.
    virtual bool initWithFile(const VeRect& capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    virtual bool initWithSpriteFrame(VeSpriteFrame* frame, const VeRect& capInsets);
    virtual bool initWithSpriteFrame(VeSpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const char* name, const VeRect& capInsets);
    virtual bool initWithSpriteFrameName(const char* name);
    // Returns true on every path shown, including a null batch or a missing texture.
    virtual bool rebuildPieces(VeSpriteBatchNode* batchNode, const VeRect& rect, bool rotated,
                               const VeRect& capInsets);
    virtual void changeSpriteFrame(VeSpriteFrame* frame);

    // Builds a cap rect from the four side insets and recuts the image with it.
    void applyInsets();
    void placePieces();

    VeSpriteBatchNode* getPieceBatch() const { return m_pPieceBatch; }
    VeSprite* getCenterPiece() const { return m_pCenter; }

private:
    void releasePieces();
    VeSprite* makePiece(const VeRect& region, int zOrder, int tag);

    // Size of the rect the pieces were last cut from.
    VeSize m_imageSize;
    VeSize m_preferredSize;
    VeRect m_capInsets;
    float m_leftInset = 0.0f;
    float m_topInset = 0.0f;
    float m_rightInset = 0.0f;
    float m_bottomInset = 0.0f;
    // Set after the first full cut; from then on a rebuild carries opacity and colour over to the
    // new pieces.
    bool m_bPiecesBuilt = false;
    VeRect m_imageRect;
    bool m_bImageRotated = false;
    // The caps actually used for the last cut: the requested ones, or thirds when those are zero.
    VeRect m_usedCapInsets;
    // Checked and cleared by visit, which calls placePieces first.
    bool m_bPiecesDirty = false;
    // Owned with one reference; it is also this node's child after a successful cut.
    VeSpriteBatchNode* m_pPieceBatch = nullptr;
    // Each piece keeps the reference from its creation and is also a child of the batch; all nine
    // are null until an image with a texture is cut.
    VeSprite* m_pTopLeft = nullptr;
    VeSprite* m_pTop = nullptr;
    VeSprite* m_pTopRight = nullptr;
    VeSprite* m_pLeft = nullptr;
    VeSprite* m_pCenter = nullptr;
    VeSprite* m_pRight = nullptr;
    VeSprite* m_pBottomLeft = nullptr;
    VeSprite* m_pBottom = nullptr;
    VeSprite* m_pBottomRight = nullptr;
    bool m_bOpacityModifyRGB = false;
    unsigned char m_cOpacity = 255;
    VeColor3B m_tColor = veWHITE;
};

} // namespace ve::extension
