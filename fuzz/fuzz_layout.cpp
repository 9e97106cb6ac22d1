// Arbitrary bytes as a layout file: read into a widget tree on a headless GL surface (widgets
// upload textures), search it, lay out its containers, then let the autorelease pool free it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

#include "bench/BenchGL.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/sprites/VeSpriteFrameCache.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetSearch.h"
#include "fuzz/ScratchFile.h"

// Labels load fonts through fontconfig, whose process-wide caches are never freed.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ve::platform::HeadlessSurface* surface = ve::bench::benchSurface();
    static const ScratchFile scratch("fuzz_layout", ".json");
    static const int quiet = [] {
        // The reader's own messages go to standard output; keep the run readable.
        return std::freopen("/dev/null", "w", stdout) ? 1 : 0;
    }();
    (void)surface;
    (void)quiet;
    if (!scratch.write(data, size)) return 0;

    if (ve::ui::Widget* root = ve::extension::GUIReader::instance()->widgetFromJsonFile(scratch.path().c_str())) {
        (void)ve::ui::findWidgetByName(root, "btn");
        (void)ve::ui::findWidgetByActionTag(root, 11);
        root->retain();
        root->onEnter();
        root->onExit();
        root->release();
    }
    ve::VePoolManager::sharedPoolManager()->pop();
    ve::VeSpriteFrameCache::purge();
    return 0;
}
