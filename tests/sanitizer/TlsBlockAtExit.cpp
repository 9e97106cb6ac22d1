// The leak checker at exit, with a loaded library's thread-local block placed 16 bytes into a
// page: the run ends with status 0, no "LeakSanitizer has encountered a fatal error". Exits 77
// (skipped) if the allocator did not place the block there.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::uintptr_t pageOffset(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 4096; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto block = reinterpret_cast<char* (*)()>(dlsym(library, "velm_tls_block"));
    if (!block) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    // The block is the next allocation of a 24-byte request's size class: take that class's
    // chunks until the next one starts 16 bytes into a page.
    std::vector<void*> taken;
    taken.reserve(8192);
    taken.push_back(std::malloc(24));
    taken.push_back(std::malloc(24));
    const std::uintptr_t stride = reinterpret_cast<std::uintptr_t>(taken[1]) - reinterpret_cast<std::uintptr_t>(taken[0]);
    while (taken.size() < 8192 && pageOffset(static_cast<char*>(taken.back()) + stride) != 16)
        taken.push_back(std::malloc(24));
    const char* placed = block();
    for (void* p : taken) std::free(p);
    if (pageOffset(placed) != 16) {
        std::fprintf(stderr, "the block landed %zu bytes into its page, not 16\n",
                     static_cast<size_t>(pageOffset(placed)));
        return 77;
    }
    std::printf("thread-local block 16 bytes into its page\n");
    return 0;
}
