/*
 * Draws every sprite child of the node, and their sprite descendants, from one texture atlas in a
 * single draw call. m_pobDescendants lists the sprites in atlas order: the sprite at position i
 * owns quad i and has atlas index i. appendChild and insertQuadFromSprite add quads,
 * removeSpriteFromAtlas removes them and renumbers the rest, and sortAllChildren, run from visit
 * when the reorder flag is set, renumbers the whole tree and swaps quads to match. draw then
 * refreshes each child's transform before drawing the quads.
 */
#include "engine/sprites/VeSpriteBatchNode.h"
#include "engine/core/VeSceneRevision.h"

#include "engine/math/kmGLMatrix.h"
#include "engine/render/VeGLProgram.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeGridBase.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeSprite.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureAtlas.h"
#include "engine/render/VeTextureCache.h"
#include "platform/base/VeAssert.h"

#include <algorithm>
#include <cstdio>

namespace ve {

VeSpriteBatchNode::~VeSpriteBatchNode()
{
    VE_SAFE_RELEASE(m_pobTextureAtlas);
    VE_SAFE_RELEASE(m_pobDescendants);
}

VeSpriteBatchNode* VeSpriteBatchNode::createWithTexture(VeTexture2D* tex, unsigned int capacity)
{
    auto* batchNode = new VeSpriteBatchNode();
    batchNode->initWithTexture(tex, capacity);
    batchNode->autorelease();
    return batchNode;
}

VeSpriteBatchNode* VeSpriteBatchNode::create(const char* fileImage, unsigned int capacity)
{
    VeTexture2D* texture = VeTextureCache::instance()->addImage(fileImage);
    // A texture the cache cannot load gives null instead of a batch node.
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

bool VeSpriteBatchNode::init()
{
    // An empty texture; the node starts with the default capacity.
    auto* texture = new VeTexture2D();
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool VeSpriteBatchNode::initWithTexture(VeTexture2D* tex, unsigned int capacity)
{
    // Zero capacity means the default; the children and descendants arrays start at the same
    // capacity as the atlas.
    if (capacity == 0) capacity = kVeDefaultSpriteBatchCapacity;
    m_blendFunc = kVeBlendFuncPremultiplied;
    m_pobTextureAtlas = new VeTextureAtlas();
    m_pobTextureAtlas->initWithTexture(tex, capacity);
    // Premultiplied blending is the starting point; updateBlendFunc switches to straight alpha
    // when the texture is missing or lacks premultiplied alpha.
    updateBlendFunc();
    m_pChildren = VeArray::createWithCapacity(capacity);
    m_pChildren->retain();
    m_pobDescendants = VeArray::createWithCapacity(capacity);
    m_pobDescendants->retain();
    setShaderProgram(VeShaderCache::instance()->getProgram(kVeShader_PositionTextureColor));
    return true;
}

VeTexture2D* VeSpriteBatchNode::getTexture()
{
    return m_pobTextureAtlas->getTexture();
}

void VeSpriteBatchNode::setTexture(VeTexture2D* texture)
{
    m_pobTextureAtlas->setTexture(texture);
    updateBlendFunc();
}

void VeSpriteBatchNode::updateBlendFunc()
{
    VeTexture2D* texture = m_pobTextureAtlas->getTexture();
    if (!texture || !texture->hasPremultipliedAlpha()) m_blendFunc = kVeBlendFuncStraight;
}

void VeSpriteBatchNode::addChildWithZOrderAndTag(VeNode* child, int zOrder, int tag)
{
    auto* sprite = dynamic_cast<VeSprite*>(child);
    VE_ASSERT(sprite != nullptr, "a sprite batch node takes sprite children only");
    // Node bookkeeping comes first, then the sprite and its subtree get quads at the end of the
    // atlas.
    VeNode::addChildWithZOrderAndTag(child, zOrder, tag);
    appendChild(sprite);
}

void VeSpriteBatchNode::removeChildWithCleanup(VeNode* child, bool cleanup)
{
    // Objects that are not direct children are ignored. The quads are removed first, while the
    // child is still held by the children array.
    if (!child || !m_pChildren || !m_pChildren->containsObject(child)) return;
    removeSpriteFromAtlas(static_cast<VeSprite*>(child));
    VeNode::removeChildWithCleanup(child, cleanup);
}

void VeSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    VeObject* obj = nullptr;
    // Every descendant, nested ones included, is detached before the node drops its children; the
    // list and the quads are then emptied so they stay in step.
    VEARRAY_FOREACH(m_pobDescendants, obj) static_cast<VeSprite*>(obj)->setBatchNode(nullptr);
    VeNode::removeAllChildrenWithCleanup(cleanup);
    m_pobDescendants->removeAllObjects();
    m_pobTextureAtlas->removeAllQuads();
}

void VeSpriteBatchNode::reorderChild(VeNode* child, int zOrder)
{
    // An unchanged z-order is a no-op.
    if (zOrder == child->getZOrder()) return;
    VeNode::reorderChild(child, zOrder);
}

void VeSpriteBatchNode::increaseAtlasCapacity()
{
    // 29 -> 40 -> 54 -> 73 ...
    const unsigned int quantity = (m_pobTextureAtlas->getCapacity() + 1) * 4 / 3;
    if (!m_pobTextureAtlas->resizeCapacity(quantity))
        std::fprintf(stderr, "sprite batch: cannot grow the atlas to %u quads\n", quantity);
}

void VeSpriteBatchNode::appendChild(VeSprite* sprite)
{
    // Flags a re-sort so the next visit puts the new quads into draw order.
    m_bReorderChildDirty = true;
    markPictureChanged();
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    if (m_pobTextureAtlas->getTotalQuads() == m_pobTextureAtlas->getCapacity()) increaseAtlasCapacity();
    // A failed growth leaves no room: the sprite stays unbatched rather than overrun the atlas.
    if (m_pobTextureAtlas->getTotalQuads() >= m_pobTextureAtlas->getCapacity()) {
        sprite->setBatchNode(nullptr);
        return;
    }

    m_pobDescendants->addObject(sprite);
    // Descendants and quads grow together, so the new sprite's index is the last atlas slot.
    const unsigned int index = m_pobDescendants->count() - 1;
    sprite->setAtlasIndex(index);
    m_pobTextureAtlas->insertQuad(&sprite->getQuad(), index);

    VeObject* obj = nullptr;
    // Sprite children follow right after their parent, so a subtree holds consecutive indices in
    // pre-order until the next sort.
    VEARRAY_FOREACH(sprite->getChildren(), obj)
    {
        if (auto* child = dynamic_cast<VeSprite*>(obj)) appendChild(child);
    }
}

void VeSpriteBatchNode::removeSpriteFromAtlas(VeSprite* sprite)
{
    const unsigned int atlasIndex = sprite->getAtlasIndex();
    if (atlasIndex < m_pobTextureAtlas->getTotalQuads()) m_pobTextureAtlas->removeQuadAtIndex(atlasIndex);
    sprite->setBatchNode(nullptr);

    const unsigned int count = m_pobDescendants->count();
    const unsigned int index = m_pobDescendants->indexOfObject(sprite);
    // Later sprites move down one place to stay aligned with the atlas: removing index 2 of 5
    // turns indices 3 and 4 into 2 and 3.
    if (index < count) {
        // Keep the sprite alive through the release until its subtree is handled.
        sprite->retain();
        m_pobDescendants->removeObjectAtIndex(index);
        for (unsigned int i = index; i < m_pobDescendants->count(); ++i) {
            auto* s = static_cast<VeSprite*>(m_pobDescendants->objectAtIndex(i));
            s->setAtlasIndex(s->getAtlasIndex() - 1);
        }
    } else {
        // Retained in both branches so the single release at the end stays balanced.
        sprite->retain();
    }

    VeObject* obj = nullptr;
    VEARRAY_FOREACH(sprite->getChildren(), obj)
    {
        if (auto* child = dynamic_cast<VeSprite*>(obj)) removeSpriteFromAtlas(child);
    }
    sprite->release();
}

void VeSpriteBatchNode::sortAllChildren()
{
    // Runs only after a change flagged a re-sort.
    if (!m_bReorderChildDirty) return;
    VeNode::sortAllChildren();
    if (m_pChildren->count() > 0) {
        VeObject* obj = nullptr;
        VEARRAY_FOREACH(m_pChildren, obj) static_cast<VeNode*>(obj)->sortAllChildren();
        // Indices are handed out from 0 across the whole tree, in draw order.
        int index = 0;
        VEARRAY_FOREACH(m_pChildren, obj) updateAtlasIndex(static_cast<VeSprite*>(obj), &index);
    }
    m_bReorderChildDirty = false;
}

void VeSpriteBatchNode::takeAtlasIndex(VeSprite* sprite, int* curIndex)
{
    const int oldIndex = static_cast<int>(sprite->getAtlasIndex());
    sprite->setAtlasIndex(static_cast<unsigned int>(*curIndex));
    sprite->setOrderOfArrival(0);
    // When the sprite sat elsewhere, its quad is swapped into the slot it now owns; the index then
    // advances.
    if (oldIndex != *curIndex) swap(oldIndex, *curIndex);
    ++*curIndex;
}

void VeSpriteBatchNode::updateAtlasIndex(VeSprite* sprite, int* curIndex)
{
    VeArray* children = sprite->getChildren();
    // A sprite without children just takes the next index.
    if (!children || children->count() == 0) {
        takeAtlasIndex(sprite, curIndex);
        return;
    }
    bool needNewIndex = true;
    // A sprite's quad goes after its negative-z children and before the first child with z of 0 or
    // more: children at -1, 0 and 2 give child(-1), sprite, child(0), child(2). If every child is
    // negative, the sprite comes last.
    if (static_cast<VeNode*>(children->objectAtIndex(0))->getZOrder() >= 0) {
        takeAtlasIndex(sprite, curIndex);
        needNewIndex = false;
    }
    VeObject* obj = nullptr;
    VEARRAY_FOREACH(children, obj)
    {
        auto* child = static_cast<VeSprite*>(obj);
        if (needNewIndex && child->getZOrder() >= 0) {
            takeAtlasIndex(sprite, curIndex);
            needNewIndex = false;
        }
        updateAtlasIndex(child, curIndex);
    }
    if (needNewIndex) takeAtlasIndex(sprite, curIndex);
}

void VeSpriteBatchNode::swap(int oldIndex, int newIndex)
{
    const int total = static_cast<int>(m_pobDescendants->count());
    // Out-of-range indices are ignored.
    if (oldIndex < 0 || newIndex < 0 || oldIndex >= total || newIndex >= total) return;
    _veV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->getQuads();
    std::swap(quads[oldIndex], quads[newIndex]);
    // Only the sprite moved to oldIndex is renumbered here, because the caller has already given
    // the other sprite its new index.
    m_pobDescendants->exchangeObjectAtIndex(static_cast<unsigned int>(oldIndex), static_cast<unsigned int>(newIndex));
    // The sprite that was at newIndex now sits at oldIndex.
    static_cast<VeSprite*>(m_pobDescendants->objectAtIndex(static_cast<unsigned int>(oldIndex)))
        ->setAtlasIndex(static_cast<unsigned int>(oldIndex));
}

void VeSpriteBatchNode::visit()
{
    // An invisible node skips its whole subtree.
    if (!m_bVisible) return;
    noteShown();
    kmGLPushMatrix();
    const bool grid = m_pGrid && m_pGrid->isActive();
    if (grid) {
        m_pGrid->beforeDraw();
        transformAncestors();
    }
    // Sorting before transform and draw keeps the atlas order current for this frame.
    sortAllChildren();
    transform();
    draw();
    if (grid) m_pGrid->afterDraw(this);
    kmGLPopMatrix();
    setOrderOfArrival(0);
}

void VeSpriteBatchNode::draw()
{
    // An empty atlas draws nothing and leaves GL state untouched.
    if (m_pobTextureAtlas->getTotalQuads() == 0) return;
    veGLEnableServerState(m_eGLServerState);
    m_pShaderProgram->use();
    m_pShaderProgram->setBuiltinUniforms();
    // Children are sprites (adding anything else is refused).
    constexpr unsigned int kAhead = 32;
    VeObject** children = m_pChildren->data->arr;
    const unsigned int count = m_pChildren->data->num;
    for (unsigned int i = 0; i < count; ++i) {
        // Touches the sprite 32 places ahead so its data is likely cached by the time its
        // transform is refreshed.
        if (i + kAhead < count) static_cast<VeSprite*>(children[i + kAhead])->prefetchForUpdate();
        static_cast<VeNode*>(children[i])->updateTransform();
    }
    // The blend function is set just before the single draw call for all quads.
    veGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pobTextureAtlas->drawQuads();
}

void VeSpriteBatchNode::insertQuadFromSprite(VeSprite* sprite, unsigned int index)
{
    // Grows until the index fits and a slot is free: index 35 with capacity 29 and a free slot
    // grows once, to 40.
    while (index >= m_pobTextureAtlas->getCapacity() ||
           m_pobTextureAtlas->getCapacity() == m_pobTextureAtlas->getTotalQuads()) {
        const unsigned int before = m_pobTextureAtlas->getCapacity();
        increaseAtlasCapacity();
        // If the atlas cannot grow, the sprite is left without a batch node or a quad.
        if (m_pobTextureAtlas->getCapacity() == before) return; // could not grow
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    m_pobTextureAtlas->insertQuad(&sprite->getQuad(), index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

} // namespace ve
