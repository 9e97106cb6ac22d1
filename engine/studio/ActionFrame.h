#pragma once
// Key frames of the layout editor's action timelines. A frame belongs to one property track
// (move, scale, rotation, tint, fade), makes the engine action that brings its widget to the
// frame's values and wraps it in the ease its tween type names.

#include "engine/actions/VeActionInterval.h"
#include "engine/core/VeGeometry.h"
#include "engine/core/VeNode.h"
#include "engine/support/VeSaturate.h"

#include <vector>

namespace ve::extension {

enum FrameType {
    TRACK_MOVE = 0,
    TRACK_SCALE,
    TRACK_ROTATE,
    TRACK_TINT,
    TRACK_FADE,
    TRACK_COUNT
};

class ActionFrame : public VeObject {
public:
    // The action that reaches this frame's values in `duration` seconds; null in the base.
    virtual VeActionInterval* getAction(float duration);
    // The same, coming from `srcFrame` (only the rotation track uses it).
    virtual VeActionInterval* getAction(float duration, ActionFrame* srcFrame);
    virtual void setTweenParameters(const std::vector<float>& parameters);
    // The action wrapped in this frame's ease; null for a null action.
    virtual VeActionInterval* wrapWithEase(VeActionInterval* action);

    void setFrameIndex(int index) { m_nFrameIndex = index; }
    int getFrameIndex() const { return m_nFrameIndex; }
    void setTweenType(int type) { m_nTweenType = type; }
    int getTweenType() const { return m_nTweenType; }
    int getFrameType() const { return m_nFrameType; }
    const std::vector<float>& getTweenParameters() const { return m_tweenParameters; }

protected:
    explicit ActionFrame(int frameType) : m_nFrameType(frameType) {}

    int m_nFrameType;
    int m_nFrameIndex = 0;
    float m_fTime = 0.0f;
    int m_nTweenType = 0;
    std::vector<float> m_tweenParameters;
};

class ActionMoveFrame : public ActionFrame {
public:
    ActionMoveFrame() : ActionFrame(TRACK_MOVE) {}
    using ActionFrame::getAction;
    VeActionInterval* getAction(float duration) override;
    void setPosition(const VePoint& position) { m_position = position; }
    const VePoint& getPosition() const { return m_position; }

private:
    VePoint m_position{0.0f, 0.0f};
};

class ActionScaleFrame : public ActionFrame {
public:
    ActionScaleFrame() : ActionFrame(TRACK_SCALE) {}
    using ActionFrame::getAction;
    VeActionInterval* getAction(float duration) override;
    void setScaleX(float scale) { m_scaleX = scale; }
    void setScaleY(float scale) { m_scaleY = scale; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

private:
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
};

class ActionRotationFrame : public ActionFrame {
public:
    ActionRotationFrame() : ActionFrame(TRACK_ROTATE) {}
    VeActionInterval* getAction(float duration) override;
    // Turns by the difference from the source frame's angle, so a track can turn past 180.
    VeActionInterval* getAction(float duration, ActionFrame* srcFrame) override;
    void setRotation(float rotation) { m_rotation = rotation; }
    float getRotation() const { return m_rotation; }

private:
    float m_rotation = 0.0f;
};

class ActionTintFrame : public ActionFrame {
public:
    ActionTintFrame() : ActionFrame(TRACK_TINT) {}
    using ActionFrame::getAction;
    VeActionInterval* getAction(float duration) override;
    void setColor(const VeColor3B& color) { m_color = color; }
    const VeColor3B& getColor() const { return m_color; }

private:
    VeColor3B m_color{255, 255, 255};
};

class ActionFadeFrame : public ActionFrame {
public:
    ActionFadeFrame() : ActionFrame(TRACK_FADE) {}
    using ActionFrame::getAction;
    VeActionInterval* getAction(float duration) override;
    void setOpacity(int opacity) { m_opacity = static_cast<float>(opacity); }
    int getOpacity() const { return veSaturatedInt(m_opacity); }

private:
    float m_opacity = 255.0f;
};

} // namespace ve::extension
