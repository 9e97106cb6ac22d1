/*
 * Runs the engine's frame loop. A single display-link director owns the scheduler, action manager,
 * input dispatchers and GL view, and each mainLoop call either tears everything down or runs one
 * frame. A frame measures the delta time and advances the scheduler unless paused. It redraws only
 * when the scene revision has moved since the last drawn frame, statistics are shown, or a scene
 * is waiting to enter. Drawing brings in the next scene, renders the running scene and the
 * statistics, presents the picture, then runs the whenPresented callbacks registered before that
 * frame. end() only sets a flag, so the teardown happens at the start of the next mainLoop.
 */
#include "engine/core/VeDirector.h"

#include "engine/actions/VeActionManager.h"
#include "engine/sprites/VeAnimationCache.h"
#include "engine/core/VeArray.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeConfiguration.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeStatsImage.h"
#include "engine/core/VeScheduler.h"
#include "engine/core/VeSceneRevision.h"
#include "engine/effects/VeDrawingPrimitives.h"
#include "engine/input/VeAccelerometer.h"
#include "engine/input/VeEGLViewProtocol.h"
#include "engine/input/VeKeypadDispatcher.h"
#include "engine/input/VeTouchDispatcher.h"
#include "engine/label/VeLabelBMFont.h"
#include "engine/layers/VeScene.h"
#include "engine/math/kmGLMatrix.h"
#include "engine/render/VeGLStateCache.h"
#include "engine/render/VeImage.h"
#include "engine/render/VeLabelAtlas.h"
#include "engine/render/VeShaderCache.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "platform/base/VeAssert.h"

#include <GLES2/gl2.h>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace ve {

unsigned int g_uNumberOfDraws = 0;
std::uint64_t g_uSceneRevision = 0;
// True only while renderPicture visits the scene and the statistics labels.
bool g_bDrawingScene = false;

namespace {
VeDisplayLinkDirector* s_SharedDirector = nullptr;
} // namespace

// Created and initialised on first use. The destructor clears the pointer, so a later call builds
// a fresh director.
VeDirector* VeDirector::sharedDirector()
{
    if (!s_SharedDirector) {
        s_SharedDirector = new VeDisplayLinkDirector();
        s_SharedDirector->init();
    }
    return s_SharedDirector;
}

bool VeDirector::hasSharedDirector()
{
    return s_SharedDirector != nullptr;
}

bool VeDirector::init()
{
    // Configuration is read first, so the frame interval, statistics flag and projection are set
    // before anything else is built.
    setDefaultValues();

    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pobScenesStack = new VeArray(1);
    m_pProjectionDelegate = nullptr;
    m_fAccumDt = 0.0f;
    m_fFrameRate = 0.0f;
    m_pFPSLabel = m_pSPFLabel = m_pDrawsLabel = nullptr;
    m_uTotalFrames = m_uFrames = 0;
    m_sLastUpdate = VeTimeval{0, 0};
    m_fSecondsPerFrame = 0.0f;
    m_bPaused = false;
    m_bPurgeDirecotorInNextLoop = false;
    m_obWinSizeInPoints = VeSizeZero;
    m_pobOpenGLView = nullptr;
    m_fContentScaleFactor = 1.0f;

    m_pScheduler = new VeScheduler();
    m_pActionManager = new VeActionManager();
    // The action manager is updated by the scheduler at system priority, so actions advance inside
    // each scheduler update.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kVePrioritySystem, false);

    m_pTouchDispatcher = new VeTouchDispatcher();
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher = new VeKeypadDispatcher();
    m_pAccelerometer = new VeAccelerometer();

    // The pool pushed here is popped by the destructor.
    VePoolManager::sharedPoolManager()->push();
    return true;
}

VeDirector::~VeDirector()
{
    VE_SAFE_RELEASE(m_pFPSLabel);
    VE_SAFE_RELEASE(m_pSPFLabel);
    VE_SAFE_RELEASE(m_pDrawsLabel);
    VE_SAFE_RELEASE(m_pRunningScene);
    VE_SAFE_RELEASE(m_pobScenesStack);
    VE_SAFE_RELEASE(m_pScheduler);
    VE_SAFE_RELEASE(m_pActionManager);
    VE_SAFE_RELEASE(m_pTouchDispatcher);
    VE_SAFE_RELEASE(m_pKeypadDispatcher);
    // The accelerometer and the GL view are owned directly and deleted, not released.
    delete m_pAccelerometer;
    delete m_pobOpenGLView;

    VePoolManager::sharedPoolManager()->pop();
    VePoolManager::purgePoolManager();
    s_SharedDirector = nullptr;
}

