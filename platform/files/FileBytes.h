#pragma once
// A file's bytes in one malloc'd block: what a whole-file read fills directly (no zeroed
// buffer first, no copy after), and what can be handed on to code that frees it with free().

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace ve::platform {

class FileBytes {
public:
    FileBytes() = default;
    // A copy of the given bytes (for bytes that come from elsewhere than a file).
    static FileBytes copyOf(const void* data, std::size_t size);

    // Room for `size` bytes and one spare zero byte past them, so that an empty file is a block
    // too and text can be read as a C string; false (and empty) when memory is short.
    bool allocate(std::size_t size);
    // Keeps only the first `size` bytes (a file that shrank while read).
    void shrinkTo(std::size_t size);

    const std::uint8_t* data() const { return m_data.get(); }
    std::uint8_t* data() { return m_data.get(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The block, which the caller now frees with free(); this object is left empty.
    std::uint8_t* release();

private:
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t, Free> m_data;
    std::size_t m_size = 0;
};

}  // namespace ve::platform
