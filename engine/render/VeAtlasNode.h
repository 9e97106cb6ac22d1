#pragma once
// Base of nodes that draw equal cells cut from one texture in rows and columns, as quads held in
// their own texture atlas and drawn with one call, tinted through a colour uniform.

#include "engine/core/VeNode.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/render/VeProtocols.h"
#include "engine/render/VeTypes.h"

#include <GLES2/gl2.h>

namespace ve {

class VeTexture2D;
class VeTextureAtlas;

class VeAtlasNode : public VeNodeRGBA, public VeTextureProtocol {
public:
    VeAtlasNode() = default;
    ~VeAtlasNode() override;

    bool initWithTexture(VeTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                         unsigned int itemsToRender);

    virtual VeTextureAtlas* getTextureAtlas() { return m_pTextureAtlas; }
    virtual void setTextureAtlas(VeTextureAtlas* textureAtlas);
    _veBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(_veBlendFunc blendFunc) override
    {
        m_tBlendFunc = blendFunc;
        markPictureChanged();
    }
    virtual unsigned int getQuadsToDraw() { return m_uQuadsToDraw; }
    virtual void setQuadsToDraw(unsigned int uQuadsToDraw)
    {
        m_uQuadsToDraw = uQuadsToDraw;
        markPictureChanged();
    }
    // Fills the quads; subclasses do the work.
    virtual void updateAtlasValues() {}
    VeTexture2D* getTexture() override;
    void setTexture(VeTexture2D* texture) override;

    void draw() override;

    const VeColor3B& getColor() override;
    void setColor(const VeColor3B& color) override;
    void setOpacity(unsigned char opacity) override;
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }

    // True: the cell grid is computed from the texture's pixel size instead of its point size.
    void setIgnoreContentScaleFactor(bool bIgnoreContentScaleFactor) { m_bIgnoreContentScaleFactor = bIgnoreContentScaleFactor; }

    int getItemsPerRow() const { return m_uItemsPerRow; }
    int getItemsPerColumn() const { return m_uItemsPerColumn; }

protected:
    void calculateMaxItems();
    void updateBlendFunc();
    void updateOpacityModifyRGB();

    int m_uItemsPerRow = 0;
    int m_uItemsPerColumn = 0;
    unsigned int m_uItemWidth = 0;
    unsigned int m_uItemHeight = 0;
    VeColor3B m_tColorUnmodified = veWHITE;
    VeTextureAtlas* m_pTextureAtlas = nullptr;
    bool m_bIsOpacityModifyRGB = false;
    _veBlendFunc m_tBlendFunc = kVeBlendFuncPremultiplied;
    unsigned int m_uQuadsToDraw = 0;
    GLint m_nUniformColor = -1;
    bool m_bIgnoreContentScaleFactor = false;
};

} // namespace ve