long VeDirector::getClassTypeInfo()
{
    static const long id = veTypeNameHash("N2ve10VeDirectorE");
    return id;
}

void VeDirector::setDefaultValues()
{
    VeConfiguration* conf = VeConfiguration::sharedConfiguration();
    // The default of 60 frames per second gives an interval of 1/60, about 0.0167 s.
    double fps = conf->getNumber("ve.fps", 60);
    m_dOldAnimationInterval = m_dAnimationInterval = 1.0 / fps;
    m_bDisplayStats = conf->getBool("ve.display_fps", false);

    const char* pixelFormat = conf->getCString("ve.texture.pixel_format_for_png", "rgba8888");
    // An unknown format name leaves the texture default pixel format as it was, and an unknown
    // projection name leaves m_eProjection unchanged.
    if (std::strcmp(pixelFormat, "rgba8888") == 0)
        VeTexture2D::setDefaultAlphaPixelFormat(kVeTexture2DPixelFormat_RGBA8888);
    else if (std::strcmp(pixelFormat, "rgba4444") == 0)
        VeTexture2D::setDefaultAlphaPixelFormat(kVeTexture2DPixelFormat_RGBA4444);
    else if (std::strcmp(pixelFormat, "rgba5551") == 0)
        VeTexture2D::setDefaultAlphaPixelFormat(kVeTexture2DPixelFormat_RGB5A1);
    VeTexture2D::setPVRImagesHavePremultipliedAlpha(
        conf->getBool("ve.texture.pvrv2_has_alpha_premultiplied", false));

    const char* projection = conf->getCString("ve.gl.projection", "3d");
    if (std::strcmp(projection, "3d") == 0)
        m_eProjection = kVeDirectorProjection3D;
    else if (std::strcmp(projection, "2d") == 0)
        m_eProjection = kVeDirectorProjection2D;
    else if (std::strcmp(projection, "custom") == 0)
        m_eProjection = kVeDirectorProjectionCustom;
}

void VeDirector::setTimeSource(std::function<VeTimeval()> source)
{
    m_timeSource = std::move(source);
}

VeTimeval VeDirector::now() const
{
    // An installed time source replaces the system clock for every delta and statistics timing.
    if (m_timeSource) return m_timeSource();
    VeTimeval tv{0, 0};
    getTimeOfDay(&tv, nullptr);
    return tv;
}

