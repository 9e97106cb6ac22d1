// A texture file through the texture cache on the headless GL context: the first byte picks
// the file's extension (which picks the reader: image decoders, PVR, PVR inside gzip or VEZ)
// and whether the rest is wrapped in a valid gzip or VEZ container first, so that the PVR
// reader behind the container is reached. Loading fails cleanly or gives a GL texture within
// the maximum size. The cache reads by path, so the bytes go to a file on tmpfs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/core/VeAutoreleasePool.h"
#include "engine/core/VeConfiguration.h"
#include "engine/render/VeTexture2D.h"
#include "engine/render/VeTextureCache.h"
#include "fuzz/FuzzSurface.h"
#include "fuzz/ScratchFile.h"

namespace {

std::vector<unsigned char> gzipWrap(const std::uint8_t* data, std::size_t size)
{
    std::vector<unsigned char> out(compressBound(static_cast<uLong>(size)) + 64);
    z_stream stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const bool ok = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(ok ? stream.total_out : 0);
    deflateEnd(&stream);
    return out;
}

std::vector<unsigned char> vezWrap(const std::uint8_t* data, std::size_t size)
{
    uLongf packed = compressBound(static_cast<uLong>(size));
    std::vector<unsigned char> out(16 + packed, 0);
    if (compress2(out.data() + 16, &packed, data, static_cast<uLong>(size), 6) != Z_OK) return {};
    out.resize(16 + packed);
    out[0] = 'V';
    out[1] = 'E';
    out[2] = 'Z';
    out[3] = '!';
    out[7] = 2;   // version
    for (int i = 0; i < 4; ++i) out[12 + i] = static_cast<unsigned char>(size >> (24 - 8 * i));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchDir dir("velm_fuzz_texture");
    if (!fuzzGLContext() || size < 1 || size > (1u << 20)) return 0;

    static const char* const kExtensions[] = {".png", ".jpg", ".webp", ".pvr", ".pvr.gz", ".pvr.vez", ".pkm", ".tif"};
    const std::uint8_t mode = data[0];
    const std::string extension = kExtensions[mode % 8];
    ++data;
    --size;
    std::vector<unsigned char> bytes(data, data + size);
    if (mode & 0x80) {   // wrap the rest in a container the extension names
        if (extension == ".pvr.gz") bytes = gzipWrap(data, size);
        if (extension == ".pvr.vez") bytes = vezWrap(data, size);
    }
    const std::string path = dir.path() + "/texture" + extension;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    const auto max = static_cast<unsigned>(ve::VeConfiguration::sharedConfiguration()->getMaxTextureSize());
    if (ve::VeTexture2D* texture = ve::VeTextureCache::instance()->addImage(path.c_str())) {
        if (texture->getName() != 0 && (texture->getPixelsWide() == 0 || texture->getPixelsHigh() == 0 ||
                                        texture->getPixelsWide() > max || texture->getPixelsHigh() > max))
            std::abort();
    }
    ve::VeTextureCache::purge();
    ve::VePoolManager::sharedPoolManager()->pop();
    std::remove(path.c_str());
    return 0;
}
