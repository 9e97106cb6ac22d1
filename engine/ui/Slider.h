/*
 * Declares the slider whose fit methods, texture loaders and touch handlers share the bar length,
 * the stored percent and the reference texture size, which setPercent reads to place the ball and
 * size the progress bar.
 */
#pragma once
// A horizontal slider: a bar, a progress bar drawn over it from the left, and a ball with
// normal, pressed and disabled images that the player drags; the value is a whole percentage.

#include "engine/ui/Widget.h"

namespace ve::ui {

class Slider : public Widget {
public:
    Slider() = default;
    static Slider* create();
    static VeObject* newInstance() { return create(); }
    bool init() override;

    const VeSize& getContentSize() const override;
    bool onTouchBegan(VeTouch* touch, VeEvent* event) override;
    void onTouchMoved(VeTouch* touch, VeEvent* event) override;
    void setIgnoreSize(bool ignore) override;
    // The bar stands for the whole widget, as getContentSize also reports the bar's size.
    VeNode* getRenderer() override { return m_pBarRenderer; }
    std::string getDescription() const override { return "Slider"; }

    void loadBarTexture(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadProgressBarTexture(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadBallTextures(const char* normal, const char* pressed, const char* disabled,
                          int texType = UI_TEX_TYPE_LOCAL);
    void loadBallNormalTexture(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadBallPressedTexture(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void loadBallDisabledTexture(const char* name, int texType = UI_TEX_TYPE_LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9Enabled; }
    void setBarCapInsets(const VeRect& capInsets);
    void setProgressBarCapInsets(const VeRect& capInsets);
    void setPercent(int percent);
    int getPercent() const { return m_nPercent; }
    // Unclamped and fractional: points left or right of the bar give values below 0 or above 100.
    float percentAtX(float x) const;
    void fitBarToSize();
    void fitProgressBarToSize();

    VeNode* getProgressBarRenderer() const { return m_pProgressBarRenderer; }
    VeNode* getBallNode() const { return m_pBallNode; }
    float getBarLength() const { return m_fBarLength; }

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateNormal() override;
    void onPressStatePressed() override;
    void onPressStateDisabled() override;
    void updateRendererColor() override;
    void updateRendererOpacity() override;
    void updateRendererRGBA() override;
    Widget* createEmptyClone() override { return Slider::create(); }
    void copyClassProperties(Widget* model) override;

    void showBall(VeNode* shown);
    void loadBall(VeNode* ball, std::string& storedName, int& storedType, const char* name, int texType);
    // Truncated toward zero; a bar without length gives 0.
    int percentAtPoint(const VePoint& world);

    VeNode* m_pBarRenderer = nullptr;
    VeNode* m_pProgressBarRenderer = nullptr;
    // Unscaled size of the progress texture, or of the stretched scale9 renderer, against which
    // the fraction is measured.
    VeSize m_progressBarTextureSize;
    VeNode* m_pBallNormalRenderer = nullptr;
    VeNode* m_pBallPressedRenderer = nullptr;
    VeNode* m_pBallDisabledRenderer = nullptr;
    VeNode* m_pBallNode = nullptr;
    // Widget width, or the bar's width when the size is ignored; 0 until something fits the bar.
    float m_fBarLength = 0.0f;
    // Always within 0 to 100, kept so refits can restore the ball and progress bar.
    int m_nPercent = 0;
    bool m_bScale9Enabled = false;
    // Passed to the base ignore-size helpers, which the scale9 switch and cloning use.
    bool m_bPrevIgnoreSize = true;
    // Names and types are kept so a scale9 switch or a clone can reload the same images.
    std::string m_strBarFileName;
    std::string m_strProgressBarFileName;
    std::string m_strBallNormalFileName;
    std::string m_strBallPressedFileName;
    std::string m_strBallDisabledFileName;
    // Kept so a scale9 switch can reapply them to the new renderers.
    VeRect m_capInsetsBar;
    VeRect m_capInsetsProgressBar;
    int m_eBarTexType = UI_TEX_TYPE_LOCAL;
    int m_eProgressBarTexType = UI_TEX_TYPE_LOCAL;
    int m_eBallNormalTexType = UI_TEX_TYPE_LOCAL;
    int m_eBallPressedTexType = UI_TEX_TYPE_LOCAL;
    int m_eBallDisabledTexType = UI_TEX_TYPE_LOCAL;
};

} // namespace ve::ui
