// WebP through libwebp's one-shot decoder, straight into the caller's buffer. Files with alpha
// decode premultiplied (libwebp's rgbA mode); animations are refused by the decoder. libwebp is
// opened with the first WebP file (see SharedLibrary): the first screen shows none.

#include <webp/decode.h>

#include <cstdio>

#include "platform/base/SharedLibrary.h"
#include "platform/image/ImageCommon.h"

// The decoder's header calls the versioned entry points from inline functions.
#define VE_WEBP_FUNCTIONS(X) \
    X(WebPInitDecoderConfigInternal) X(WebPGetFeaturesInternal) X(WebPDecode) X(WebPFreeDecBuffer)

namespace ve::platform {

namespace {

// Each name in the list becomes a null-initialised member whose type is a pointer to the real
// libwebp function.
#define VE_API_MEMBER(name) decltype(&::name) name = nullptr;
struct WebpApi {
    VE_WEBP_FUNCTIONS(VE_API_MEMBER)
};
#undef VE_API_MEMBER

// The function-local static is built on the first call and reused afterwards. A null result means
// the library or its functions are unavailable, and the reason goes to error.
const WebpApi* webpApi(std::string* error)
{
    static const BoundLibrary<WebpApi> s_webp({"libwebp.so.7"}, [](SharedLibrary& library, WebpApi& api) {
        bool ok = true;
        VE_WEBP_FUNCTIONS(VE_BIND_FUNCTION)
        return ok;
    });
    return s_webp.api(error);
}

// Turns a libwebp status into the short reason used in error messages. Values not listed give
// "unknown error".
const char* statusText(VP8StatusCode status)
{
    switch (status) {
    case VP8_STATUS_OK: return "ok";
    case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
    case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
    case VP8_STATUS_BITSTREAM_ERROR: return "corrupt bitstream";
    case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported feature (animation?)";
    case VP8_STATUS_SUSPENDED: return "suspended";
    case VP8_STATUS_USER_ABORT: return "aborted";
    case VP8_STATUS_NOT_ENOUGH_DATA: return "truncated data";
    }
    return "unknown error";
}

}  // namespace

bool decodeWebp(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits,
                Image& out, std::string& error)
{
    out = Image{};
    // Only null or empty input is refused here. The signature itself is checked by libwebp when
    // the features are read.
    if (!data || size == 0) {
        error = "webp: not a WebP file";
        return false;
    }
    std::string why;
    const WebpApi* webp = webpApi(&why);
    if (!webp) {
        error = "webp: cannot load libwebp: " + why;
        return false;
    }
    WebPDecoderConfig config;
    // Calls the versioned entry points directly with this header's ABI version, as the header's
    // inline wrappers would. A mismatched library refuses here.
    if (!webp->WebPInitDecoderConfigInternal(&config, WEBP_DECODER_ABI_VERSION)) {
        error = "webp: library version mismatch";
        return false;
    }
    // Reads only the header, giving size, alpha and animation before any pixel memory exists.
    VP8StatusCode status = webp->WebPGetFeaturesInternal(data, size, &config.input, WEBP_DECODER_ABI_VERSION);
    if (status != VP8_STATUS_OK) {
        error = detail::codecError("webp", statusText(status));
        return false;
    }
    if (config.input.has_animation) {
        error = "webp: animated images are not supported";
        return false;
    }
    const long width = config.input.width;
    const long height = config.input.height;
    if (!detail::checkDimensions("webp", width, height, limits, error)) return false;

    const bool hasAlpha = config.input.has_alpha != 0;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // rgbA asks libwebp for premultiplied output. Opaque files use RGBA, where libwebp writes
    // alpha 255.
    config.output.colorspace = hasAlpha ? MODE_rgbA : MODE_RGBA;
    // libwebp writes straight into out.pixels in tight rows. width*4 fits in an int because
    // checkDimensions holds width*height*4 to 256 MiB.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = out.pixels.data();
    config.output.u.RGBA.stride = static_cast<int>(width * 4);
    config.output.u.RGBA.size = out.pixels.size();
    status = webp->WebPDecode(data, size, &config);
    // Called on success and failure alike. With external memory set, the pixel storage stays owned
    // by the vector.
    webp->WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        // Drops any pixels that were partly written before the failure.
        out = Image{};
        error = detail::codecError("webp", statusText(status));
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.hasAlpha = hasAlpha;
    out.premultiplied = hasAlpha;
    return true;
}

}  // namespace ve::platform
