/*
 * Implements TempDir. The constructor creates a uniquely named directory with mkdtemp and throws
 * when it cannot. The destructor removes the whole tree and ignores errors, so it never throws.
 * write creates parent directories and throws on any stream failure. read is static, works on any
 * path, and returns an empty vector when the file cannot be opened.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace ve::test {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "velm-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, which is why it gets the string's mutable
    // buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temp directory");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when the tree is already gone or
    // cannot be removed.
    fs::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name) const { return (fs::path(path_) / name).string(); }

std::string TempDir::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    const fs::path target = fs::path(path_) / name;
    // A nested name such as "table/uitext.csv" creates "table" first.
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failure to open the file or to write to it both throw.
    if (!out) throw std::runtime_error("cannot write " + target.string());
    return target.string();
}

std::string TempDir::write(const std::string& name, const std::string& text) const
{
    return write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> TempDir::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file gives the same empty result as an empty file.
    if (!in) return {};
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace ve::test
