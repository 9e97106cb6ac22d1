// PNG through libpng. libpng reports errors by longjmp, so each setjmp sits in a function whose
// own locals are all trivial: every C++ object it fills belongs to the caller, and a jump
// never skips a destructor.

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/image/ImageCommon.h"

namespace ve::platform {

namespace {

// One instance serves as both libpng's error pointer and its I/O pointer. Reads use data, size and
// offset, writes append to sink, and message keeps the text of the last libpng error for the
// caller.
struct PngIo {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    std::vector<std::uint8_t>* sink = nullptr;
    char message[200] = "unknown error";
};

// Copies the text into the shared PngIo, then jumps back to the setjmp in readPng or writePng, so
// it never returns.
void onPngError(png_structp png, png_const_charp message)
{
    auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
    std::snprintf(io->message, sizeof io->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, std::size_t length)
{
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    // The remaining length is compared instead of offset+length, which cannot overflow. offset
    // only advances after this check, so it never passes size. For example, size 100, offset 96
    // and length 8 is refused because 8 > 4.
    if (length > io->size - io->offset) png_error(png, "truncated data");
    std::memcpy(out, io->data + io->offset, length);
    io->offset += length;
}

void writeToMemory(png_structp png, png_bytep data, std::size_t length)
{
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    io->sink->insert(io->sink->end(), data, data + length);
}

// Output goes into a vector, so there is nothing to flush.
void flushNothing(png_structp) {}

bool readPng(png_structp png, png_infop info, const DecodeLimits& limits, Image& out,
             std::vector<png_bytep>& rows, std::string& error)
{
    // A libpng error lands here with error still empty, and decodePng then takes io.message. The
    // checks below set error themselves.
    if (setjmp(png_jmpbuf(png))) return false;

    // The error pointer is the PngIo that decodePng registered, so both callbacks share one
    // struct.
    png_set_read_fn(png, png_get_error_ptr(png), readFromMemory);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (!detail::checkDimensions("png", static_cast<long>(width), static_cast<long>(height), limits,
                                 error))
        return false;

    // Alpha is judged from the original header, before the transforms below change what libpng
    // reports.
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
    // These transforms bring every input to 8-bit RGBA. For example, 16-bit grey without tRNS is
    // stripped to 8 bits, widened to RGB and given an 0xFF alpha filler. A palette image with tRNS
    // becomes RGB with alpha taken from tRNS.
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if (!hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Makes png_read_image return the rows already deinterlaced.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Confirms the transforms really produced 4 bytes per pixel before rows are written into a
    // buffer sized on that assumption.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) {
        error = "png: unexpected row layout after conversion";
        return false;
    }

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.hasAlpha = hasAlpha;
    // checkDimensions has already held this product to kMaxImageBytes.
    out.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    // Each row pointer aims into out.pixels, top row first and tightly packed. rows belongs to the
    // caller so that a longjmp skips no destructor.
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = out.pixels.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, rows.data());
    // Reads the chunks after the image data, so a corrupt trailer still fails the decode.
    png_read_end(png, nullptr);
    return true;
}

// Always writes 8-bit RGBA, not interlaced, with rows taken straight from the caller's buffer at
// width*4 bytes apiece. Any libpng error returns false here.
bool writePng(png_structp png, png_infop info, const std::uint8_t* rgba, int width, int height,
              std::vector<png_bytep>& rows)
{
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_write_fn(png, png_get_error_ptr(png), writeToMemory, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    rows.resize(static_cast<std::size_t>(height));
    // The const_cast exists only because libpng's row type is non-const.
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * width * 4);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

// Checks the signature, sets up libpng with a PngIo over the caller's bytes, runs readPng,
// destroys the libpng state on every path, and premultiplies only after a successful read.
bool decodePng(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, Image& out,
               std::string& error)
{
    out = Image{};
    // png_sig_cmp returns 0 when the 8 bytes match the PNG signature.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "png: not a PNG file";
        return false;
    }
    PngIo io;
    io.data = data;
    io.size = size;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, onPngError, onPngWarning);
    // The info struct is only created once the read struct exists. If either fails,
    // png_destroy_read_struct is given whatever was created.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "png: out of memory";
        return false;
    }
    std::vector<png_bytep> rows;
    error.clear();
    const bool ok = readPng(png, info, limits, out, rows, error);
    // Destroyed before the result is examined, so both the failure and success paths free libpng's
    // state.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        if (error.empty()) error = detail::codecError("png", io.message);
        out = Image{};
        return false;
    }
    // Opaque images end with alpha 255 from the filler, so they are left straight and
    // premultiplied stays false.
    if (out.hasAlpha) {
        detail::premultiplyAlpha(out.pixels.data(), out.pixels.size() / 4);
        out.premultiplied = true;
    }
    return true;
}

// rgba must hold width*height tightly packed straight RGBA pixels. out is cleared first, so a
// failure never leaves partial bytes.
bool encodePng(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out,
               std::string& error)
{
    out.clear();
    if (!rgba || width <= 0 || height <= 0) {
        error = "png: nothing to encode";
        return false;
    }
    PngIo io;
    io.sink = &out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "png: out of memory";
        return false;
    }
    std::vector<png_bytep> rows;
    const bool ok = writePng(png, info, rgba, width, height, rows);
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        out.clear();
        // writePng sets no text of its own, so the reason always comes from the libpng error
        // handler.
        error = detail::codecError("png", io.message);
    }
    return ok;
}

// The whole PNG is encoded in memory first, so an encoding failure never touches the file.
bool writePngFile(const std::string& path, const std::uint8_t* rgba, int width, int height,
                  std::string& error)
{
    std::vector<std::uint8_t> bytes;
    if (!encodePng(rgba, width, height, bytes, error)) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        error = "png: cannot open " + path + " for writing";
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // close flushes the buffered bytes, so a failed write only shows in the stream state after
    // closing.
    file.close();
    if (file.fail()) {
        // Removes the partly written file so no truncated PNG is left at path.
        std::remove(path.c_str());
        error = "png: cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace ve::platform
