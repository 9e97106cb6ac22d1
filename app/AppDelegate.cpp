#include "app/AppDelegate.h"

#include "Classes/core/GameLogLayer.h"
#include "Classes/core/GameMainScene.h"
#include "Classes/core/MyObserver.h"
#include "Classes/core/SoundMgr.h"
#include "Classes/heroes/ShopRules.h"
#include "Classes/screens/RegisterScreens.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeFileUtils.h"
#include "engine/core/VeSceneRevision.h"
#include "cscommon/table/ChargeTable.h"
#include "engine/input/VeEGLView.h"
#include "platform/clock/Clock.h"
#include "platform/gl/WindowSurface.h"

#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

std::optional<unsigned>& fixedSeed()
{
    static std::optional<unsigned> seed;
    return seed;
}

} // namespace

void AppDelegate::setRandomSeed(std::optional<unsigned> seed) { fixedSeed() = seed; }

bool AppDelegate::applicationDidFinishLaunching()
{
    if (fixedSeed()) {
        std::srand(*fixedSeed());
    } else {
        // Seconds times 1000 plus milliseconds: two launches in one second still differ.
        const ve::platform::TimeValue now = ve::platform::wallClockNow();
        std::srand(static_cast<unsigned>(now.seconds * 1000 + now.microseconds / 1000));
    }

    ve::VeDirector* director = ve::VeDirector::sharedDirector();
    director->getOpenGLView()->setDesignResolutionSize(1024, 614, ve::kResolutionIndependentScale);
    director->setAnimationInterval(1.0 / 60);
    registerScreens();
    GameMainScene* scene = GameMainScene::create();
    // The cause of a failed start has been shown and logged already.
    if (!scene)
        return false;
    director->runWithScene(scene);
    // No platform store on Linux: purchases go to the scriptable local store, which sells what
    // the diamond shop lists, each pack as the store product the shop buys it by, at its price.
    static LocalStore s_store;
    std::vector<StoreProduct> products;
    for (const ChargeElement& row : ChargeTable::instance()->getAllChargeElement()) {
        const int index = shoprules::productIndex(row.CHARGEID);
        if (index >= 0 && index < static_cast<int>(std::size(MyObserver::PRODUCTS)))
            products.push_back({MyObserver::PRODUCTS[index], row.RMB});
        else
            GAME_LOG("store: the shop's pack %d is no store product", row.CHARGEID);
    }
    s_store.setCatalogue(std::move(products));
    // The payments it charged and the game never finished are kept there, and told again as
    // the purchase flow attaches.
    const std::string dataDir = ve::VeFileUtils::sharedFileUtils()->getWritablePath();
    s_store.keepQueueIn(dataDir);
    if (!MyObserver::sharedInstance().attach(s_store, dataDir))
        GAME_LOG("store: cannot keep receipts in the data directory");
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    ve::VeDirector::sharedDirector()->stopAnimation();
    SoundMgr::instance().pauseMusic();
}

void AppDelegate::applicationWillEnterForeground()
{
    ve::VeDirector::sharedDirector()->startAnimation();
    SoundMgr::instance().resumeMusic();
}

void AppDelegate::connectWindow(ve::platform::SurfaceEvents& events)
{
    events.enterBackground = [this] { applicationDidEnterBackground(); };
    events.enterForeground = [this] { applicationWillEnterForeground(); };
    events.redraw = ve::veSceneChanged;
}
