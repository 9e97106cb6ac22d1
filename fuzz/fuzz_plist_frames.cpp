// Arbitrary bytes as a sprite-sheet plist read by the screens' own frame lister
// (getPlistFrames: the frame names in file order, read straight from the XML), as a battle
// effect's or an animation's sheet that a resource update replaced.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/common/UIUtil.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFile sheet("fuzz_plist_frames", ".plist");
    if (!sheet.write(data, size)) return 0;
    const std::vector<std::string> names = getPlistFrames(sheet.path());
    (void)names;
    return 0;
}
