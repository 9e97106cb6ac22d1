// Writes the sample main-menu background (assets/mainmenu/zc_bg.jpg): a plain dusk gradient of
// 1300 x 614 pixels, sample data only.
//   make_sample_background OUT.jpg
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_background OUT.jpg\n");
        return 2;
    }
    // Every scanline of this size is generated and written straight to the file, so no full image
    // is held in memory.
    const int width = 1300, height = 614;
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // The compressor writes straight to the already open file.
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Quality 80 with libjpeg's default chroma subsampling.
    jpeg_set_quality(&cinfo, 80, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // One RGB row buffer is reused for every scanline.
    std::vector<unsigned char> row(width * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            // Integer division shapes the gradient. Red runs from 40 at the top to 40 + 36780/614
            // = 99 at the bottom, blue falls from 90 to 41, and green runs from 30 to 69 across
            // the width.
            row[x * 3 + 0] = static_cast<unsigned char>(40 + 60 * y / height);
            row[x * 3 + 1] = static_cast<unsigned char>(30 + 40 * x / width);
            row[x * 3 + 2] = static_cast<unsigned char>(90 - 50 * y / height);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // A failed close or flush gives exit code 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
