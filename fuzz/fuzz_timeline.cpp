// Arbitrary bytes as the "animation" section of a layout file whose widget tree is fixed (widgets
// with action tags 1 to 4): the timelines are read and bound, then played through a few frames,
// set to chosen times and stopped; reading the file again without timelines frees them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeDirector.h"
#include "engine/core/VeScheduler.h"
#include "engine/studio/ActionManagerEx.h"
#include "engine/studio/ActionObject.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Widget.h"
#include "fuzz/FuzzSurface.h"
#include "fuzz/ScratchFile.h"

namespace {

const char kTreeHead[] =
    "{\"version\": \"1.2.0.1\", \"designWidth\": 100, \"designHeight\": 100, \"widgetTree\": {\"classname\": "
    "\"Layout\", \"options\": {\"actiontag\": 1, \"width\": 100, \"height\": 100}, \"children\": ["
    "{\"classname\": \"ImageView\", \"options\": {\"actiontag\": 2}},"
    "{\"classname\": \"Layout\", \"options\": {\"actiontag\": 3}, \"children\": ["
    "{\"classname\": \"ImageView\", \"options\": {\"actiontag\": 4}}]}]}";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch("fuzz_timeline", ".json");
    static const int quiet = [] { return std::freopen("/dev/null", "w", stdout) ? 1 : 0; }();
    (void)quiet;
    if (!fuzzGLContext()) return 0;

    std::string text = kTreeHead;
    text += ", \"animation\": ";
    text.append(reinterpret_cast<const char*>(data), size);
    text += "}";
    if (!scratch.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) return 0;

    using ve::extension::ActionManager;
    using ve::extension::ActionObject;
    ve::extension::GUIReader* reader = ve::extension::GUIReader::instance();
    const std::string name = scratch.path().substr(scratch.path().rfind('/') + 1);
    if (ve::ui::Widget* root = reader->widgetFromJsonFile(scratch.path().c_str())) {
        root->retain();
        root->onEnter();
        ve::VeScheduler* scheduler = ve::VeDirector::sharedDirector()->getScheduler();
        for (const char* timeline : {"A", "Animation0", ""}) {
            ActionObject* a = ActionManager::instance()->playActionByName(name.c_str(), timeline);
            if (!a) continue;
            for (int i = 0; i < 3; ++i) scheduler->update(0.05f);
            for (float t : {0.0f, 0.1f, a->getTotalTime() * 0.5f, a->getTotalTime(), 1e9f}) a->applyTimelineTime(t);
            scheduler->update(0.05f);
            a->stop();
        }
        root->onExit();
        root->release();
    }
    // The timelines of this input go with the next read of the same name.
    text = std::string(kTreeHead) + "}";
    if (scratch.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
        (void)reader->widgetFromJsonFile(scratch.path().c_str());
    ve::VePoolManager::sharedPoolManager()->pop();
    return 0;
}