void VeDirector::setGLDefaultValues()
{
    // Runs each time the view or the design resolution changes, so blending, depth and projection
    // match the new size.
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(m_eProjection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void VeDirector::setAlphaBlending(bool bOn)
{
    veSceneChanged();
    // Through the state cache, so the cached factors always match GL's.
    if (bOn)
        veGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        veGLBlendFunc(GL_ONE, GL_ZERO);
}

void VeDirector::setDepthTest(bool bOn)
{
    veSceneChanged();
    m_bDepthTest = bOn;
    if (bOn) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void VeDirector::addStencilUser()
{
    veSceneChanged();
    // The count of stencil users decides whether renderPicture clears the stencil buffer.
    ++m_nStencilUsers;
}

void VeDirector::removeStencilUser()
{
    VE_ASSERT(m_nStencilUsers > 0, "m_nStencilUsers > 0");
    --m_nStencilUsers;
    veSceneChanged();
}

void VeDirector::drawScene()
{
    // Unlike runFrame, this always draws, whatever the scene revision.
    calculateDeltaTime();
    if (!m_bPaused) m_pScheduler->update(m_fDeltaTime);
    drawPicture();
}

void VeDirector::runFrame()
{
    calculateDeltaTime();
    if (!m_bPaused) m_pScheduler->update(m_fDeltaTime);
    // The statistics change every frame; a scene about to come in is a change itself.
    if (m_uDrawnFrames > 0 && m_uDrawnRevision == veSceneRevision() && !m_bDisplayStats && !m_pNextScene) {
        ++m_uTotalFrames;
        return;
    }
    drawPicture();
}

void VeDirector::renderPicture()
{
    // Clearing depth and stencil costs a full pass over buffers a 2D scene rarely uses.
    GLbitfield clearMask = GL_COLOR_BUFFER_BIT;
    if (m_bDepthTest) clearMask |= GL_DEPTH_BUFFER_BIT;
    if (m_nStencilUsers > 0) clearMask |= GL_STENCIL_BUFFER_BIT;
    glClear(clearMask);

    // The matrix push and pop keep the scene's transforms from leaking into the next frame.
    kmGLPushMatrix();
    g_bDrawingScene = true;
    if (m_pRunningScene) m_pRunningScene->visit();
    if (m_bDisplayStats) showStats();
    g_bDrawingScene = false;
    kmGLPopMatrix();
}

// Renders without bringing in a scene, counting frames, presenting, or running callbacks.
void VeDirector::drawPictureUnpresented()
{
    if (m_pNextScene) return;  // the next frame draws in any case
    renderPicture();
}

void VeDirector::drawPicture()
{
    // The scene coming in enters first: what it sets up on entering is drawn in this frame.
    if (m_pNextScene) setNextScene();
    // Taken before drawing: a change made while the scene is visited (a layout placing its
    // children) may come after the nodes it moves were drawn, so it must bring another frame.
    m_uDrawnRevision = veSceneRevision();
    // What this frame draws is what the player sees once it is presented.
    VeNode::setShowingFrame(m_uDrawnFrames + 1);
    renderPicture();
    VeNode::setShowingFrame(0);

    ++m_uTotalFrames;
    // Callbacks registered during the frames before this one become due as this count passes their
    // recorded number.
    ++m_uDrawnFrames;

    if (m_pobOpenGLView) m_pobOpenGLView->swapBuffers();
    // A press made from now on was made with this picture on screen.
    if (m_pTouchDispatcher) m_pTouchDispatcher->framePresented();
    runWhenPresented();

    if (m_bDisplayStats) {
        VeTimeval t = now();
        // m_sLastUpdate was set at the start of the frame, so this is the frame's update and draw
        // time: starting at 10.000000 s and ending at 10.004000 s gives 0.004.
        m_fSecondsPerFrame = static_cast<float>(t.tv_sec - m_sLastUpdate.tv_sec) +
                             static_cast<float>(t.tv_usec - m_sLastUpdate.tv_usec) / 1000000.0f;
    }
}

void VeDirector::whenPresented(std::function<void()> done)
{
    // The current drawn-frame count is recorded. With 5 frames drawn, the callback runs after the
    // next drawn frame brings the count to 6; a null function is ignored.
    if (done) m_whenPresented.emplace_back(m_uDrawnFrames, std::move(done));
}

void VeDirector::runWhenPresented()
{
    // Taken out first: a callback may ask again, for a later frame.
    std::vector<std::function<void()>> due;
    // The list is compacted in place, keeping order, and the tail is erased. A callback that
    // registers again records the new count, so it waits for the next drawn frame.
    auto kept = m_whenPresented.begin();
    for (auto& entry : m_whenPresented) {
        if (entry.first < m_uDrawnFrames)
            due.push_back(std::move(entry.second));
        else
            *kept++ = std::move(entry);
    }
    m_whenPresented.erase(kept, m_whenPresented.end());
    for (auto& done : due) done();
}

void VeDirector::calculateDeltaTime()
{
    VeTimeval t = now();
    // Last update {5, 900000} and now {6, 100000} give 1 + (-800000)/1000000 = 0.2 s.
    m_fDeltaTime = static_cast<float>(t.tv_sec - m_sLastUpdate.tv_sec) +
                   static_cast<float>(t.tv_usec - m_sLastUpdate.tv_usec) / 1000000.0f;
    // Written as !(x > 0) so that NaN is clamped to 0 along with negative values.
    if (!(m_fDeltaTime > 0.0f)) m_fDeltaTime = 0.0f;
    m_sLastUpdate = t;
}

void VeDirector::setOpenGLView(VeEGLViewProtocol* pobOpenGLView)
{
    // Passing the current view again does nothing.
    if (m_pobOpenGLView == pobOpenGLView) return;

    VeConfiguration* conf = VeConfiguration::sharedConfiguration();
    // Probed before the view is stored; the configuration needs a current GL context at this
    // point.
    conf->gatherGLCapabilities();
    conf->dumpInfo();

    // The director owns the view and deletes the previous one.
    delete m_pobOpenGLView;
    m_pobOpenGLView = pobOpenGLView;
    m_obWinSizeInPoints = m_pobOpenGLView->getDesignResolutionSize();

    // Rebuilt so the labels' scale follows the new view's design height.
    createStatsLabel();
    if (m_pobOpenGLView) setGLDefaultValues();

    // From here on, touches from the view reach the touch dispatcher, and it starts dispatching
    // them.
    m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
    m_pTouchDispatcher->setDispatchEvents(true);
}

void VeDirector::designResolutionChanged(const VeSize& designSize)
{
    m_obWinSizeInPoints = designSize;
    createStatsLabel();
    setGLDefaultValues();
}

void VeDirector::setViewport()
{
    veSceneChanged();
    // The viewport covers the whole window size in points.
    if (m_pobOpenGLView) m_pobOpenGLView->setViewPortInPoints(0, 0, m_obWinSizeInPoints.width, m_obWinSizeInPoints.height);
}

void VeDirector::setProjection(VeDirectorProjection kProjection)
{
    VeSize size = m_obWinSizeInPoints;
    setViewport();

    switch (kProjection) {
    case kVeDirectorProjection2D: {
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4 orthoMatrix;
        // Orthographic: origin at the bottom left, one unit per point, depth from -1024 to 1024.
        kmMat4OrthographicProjection(&orthoMatrix, 0, size.width, 0, size.height, -1024, 1024);
        kmGLMultMatrix(&orthoMatrix);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        break;
    }
    case kVeDirectorProjection3D: {
        // For a height of 320 the eye sits about 276.7 points above the screen centre, and the far
        // plane is at about 553.3.
        float zeye = size.height / 1.1566f;
        kmMat4 matrixPerspective, matrixLookup;
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4PerspectiveProjection(&matrixPerspective, 60, size.width / size.height, 0.1f, zeye * 2);
        kmGLMultMatrix(&matrixPerspective);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        kmVec3 eye, center, up;
        kmVec3Fill(&eye, size.width / 2, size.height / 2, zeye);
        kmVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
        kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
        kmMat4LookAt(&matrixLookup, &eye, &center, &up);
        kmGLMultMatrix(&matrixLookup);
        break;
    }
    case kVeDirectorProjectionCustom:
        // With no delegate, a custom projection leaves the matrices as they were.
        if (m_pProjectionDelegate) m_pProjectionDelegate->updateProjection();
        break;
    }
    m_eProjection = kProjection;
}

VePoint VeDirector::convertToGL(const VePoint& uiPoint)
{
    kmMat4 transform;
    kmMat4 projection, modelview;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    kmMat4Multiply(&transform, &projection, &modelview);

    kmMat4 transformInv;
    // A singular transform returns the point unchanged.
    if (!kmMat4Inverse(&transformInv, &transform)) return uiPoint;

    // The depth of the world origin in clip space: the z and w that the transform gives (0, 0, 0,
    // 1).
    float zClip = transform.mat[14] / transform.mat[15];
    VeSize glSize = m_pobOpenGLView ? m_pobOpenGLView->getDesignResolutionSize() : m_obWinSizeInPoints;
    kmVec3 clipCoord;
    // UI coordinates run top-down. For a 480x320 design the point (0, 0) becomes clip (-1, 1), and
    // with the 2D projection it maps to (0, 320).
    kmVec3Fill(&clipCoord, 2.0f * uiPoint.x / glSize.width - 1.0f, 1.0f - 2.0f * uiPoint.y / glSize.height, zClip);
    kmVec3 glCoord;
    kmVec3TransformCoord(&glCoord, &clipCoord, &transformInv);
    return VePoint(glCoord.x, glCoord.y);
}

VeSize VeDirector::getVisibleSize() const
{
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleSize() : VeSizeZero;
}

VePoint VeDirector::getVisibleOrigin() const
{
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() : VePointZero;
}

void VeDirector::runWithScene(VeScene* pScene)
{
    VE_ASSERT(pScene != nullptr, "This command can only be used to start the VeDirector. There is already a scene present.");
    VE_ASSERT(m_pRunningScene == nullptr, "m_pRunningScene should be null");
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(pScene);
    // The scene enters on the first drawPicture, not here.
    m_pNextScene = pScene;
    startAnimation();
}

void VeDirector::end()
{
    // Deferred so the teardown never runs in the middle of a frame.
    m_bPurgeDirecotorInNextLoop = true;
}

void VeDirector::purgeCachedData()
{
    VeLabelBMFont::purgeCachedData();
    if (m_pobOpenGLView) VeTextureCache::instance()->removeUnusedTextures();
    VeFileUtils::sharedFileUtils()->purgeCachedEntries();
}

void VeDirector::purgeDirector()
{
    m_pScheduler->unscheduleAll();
    m_pTouchDispatcher->removeAllDelegates();
    m_whenPresented.clear();  // no frame comes any more

    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionStarted();
        m_pRunningScene->onExit();
        m_pRunningScene->cleanup();
        m_pRunningScene->release();
    }
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pobScenesStack->removeAllObjects();

    stopAnimation();
    VE_SAFE_RELEASE_NULL(m_pFPSLabel);
    VE_SAFE_RELEASE_NULL(m_pSPFLabel);
    VE_SAFE_RELEASE_NULL(m_pDrawsLabel);

    // Sprite frames hold their textures, so they go before the texture cache and the GL view.
    VeSpriteFrameCache::purge();
    VeLabelBMFont::purgeCachedData();
    VeAnimationCache::purge();
    VeTextureCache::purge();
    veDrawFree();
    VeShaderCache::purge();
    VeFileUtils::purgeFileUtils();
    VeConfiguration::purgeConfiguration();
    veGLInvalidateStateCache();

    if (m_pobOpenGLView) m_pobOpenGLView->end();
    delete m_pobOpenGLView;
    m_pobOpenGLView = nullptr;

    // Drops the director's own reference, taken when it was created.
    release();
}

void VeDirector::setNextScene()
{
    veSceneChanged();
    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionStarted();
        m_pRunningScene->onExit();
        // The outgoing scene is cleaned up only when m_bSendCleanupToScene is set; it is always
        // released.
        if (m_bSendCleanupToScene) m_pRunningScene->cleanup();
        m_pRunningScene->release();
    }
    m_pRunningScene = m_pNextScene;
    // Called only while a next scene is set. The running scene holds its own reference, apart from
    // the scene stack's.
    m_pNextScene->retain();
    m_pNextScene = nullptr;
    if (m_pRunningScene) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionFinished();
    }
}

