// Arbitrary bytes as a scene file: reading fails cleanly or gives a node tree (with its rules
// filed) that can be walked and let go. Files are read from an empty directory, so the names a
// scene gives lead to no file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/VeArray.h"
#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeNode.h"
#include "engine/studio/SceneReader.h"
#include "fuzz/FuzzSurface.h"
#include "fuzz/ScratchFile.h"

namespace {

std::size_t countNodes(ve::VeNode* node)
{
    std::size_t n = 1;
    for (unsigned int i = 0; i < node->getChildrenCount(); ++i)
        n += countNodes(static_cast<ve::VeNode*>(node->getChildren()->objectAtIndex(i)));
    return n;
}

const char* emptyDirectory()
{
    static char dir[] = "/tmp/velm_fuzz_scene_XXXXXX";
    static const bool made = mkdtemp(dir) != nullptr;
    if (!made) std::abort();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Components may make widgets and sprites, which need a GL context.
    if (!fuzzGLContext()) return 0;
    static const ScratchFile file("fuzz_scene", ".json");
    if (!file.write(data, size)) std::abort();
    // Only while reading: the fuzzer keeps its corpus relative to the directory it started in.
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(emptyDirectory()) != 0) std::abort();
    ve::VeNode* root = ve::extension::SceneReader::instance()->createNodeWithSceneFile(file.path().c_str());
    if (root && countNodes(root) == 0) std::abort();
    ve::VePoolManager::sharedPoolManager()->pop();
    if (chdir(here) != 0) std::abort();
    return 0;
}
