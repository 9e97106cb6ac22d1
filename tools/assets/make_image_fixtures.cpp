// Writes tests/platform/ImageFixtures.h: the small JPEG and WebP images the decoder and texture
// tests load, encoded here with libjpeg and libwebp so they can be made again.
//   make_image_fixtures OUT.h
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <webp/encode.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Quality 100 without chroma subsampling, so flat colours come back almost exactly.
Bytes encodeJpeg(int width, int height, const Bytes& rgb, int components, bool progressive)
{
    // libjpeg's standard error manager ends the program on a fatal error, so none of the calls
    // below need a failure path.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // libjpeg allocates and grows this buffer itself. out and outSize hold the finished JPEG only
    // after jpeg_finish_compress, and the buffer is released with free.
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults bases the JPEG colour space on in_color_space, so it must come after that
    // line. Settings made after it override the defaults.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // By default libjpeg samples luma at 2x2, which halves chroma resolution. Setting every factor
    // to 1 keeps full-resolution colour, so the red and blue halves do not blur into each other.
    for (int c = 0; c < cinfo.num_components; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The row offset is next_scanline * width * components. For width 16 with 3 components,
        // scanline 2 starts at byte 96. The const_cast is there because jpeg_write_scanlines takes
        // non-const rows, although it only reads them.
        auto* row = const_cast<JSAMPLE*>(rgb.data() + static_cast<size_t>(cinfo.next_scanline) * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The data is copied out before the compressor and the libjpeg buffer are released.
    Bytes result(out, out + outSize);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return result;
}

Bytes encodeWebpLossless(int width, int height, const Bytes& rgba)
{
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    config.exact = 1; // keep the colours under transparent pixels
    WebPPicture picture;
    WebPPictureInit(&picture);
    // ARGB storage is the form the lossless encoder works on.
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    // The stride is width * 4, so rgba must hold width * height * 4 bytes.
    WebPPictureImportRGBA(&picture, rgba.data(), width * 4);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    // WebPMemoryWrite appends each encoded chunk to the writer given in custom_ptr.
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    WebPEncode(&config, &picture);
    Bytes result(writer.mem, writer.mem + writer.size);
    WebPMemoryWriterClear(&writer);
    WebPPictureFree(&picture);
    return result;
}

Bytes encodeWebpLossy(int width, int height, const Bytes& rgb)
{
    uint8_t* out = nullptr;
    // Quality 100 in lossy mode. libwebp allocates the output, so it is released with WebPFree.
    size_t size = WebPEncodeRGB(rgb.data(), width, height, width * 3, 100, &out);
    Bytes result(out, out + size);
    WebPFree(out);
    return result;
}

// Repeats one pixel count times, so fill(64, {40, 200, 80}) gives 192 bytes, an 8x8 RGB image.
Bytes fill(int count, std::initializer_list<std::uint8_t> pixel)
{
    Bytes b;
    for (int i = 0; i < count; ++i) b.insert(b.end(), pixel);
    return b;
}

void writeArray(FILE* f, const char* name, const Bytes& bytes)
{
    std::fprintf(f, "inline const std::uint8_t %s[] = {\n", name);
    // Each output line holds at most 16 bytes, so 40 bytes become lines of 16, 16 and 8. A comma
    // follows every byte, which C++ allows even after the last one.
    for (size_t i = 0; i < bytes.size(); i += 16) {
        std::fprintf(f, "    ");
        for (size_t j = i; j < bytes.size() && j < i + 16; ++j) std::fprintf(f, "0x%02X,", bytes[j]);
        std::fprintf(f, "\n");
    }
    std::fprintf(f, "};\n");
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 signals a usage error, and 1 signals a file error.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_image_fixtures OUT.h\n");
        return 2;
    }
    // 16x8 RGB: columns 0 to 7 are red and columns 8 to 15 are blue, 384 bytes in all.
    Bytes redBlue;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            Bytes px = x < 8 ? Bytes{255, 0, 0} : Bytes{0, 0, 255};
            redBlue.insert(redBlue.end(), px.begin(), px.end());
        }
    // One row of four RGBA pixels is 16 bytes, and two copies make the 4x2 image of 32 bytes.
    Bytes alphaRow = {200, 100, 50, 128, 255, 255, 255, 0, 10, 20, 30, 255, 0, 255, 0, 64};
    Bytes alpha = alphaRow;
    alpha.insert(alpha.end(), alphaRow.begin(), alphaRow.end());

    FILE* f = std::fopen(argv[1], "w");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    // The pixel values in this header text must be kept in step with the data built above.
    std::fprintf(f, "#pragma once\n"
                    "// Small encoded images for the decoder tests, written by tools/assets/make_image_fixtures\n"
                    "// with libjpeg (quality 100, no chroma subsampling) and libwebp (lossless with exact colours\n"
                    "// under transparency, and lossy).\n"
                    "//   kJpegRedBlue, kJpegRedBlueProgressive: 16x8, left 8 columns (255,0,0), right (0,0,255)\n"
                    "//   kJpegGray: 8x8 grey 128\n"
                    "//   kWebpLosslessAlpha: 4x2, each row (200,100,50,128) (255,255,255,0) (10,20,30,255)\n"
                    "//                       (0,255,0,64)\n"
                    "//   kWebpLossyGreen: 8x8 (40,200,80), no alpha\n\n"
                    "#include <cstdint>\n\nnamespace ve::test::fixtures {\n\n");
    writeArray(f, "kJpegRedBlue", encodeJpeg(16, 8, redBlue, 3, false));
    writeArray(f, "kJpegRedBlueProgressive", encodeJpeg(16, 8, redBlue, 3, true));
    writeArray(f, "kJpegGray", encodeJpeg(8, 8, fill(64, {128}), 1, false));
    writeArray(f, "kWebpLosslessAlpha", encodeWebpLossless(4, 2, alpha));
    writeArray(f, "kWebpLossyGreen", encodeWebpLossy(8, 8, fill(64, {40, 200, 80})));
    std::fprintf(f, "\n}  // namespace ve::test::fixtures\n");
    // fclose flushes the file, so a failed write still leads to exit code 1.
    return std::fclose(f) == 0 ? 0 : 1;
}
