#pragma once
// The application object: exactly one exists. The program's shell makes the surface, then
// calls run(), which asks the application to finish launching and, when it agrees, hands
// control to the main loop the shell installed.
#include <functional>

namespace ve {

class VeApplication {
public:
    VeApplication();
    virtual ~VeApplication();
    VeApplication(const VeApplication&) = delete;
    VeApplication& operator=(const VeApplication&) = delete;

    static VeApplication* sharedApplication();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The loop that calls the director once per animation interval until the program ends.
    void setMainLoop(std::function<void()> loop) { m_mainLoop = std::move(loop); }
    // 0 after the main loop ended; 1 when launching failed.
    int run();

private:
    static VeApplication* sm_pSharedApplication;
    std::function<void()> m_mainLoop;
};

} // namespace ve
