#pragma once
// The engine's single frame driver: owns the running scene, the scheduler, the action manager and
// the input dispatchers, knows the GL view and the projection, measures frame time, and at every
// tick of the platform's frame timer runs one frame and drains the autorelease pool. A tick
// draws only when the picture may have changed since the frame it last drew (see
// VeSceneRevision.h); otherwise the picture on screen stays, as true as when it was drawn.

#include "engine/core/VeGeometry.h"
#include "engine/core/VeObject.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/core/VeTime.h"
#include "engine/core/VeTypeInfo.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ve {

class VeAccelerometer;
class VeActionManager;
class VeArray;
class VeEGLViewProtocol;
class VeKeypadDispatcher;
class VeNode;
class VeScene;
class VeScheduler;
class VeTouchDispatcher;

enum VeDirectorProjection {
    kVeDirectorProjection2D = 0,
    kVeDirectorProjection3D,
    kVeDirectorProjectionCustom,
    kVeDirectorProjectionDefault = kVeDirectorProjection3D,
};

class VeDirectorDelegate {
public:
    virtual ~VeDirectorDelegate() = default;
    virtual void updateProjection() = 0;
};

// Draw calls of the current frame; the renderer adds one per call, the statistics reset it.
extern unsigned int g_uNumberOfDraws;

class VeDirector : public VeObject, public TypeInfo {
public:
    static VeDirector* sharedDirector();
    // Whether a director exists right now (without making one).
    static bool hasSharedDirector();

    ~VeDirector() override;
    virtual bool init();
    long getClassTypeInfo() override;

    // Frame timer control (the platform timer calls mainLoop once per animation interval).
    virtual void setAnimationInterval(double dValue) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;

    VeScene* getRunningScene() { return m_pRunningScene; }
    double getAnimationInterval() const { return m_dAnimationInterval; }
    bool isDisplayStats() const { return m_bDisplayStats; }
    void setDisplayStats(bool bDisplayStats)
    {
        if (bDisplayStats != m_bDisplayStats) veSceneChanged();  // they come or go from the picture
        m_bDisplayStats = bDisplayStats;
    }
    float getSecondsPerFrame() const { return m_fSecondsPerFrame; }
    float getFrameRate() const { return m_fFrameRate; }

    VeEGLViewProtocol* getOpenGLView() { return m_pobOpenGLView; }
    // The director owns the view from now on.
    void setOpenGLView(VeEGLViewProtocol* pobOpenGLView);

    bool isPaused() const { return m_bPaused; }
    // Frames run by the frame loop (drawn or not) and frames drawn.
    unsigned int getTotalFrames() const { return m_uTotalFrames; }
    unsigned int getDrawnFrames() const { return m_uDrawnFrames; }
    // Whether the picture may differ from the last frame drawn (or none was drawn yet).
    bool hasUndrawnChanges() const
    {
        return m_uDrawnFrames == 0 || m_uDrawnRevision != veSceneRevision() || m_pNextScene != nullptr;
    }
    // Calls `done` once a frame drawn after this call has been presented (its swap returned):
    // what stands on stage now has then been on screen. Never called when no such frame comes
    // (the director ends first, drawing stays paused).
    void whenPresented(std::function<void()> done);
    VeDirectorProjection getProjection() const { return m_eProjection; }
    void setProjection(VeDirectorProjection kProjection);
    void setDelegate(VeDirectorDelegate* pDelegate) { m_pProjectionDelegate = pDelegate; }
    void setViewport();
    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }

    VeSize getWinSize() const { return m_obWinSizeInPoints; }
    VeSize getWinSizeInPixels() const { return m_obWinSizeInPoints * m_fContentScaleFactor; }
    VeSize getVisibleSize() const;
    VePoint getVisibleOrigin() const;
    float getContentScaleFactor() const { return m_fContentScaleFactor; }
    float getDeltaTime() const { return m_fDeltaTime; }
    VePoint convertToGL(const VePoint& obPoint);

    void runWithScene(VeScene* pScene);
    void end();
    void pause();
    void resume();
    // One frame that always draws: time, scheduler, the picture.
    void drawScene();
    // One tick of the frame loop: time and the scheduler move on; the picture is drawn only when
    // anything it shows changed since the last frame drawn (or none was drawn yet).
    void runFrame();
    // The picture of the scene as it stands drawn into the view's buffer, not presented and not
    // counted as a frame, with time and the scheduler left alone: what a frame drawn now would
    // show, for checks that a picture left on screen is still true. Nothing while a scene is
    // about to come in.
    void drawPictureUnpresented();
    void purgeCachedData();
    void setGLDefaultValues();
    void setAlphaBlending(bool bOn);
    void setDepthTest(bool bOn);
    bool isDepthTest() const { return m_bDepthTest; }

    // Each frame clears only the buffers the scene uses: colour always, depth while the
    // depth test is on, stencil while at least one stencil user is registered. A node that
    // draws through the stencil buffer (a clipping node) calls addStencilUser() when it
    // starts to need a cleared stencil (e.g. on entering the scene) and removeStencilUser()
    // once when it stops; the count must never go below zero.
    void addStencilUser();
    void removeStencilUser();
    bool isStencilClearNeeded() const { return m_nStencilUsers > 0; }

    // Called by the GL view after the design resolution changed.
    void designResolutionChanged(const VeSize& designSize);
    void createStatsLabel();

    // Where the frame time is read from (the time of day unless replaced, e.g. by tests).
    void setTimeSource(std::function<VeTimeval()> source);
    // The time read from that source.
    VeTimeval now() const;

    virtual VeScheduler* getScheduler() { return m_pScheduler; }
    virtual void setScheduler(VeScheduler* pScheduler);
    virtual VeActionManager* getActionManager() { return m_pActionManager; }
    virtual void setActionManager(VeActionManager* pActionManager);
    virtual VeTouchDispatcher* getTouchDispatcher() { return m_pTouchDispatcher; }
    virtual void setTouchDispatcher(VeTouchDispatcher* pTouchDispatcher);
    virtual VeKeypadDispatcher* getKeypadDispatcher() { return m_pKeypadDispatcher; }
    virtual void setKeypadDispatcher(VeKeypadDispatcher* pKeypadDispatcher);
    virtual VeAccelerometer* getAccelerometer() { return m_pAccelerometer; }
    virtual void setAccelerometer(VeAccelerometer* pAccelerometer);

