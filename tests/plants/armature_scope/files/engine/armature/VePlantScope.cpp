// A plant (tests/plants/plants.sh): a reference to a temporary, whose value is read after the
// temporary's end, in the armature library.
#include <algorithm>

namespace ve {

float plantBlendWeight(float weight, float fade)
{
    const float& larger = std::max(weight, fade * 2.f); // the temporary ends at the semicolon
    return larger + 1.f;
}

} // namespace ve
