// JPEG through libjpeg. Errors leave by longjmp, so the setjmp sits in a function whose locals
// are all trivial; the decoder state and the output live in the caller. A truncated file is
// an error here, not the grey-padded picture libjpeg would otherwise produce.

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

#include "platform/image/ImageCommon.h"

namespace ve::platform {

namespace {

// Progressive files may carry any number of scans, each costing a full pass; real images use
// a handful.
constexpr int kMaxJpegScans = 256;

struct JpegFailure {
    jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the whole
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onJpegError(j_common_ptr cinfo)
{
    auto* failure = reinterpret_cast<JpegFailure*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, failure->message);
    std::longjmp(failure->jump, 1);
}

void onJpegMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) onJpegError(cinfo);
}

void onJpegProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor) {
        auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (dinfo->input_scan_number > kMaxJpegScans) {
            auto* failure = reinterpret_cast<JpegFailure*>(cinfo->err);
            std::snprintf(failure->message, sizeof failure->message, "more than %d scans",
                          kMaxJpegScans);
            std::longjmp(failure->jump, 1);
        }
    }
}

bool readJpeg(jpeg_decompress_struct& cinfo, JpegFailure& failure, const std::uint8_t* data,
              std::size_t size, const DecodeLimits& limits, Image& out, std::string& error)
{
    if (setjmp(failure.jump)) return false;

    jpeg_create_decompress(&cinfo);
    cinfo.progress = &failure.progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!detail::checkDimensions("jpeg", static_cast<long>(cinfo.image_width),
                                 static_cast<long>(cinfo.image_height), limits, error))
        return false;
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4 || cinfo.output_width != cinfo.image_width ||
        cinfo.output_height != cinfo.image_height) {
        error = "jpeg: unexpected output layout";
        return false;
    }

    const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 4;
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.pixels.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.pixels.data() + stride * cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            error = "jpeg: decoder stalled";
            return false;
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

bool decodeJpeg(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits,
                Image& out, std::string& error)
{
    out = Image{};
    if (!data || size < 3 || data[0] != 0xFF || data[1] != 0xD8) {
        error = "jpeg: not a JPEG file";
        return false;
    }
    JpegFailure failure;
    std::memset(&failure, 0, sizeof failure);
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);  // so destroying it is safe whatever point failed
    cinfo.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = onJpegError;
    failure.manager.emit_message = onJpegMessage;
    failure.progress.progress_monitor = onJpegProgress;
    std::strcpy(failure.message, "unknown error");

    error.clear();
    const bool ok = readJpeg(cinfo, failure, data, size, limits, out, error);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        if (error.empty()) error = detail::codecError("jpeg", failure.message);
        out = Image{};
    }
    return ok;  // JPEG has no alpha: nothing to premultiply
}

}  // namespace ve::platform
