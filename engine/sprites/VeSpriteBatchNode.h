#pragma once
// Draws every descendant sprite with one draw call. Each descendant's quad lives in one texture
// atlas in drawing order: descendants[i] has atlas index i, and a sprite comes after its
// children of negative z order and before the others. The usual per-child visit is skipped.

#include "engine/core/VeNode.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/render/VeProtocols.h"

namespace ve {

class VeSprite;
class VeTextureAtlas;

constexpr unsigned int kVeDefaultSpriteBatchCapacity = 29;

class VeSpriteBatchNode : public VeNode, public VeTextureProtocol {
public:
    VeSpriteBatchNode() = default;
    ~VeSpriteBatchNode() override;

    static VeSpriteBatchNode* createWithTexture(VeTexture2D* tex,
                                                unsigned int capacity = kVeDefaultSpriteBatchCapacity);
    // Null when the file yields no texture.
    static VeSpriteBatchNode* create(const char* fileImage, unsigned int capacity = kVeDefaultSpriteBatchCapacity);
    bool initWithTexture(VeTexture2D* tex, unsigned int capacity);
    bool init() override;

    VeTexture2D* getTexture() override;
    void setTexture(VeTexture2D* texture) override;
    void setBlendFunc(_veBlendFunc blendFunc) override
    {
        m_blendFunc = blendFunc;
        markPictureChanged();
    }
    _veBlendFunc getBlendFunc() override { return m_blendFunc; }

    VeTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas; }
    VeArray* getDescendants() { return m_pobDescendants; }

    // Children must be sprites.
    void addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag) override;
    void removeChildWithCleanup(VeNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(VeNode* child, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    void visit() override;
    // Its children are drawn from its own buffers, not by their visits.
    bool visitsChildren() const override { return false; }

    // Adopts a sprite and its subtree: appended after every current descendant.
    void appendChild(VeSprite* sprite);
    // Lets a sprite and its subtree go: their quads leave the atlas and they draw themselves.
    void removeSpriteFromAtlas(VeSprite* sprite);
    void reorderBatch(bool reorder) { m_bReorderChildDirty = reorder; }
    // Places a quad for a sprite that is not a child (tile maps); later quads move up.
    void insertQuadFromSprite(VeSprite* sprite, unsigned int index);

private:
    void increaseAtlasCapacity();
    void updateAtlasIndex(VeSprite* sprite, int* curIndex);
    void takeAtlasIndex(VeSprite* sprite, int* curIndex);
    void swap(int oldIndex, int newIndex);
    void updateBlendFunc();

    VeTextureAtlas* m_pobTextureAtlas = nullptr;
    _veBlendFunc m_blendFunc = kVeBlendFuncPremultiplied;
    VeArray* m_pobDescendants = nullptr;
};

} // namespace ve