void VeDirector::pause()
{
    if (m_bPaused) return;
    m_dOldAnimationInterval = m_dAnimationInterval;
    // While paused the interval is a quarter of a second and the scheduler is not updated; the old
    // interval is saved for resume.
    setAnimationInterval(1.0 / 4.0);
    m_bPaused = true;
}

void VeDirector::resume()
{
    if (!m_bPaused) return;
    setAnimationInterval(m_dOldAnimationInterval);
    // Restarting the clock keeps the paused time out of the next delta.
    m_sLastUpdate = now();
    m_bPaused = false;
    m_fDeltaTime = 0;
}

void VeDirector::showStats()
{
    ++m_uFrames;
    m_fAccumDt += m_fDeltaTime;
    if (m_bDisplayStats && !m_pFPSLabel && m_pobOpenGLView) createStatsLabel();
    if (m_bDisplayStats && m_pFPSLabel && m_pSPFLabel && m_pDrawsLabel) {
        if (m_fAccumDt > 0.5f) {
            // The labels refresh once more than half a second has accumulated; 31 frames over 0.51
            // s give about 60.8 frames per second.
            m_fFrameRate = static_cast<float>(m_uFrames) / m_fAccumDt;
            m_uFrames = 0;
            m_fAccumDt = 0;
            char text[16];
            std::snprintf(text, sizeof(text), "%.3f", m_fSecondsPerFrame);
            static_cast<VeLabelAtlas*>(m_pSPFLabel)->setString(text);
            std::snprintf(text, sizeof(text), "%.1f", m_fFrameRate);
            static_cast<VeLabelAtlas*>(m_pFPSLabel)->setString(text);
            std::snprintf(text, sizeof(text), "%4u", g_uNumberOfDraws);
            static_cast<VeLabelAtlas*>(m_pDrawsLabel)->setString(text);
        }
        m_pDrawsLabel->visit();
        m_pFPSLabel->visit();
        m_pSPFLabel->visit();
    }
    // Reset on every call, so the label shows the draws counted since the previous showStats.
    g_uNumberOfDraws = 0;
}

