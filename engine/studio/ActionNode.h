#pragma once
// One widget's part of an action timeline: the key frames of its five property tracks, turned
// into one action (a sequence of "to" actions per track, all tracks side by side) run on the
// widget whose action tag the node names.

#include "engine/actions/VeActionInterval.h"
#include "engine/studio/ActionFrame.h"

#include <rapidjson/document.h>

#include <array>

namespace ve {
class VeArray;
class VeNode;
} // namespace ve

namespace ve::extension {

class ActionNode : public VeObject {
public:
    ActionNode();
    ~ActionNode() override;

    // Sets every track's widget state for time `fTime` (seconds); true when the last track with
    // a key frame at or after that time could place the widget between two frames or on one.
    virtual bool applyTime(float fTime);
    virtual void playAction();
    virtual void stopAction();
    virtual void readFromJson(const rapidjson::Value& dic, VeObject* root);
    // True without a running action, so an unbound node never holds up its timeline.
    virtual bool isFinished();
    virtual VeNode* getTargetNode();
    virtual VeSpawn* buildActions();
    virtual void runOnTarget();
    virtual void bindToWidget(VeObject* root);
    virtual void jumpToFrame(float duration, float delayTime, ActionFrame* srcFrame, ActionFrame* destFrame);

    void setUnitTime(float fTime);
    float getUnitTime() const { return m_fUnitTime; }
    void setActionTag(int tag) { m_nActionTag = tag; }
    int getActionTag() const { return m_nActionTag; }
    // Binds a widget. The node holds it, so a timeline that outlives its widget tree never
    // reaches a destroyed widget.
    void setTarget(VeObject* target);
    int getFirstFrameIndex();
    int getLastFrameIndex();
    // The frames of one track, in file order.
    VeArray* getTrack(int frameType) const { return m_tracks[static_cast<std::size_t>(frameType)]; }

private:
    float m_fUnitTime = 0.1f;
    int m_nActionTag = 0;
    VeObject* m_pTarget = nullptr;
    VeSpawn* m_pSpawn = nullptr;
    VeSequence* m_pSequence = nullptr;
    std::array<VeArray*, TRACK_COUNT> m_tracks{};
};

} // namespace ve::extension
