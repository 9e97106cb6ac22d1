#pragma once
// A fading textured ribbon behind a followed point. Each frame the followed position is
// recorded when it moved far enough, recorded points fade out over the fade time, and the
// points become a triangle strip of fixed width. The node itself stays at the origin.

#include "engine/core/VeNode.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/render/VeProtocols.h"

#include <vector>

namespace ve {

class VeTexture2D;

class VeMotionStreak : public VeNodeRGBA, public VeTextureProtocol {
public:
    VeMotionStreak() = default;
    ~VeMotionStreak() override;
    // minSeg -1 means a fifth of the stroke.
    static VeMotionStreak* create(float fade, float minSeg, float stroke, const VeColor3B& colour,
                                  const char* path);
    virtual bool initWithFade(float fade, float minSeg, float stroke, const VeColor3B& colour, VeTexture2D* texture);

    void reset()
    {
        if (m_uNuPoints > 1) markPictureChanged();
        m_uNuPoints = 0;
    }

    // Records the followed position; the node's own position stays at the origin.
    void setPosition(const VePoint& position) override;
    void update(float delta) override;
    void draw() override;

    void setOpacity(unsigned char opacity) override {}
    unsigned char getOpacity() override { return 0; }
    void setOpacityModifyRGB(bool bValue) override {}
    bool isOpacityModifyRGB() override { return false; }

    VeTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(VeTexture2D* texture) override;
    void setBlendFunc(_veBlendFunc blendFunc) override
    {
        m_tBlendFunc = blendFunc;
        markPictureChanged();
    }
    _veBlendFunc getBlendFunc() override { return m_tBlendFunc; }

    bool isFastMode() const { return m_bFastMode; }
    void setFastMode(bool fastMode) { m_bFastMode = fastMode; }
    unsigned int getMaxPoints() const { return m_uMaxPoints; }
    unsigned int getPointCount() const { return m_uNuPoints; }
    const VePoint* getPoints() const { return m_pointVertexes.data(); }
    const float* getVertices() const { return m_vertices.data(); }
    const GLubyte* getColours() const { return m_colorPointer.data(); }
    const float* getTexCoords() const { return m_texCoords.data(); }

private:
    bool m_bFastMode = false;
    bool m_bStartingPositionInitialized = false;
    VeTexture2D* m_pTexture = nullptr;
    _veBlendFunc m_tBlendFunc = kVeBlendFuncStraight;
    VePoint m_tPositionR;
    float m_fStroke = 0;
    float m_fFadeDelta = 0;
    float m_fMinSeg = 0;
    unsigned int m_uMaxPoints = 0;
    unsigned int m_uNuPoints = 0;
    unsigned int m_uPreviousNuPoints = 0;
    std::vector<VePoint> m_pointVertexes;
    std::vector<float> m_pointState;
    std::vector<float> m_vertices;       // 2 vertices x (x, y) per point
    std::vector<GLubyte> m_colorPointer;  // 2 vertices x RGBA per point
    std::vector<float> m_texCoords;      // 2 vertices x (u, v) per point
};

}  // namespace ve
