#pragma once
// One named action timeline of a layout file: its nodes (one per animated widget), its unit
// time (seconds per frame index), looping, and the per-frame check that notices the end.

#include "engine/core/VeObject.h"

#include <rapidjson/document.h>

#include <string>

namespace ve {
class VeArray;
class VeCallFunc;
class VeScheduler;
} // namespace ve

namespace ve::extension {

class ActionObject : public VeObject {
public:
    ActionObject();
    ~ActionObject() override;

    void readFromJson(const rapidjson::Value& dic, VeObject* root);

    void setName(const char* name) { m_name = name ? name : ""; }
    const char* getName() const { return m_name.c_str(); }
    void setLoop(bool loop) { m_bLoop = loop; }
    bool getLoop() const { return m_bLoop; }
    // Also rebuilds every node's actions for the new unit time.
    void setUnitTime(float fTime);
    float getUnitTime() const { return m_fUnitTime; }
    float getCurrentTime() const { return m_fCurrentTime; }
    // Seconds from the first to the last key frame of the longest node.
    float getTotalTime() const { return m_fTotalTime; }
    VeArray* getNodes() const { return m_nodes; }

    // Restarts from time 0: every widget takes its state at 0, every node's action starts and the
    // end check runs every frame.
    void play();
    void stop();
    void applyTimelineTime(float fTime);
    // Runs when every node has finished: the finish callback, then a replay when looping.
    void checkFinished(float dt);

private:
    VeArray* m_nodes = nullptr;
    std::string m_name;
    bool m_bLoop = false;
    bool m_bPaused = false;
    float m_fUnitTime = 0.1f;
    float m_fCurrentTime = 0.0f;
    VeScheduler* m_pScheduler = nullptr;
    VeCallFunc* m_pFinishCallback = nullptr;
    float m_fTotalTime = 0.0f;
};

} // namespace ve::extension
