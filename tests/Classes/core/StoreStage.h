#pragma once
// The stage the store tests show a payment's result on: the real director drawing on the shared
// headless surface, each frame presented as the game's surface presents it. A notice put on stage
// is a panel in the middle of it; its text is seen once a frame drawn after it has been
// presented, the instant the purchase flow waits for before it finishes the payment.
#include "engine/core/VeDirector.h"
#include "engine/layers/VeLayer.h"
#include "engine/layers/VeScene.h"
#include "tests/engine/InputInjection.h"
#include "tests/support/GLTestSupport.h"

#include <functional>
#include <string>
#include <vector>

class StoreStage {
public:
    StoreStage()
    {
        ve::platform::GLSurface* surface = ve::test::sharedSurface(&m_error);
        if (!surface)
            return;
        m_director = ve::VeDirector::sharedDirector();
        const float width = static_cast<float>(surface->width()), height = static_cast<float>(surface->height());
        ve::test::installInjectedView(width, height, width, height)->present = [this, surface] {
            surface->swapBuffers();
            for (const std::string& text : m_onStage) {
                seen.push_back(text);
                if (onSeen)
                    onSeen(text);
            }
            m_onStage.clear();
        };
        m_director->runWithScene(ve::VeScene::create());
        frame();
    }
    ~StoreStage()
    {
        if (!m_director)
            return;
        m_director->end();
        m_director->mainLoop();
    }
    StoreStage(const StoreStage&) = delete;
    StoreStage& operator=(const StoreStage&) = delete;

    // Empty when the stage stands; else why it does not (no GL).
    const std::string& error() const { return m_error; }

    // Puts a notice on stage.
    void show(const std::string& text)
    {
        ve::VeScene* scene = m_director ? m_director->getRunningScene() : nullptr;
        if (!scene)
            return;
        ve::VeLayerColor* panel = ve::VeLayerColor::create(ve::_veColor4B{250, 240, 200, 255}, 400, 120);
        panel->setPosition(ve::VePoint(312, 247));
        scene->addChild(panel);
        m_onStage.push_back(text);
    }
    // One tick of the frame loop: drawn and presented when the stage changed.
    void frame()
    {
        if (m_director)
            m_director->mainLoop();
    }
    // The game in the background: no frame is drawn until it comes back.
    void toBackground() { m_director->stopAnimation(); }
    void toForeground() { m_director->startAnimation(); }

    // The texts of the notices on presented frames, in order.
    std::vector<std::string> seen;
    // Told of each as it is seen, before the frame's callbacks run.
    std::function<void(const std::string&)> onSeen;

private:
    ve::VeDirector* m_director = nullptr;
    std::string m_error;
    std::vector<std::string> m_onStage;   // put on stage since the last frame presented
};