protected:
    VeDirector() = default;
    void purgeDirector();
    void setNextScene();
    void showStats();
    void calculateDeltaTime();
    void drawPicture();
    void renderPicture();
    void runWhenPresented();
    void setDefaultValues();

    VeScheduler* m_pScheduler = nullptr;
    VeActionManager* m_pActionManager = nullptr;
    VeTouchDispatcher* m_pTouchDispatcher = nullptr;
    VeKeypadDispatcher* m_pKeypadDispatcher = nullptr;
    VeAccelerometer* m_pAccelerometer = nullptr;
    float m_fDeltaTime = 0.0f;
    bool m_bPurgeDirecotorInNextLoop = false;
    bool m_bDepthTest = false;
    int m_nStencilUsers = 0;
    VeEGLViewProtocol* m_pobOpenGLView = nullptr;
    double m_dAnimationInterval = 1.0 / 60;
    double m_dOldAnimationInterval = 1.0 / 60;
    bool m_bDisplayStats = false;
    float m_fAccumDt = 0.0f;
    float m_fFrameRate = 0.0f;
    VeNode* m_pFPSLabel = nullptr;
    VeNode* m_pSPFLabel = nullptr;
    VeNode* m_pDrawsLabel = nullptr;
    bool m_bPaused = false;
    unsigned int m_uTotalFrames = 0;
    unsigned int m_uDrawnFrames = 0;
    std::uint64_t m_uDrawnRevision = 0;
    unsigned int m_uFrames = 0;
    float m_fSecondsPerFrame = 0.0f;
    VeScene* m_pRunningScene = nullptr;
    VeScene* m_pNextScene = nullptr;
    bool m_bSendCleanupToScene = false;
    VeArray* m_pobScenesStack = nullptr;
    VeTimeval m_sLastUpdate{0, 0};
    VeDirectorProjection m_eProjection = kVeDirectorProjectionDefault;
    VeSize m_obWinSizeInPoints;
    float m_fContentScaleFactor = 1.0f;
    VeDirectorDelegate* m_pProjectionDelegate = nullptr;
    std::function<VeTimeval()> m_timeSource;
    // whenPresented's callbacks, each with the number of frames drawn when it was asked.
    std::vector<std::pair<unsigned int, std::function<void()>>> m_whenPresented;
};

class VeDisplayLinkDirector : public VeDirector {
public:
    VeDisplayLinkDirector() = default;

    void mainLoop() override;
    void setAnimationInterval(double dValue) override;
    void startAnimation() override;
    void stopAnimation() override;
    bool isAnimationStopped() const { return m_bInvalid; }

private:
    bool m_bInvalid = false;
};

} // namespace ve
