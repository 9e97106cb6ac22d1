/*
 * Picks a framebuffer config from the driver's candidates by walking kTiers in order and returning
 * the lowest-scoring candidate of the first tier that any candidate fits. configTierName and
 * SurfaceFormat::describe turn the chosen tier and bit counts into readable text.
 */
#include "platform/gl/EglConfigChoice.h"

#include <climits>
#include <cstdio>

namespace ve::platform {

const char* configTierName(ConfigTier tier)
{
    switch (tier) {
    case ConfigTier::Rgb565Depth24Stencil8: return "RGB565 depth 24 stencil 8";
    case ConfigTier::Rgb565Depth16: return "RGB565 depth 16";
    case ConfigTier::Rgb888Stencil8: return "RGB888 stencil 8";
    case ConfigTier::AnyEs2: return "any ES2 config";
    }
    return "unknown";
}

std::string SurfaceFormat::describe() const
{
    // A description longer than the buffer is cut short by snprintf rather than overflowing it.
    char text[160];
    std::snprintf(text, sizeof text, "%s (R%dG%dB%dA%d depth %d stencil %d samples %d)",
                  configTierName(tier), red, green, blue, alpha, depth, stencil, samples);
    return text;
}

namespace {

struct TierRule {
    ConfigTier tier;
    int red, green, blue;  // exact; 0 means any
    int minDepth, minStencil;
    bool singleSample;
};

// Earlier rows are preferred. Only the last row accepts multisampled configs and any bit layout,
// so chooseConfig returns nothing only when no candidate is es2Renderable.
constexpr TierRule kTiers[] = {
    {ConfigTier::Rgb565Depth24Stencil8, 5, 6, 5, 24, 8, true},
    {ConfigTier::Rgb565Depth16, 5, 6, 5, 16, 0, true},
    {ConfigTier::Rgb888Stencil8, 8, 8, 8, 0, 8, true},
    {ConfigTier::AnyEs2, 0, 0, 0, 0, 0, false},
};

bool fits(const TierRule& rule, const ConfigCandidate& c)
{
    if (!c.es2Renderable) return false;
    if (rule.red != 0 && (c.red != rule.red || c.green != rule.green || c.blue != rule.blue))
        return false;
    if (c.depth < rule.minDepth || c.stencil < rule.minStencil) return false;
    return !rule.singleSample || c.samples == 0;
}

// Lower is better: multisampling weighs most, then surplus bits.
long surplus(const TierRule& rule, const ConfigCandidate& c)
{
    // Example for Rgb565Depth16: alpha 0, depth 24, stencil 8, samples 0 scores 0+8+8 = 16, while
    // the same config with 4 samples scores 4016.
    return static_cast<long>(c.samples) * 1000 + c.alpha + (c.depth - rule.minDepth) +
           (c.stencil - rule.minStencil);
}

}  // namespace

std::optional<ConfigChoice> chooseConfig(const std::vector<ConfigCandidate>& candidates)
{
    for (const TierRule& rule : kTiers) {
        const ConfigCandidate* best = nullptr;
        long bestScore = LONG_MAX;
        for (const ConfigCandidate& c : candidates) {
            if (!fits(rule, c)) continue;
            long score = surplus(rule, c);
            // The strict comparison keeps the earliest of equally scored candidates.
            if (score < bestScore) {
                best = &c;
                bestScore = score;
            }
        }
        if (best) {
            ConfigChoice choice;
            choice.id = best->id;
            choice.format = SurfaceFormat{rule.tier, best->red, best->green, best->blue, best->alpha,
                                          best->depth, best->stencil, best->samples};
            return choice;
        }
    }
    return std::nullopt;
}

}  // namespace ve::platform