void VeDirector::createStatsLabel()
{
    // Existing labels are released along with their texture, so each call rebuilds them.
    if (m_pFPSLabel && m_pSPFLabel) {
        VE_SAFE_RELEASE_NULL(m_pFPSLabel);
        VE_SAFE_RELEASE_NULL(m_pSPFLabel);
        VE_SAFE_RELEASE_NULL(m_pDrawsLabel);
        VeTextureCache::instance()->removeTextureForKey("ve_fps_images");
        VeFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    // Made on demand: a director that never shows statistics needs no GL objects for them.
    if (!m_bDisplayStats) return;
    // The digits need no more than 4 bits per channel.
    const VeTexture2DPixelFormat previousFormat = VeTexture2D::getDefaultAlphaPixelFormat();
    VeTexture2D::setDefaultAlphaPixelFormat(kVeTexture2DPixelFormat_RGBA4444);
    auto* image = new VeImage();
    if (image->initWithImageData(kVeStatsImagePng, static_cast<int>(kVeStatsImagePngLength), VeImage::kFmtPng)) {
        VeTexture2D* texture = VeTextureCache::instance()->addImageWithKey(image, "ve_fps_images");
        // A design height of 640 gives a scale of 2, which puts the labels at 0, 34 and 68 points
        // above the visible origin.
        const float scale = m_pobOpenGLView ? m_pobOpenGLView->getDesignResolutionSize().height / 320.0f : 1.0f;
        auto makeLabel = [&](const char* text) {
            auto* label = new VeLabelAtlas();
            label->setIgnoreContentScaleFactor(true);
            // Each glyph is 12 by 32 pixels, and '.' is the atlas's first character.
            label->initWithTexture(text, texture, 12, 32, '.');
            label->setScale(scale);
            return label;
        };
        m_pFPSLabel = makeLabel("00.0");
        m_pSPFLabel = makeLabel("0.000");
        m_pDrawsLabel = makeLabel("000");
        const VePoint origin = m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() : VePoint();
        m_pDrawsLabel->setPosition(origin + VePoint(0, 34 * scale));
        m_pSPFLabel->setPosition(origin + VePoint(0, 17 * scale));
        m_pFPSLabel->setPosition(origin);
    }
    // The image is released whether or not it loaded; on failure no labels are made.
    image->release();
    // Restored so other textures keep the configured default format.
    VeTexture2D::setDefaultAlphaPixelFormat(previousFormat);
}

void VeDirector::setScheduler(VeScheduler* pScheduler)
{
    if (m_pScheduler == pScheduler) return;
    // Retained before the old one is released, so a scheduler held only by the old one survives
    // the swap.
    VE_SAFE_RETAIN(pScheduler);
    VE_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = pScheduler;
}

void VeDirector::setActionManager(VeActionManager* pActionManager)
{
    if (m_pActionManager == pActionManager) return;
    VE_SAFE_RETAIN(pActionManager);
    VE_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = pActionManager;
}

void VeDirector::setTouchDispatcher(VeTouchDispatcher* pTouchDispatcher)
{
    if (m_pTouchDispatcher == pTouchDispatcher) return;
    VE_SAFE_RETAIN(pTouchDispatcher);
    VE_SAFE_RELEASE(m_pTouchDispatcher);
    m_pTouchDispatcher = pTouchDispatcher;
}

void VeDirector::setKeypadDispatcher(VeKeypadDispatcher* pKeypadDispatcher)
{
    // With no identity check, the retain before the release is what keeps the same dispatcher
    // alive when it is set again.
    VE_SAFE_RETAIN(pKeypadDispatcher);
    VE_SAFE_RELEASE(m_pKeypadDispatcher);
    m_pKeypadDispatcher = pKeypadDispatcher;
}

void VeDirector::setAccelerometer(VeAccelerometer* pAccelerometer)
{
    if (m_pAccelerometer == pAccelerometer) return;
    delete m_pAccelerometer;
    m_pAccelerometer = pAccelerometer;
}

// ---------------------------------------------------------------------------------------------
// VeDisplayLinkDirector

void VeDisplayLinkDirector::startAnimation()
{
    // Restarting the clock keeps idle time out of the first delta after a start.
    m_sLastUpdate = now();
    m_bInvalid = false;
}

void VeDisplayLinkDirector::mainLoop()
{
    // The flag is cleared before the purge, so the teardown runs once.
    if (m_bPurgeDirecotorInNextLoop) {
        m_bPurgeDirecotorInNextLoop = false;
        purgeDirector();
    } else if (!m_bInvalid) {
        runFrame();
        VePoolManager::sharedPoolManager()->pop();
    }
}

void VeDisplayLinkDirector::stopAnimation()
{
    m_bInvalid = true;
}

void VeDisplayLinkDirector::setAnimationInterval(double dValue)
{
    m_dAnimationInterval = dValue;
    // Only a running loop is restarted, which also resets its clock; a stopped loop just keeps the
    // new interval.
    if (!m_bInvalid) {
        stopAnimation();
        startAnimation();
    }
}

} // namespace ve
