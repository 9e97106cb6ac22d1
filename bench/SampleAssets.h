#pragma once
// The sample resource directory for benchmarks that build screens: the engine's files searched
// there, and the sample tables loaded (SampleTables.h), once for the whole run. False when the
// tables did not load.
#include "bench/SampleTables.h"
#include "engine/core/VeFileUtils.h"

inline bool sampleAssetsLoaded()
{
    static const bool loaded = [] {
        ve::VeFileUtils::sharedFileUtils()->addSearchPath(VELM_TABLE_ASSETS);
        return sampleTablesLoaded();
    }();
    return loaded;
}
