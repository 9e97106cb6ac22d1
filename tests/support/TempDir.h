#pragma once
// A fresh directory under the system temp dir, removed with everything in it on destruction.

#include <cstdint>
#include <string>
#include <vector>

namespace ve::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path()/name; no check that it exists.
    std::string file(const std::string& name) const;
    // Writes bytes to path()/name (creating parent directories) and returns its path.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::string write(const std::string& name, const std::string& text) const;
    // Whole file, or an empty vector when it cannot be read.
    static std::vector<std::uint8_t> read(const std::string& path);

private:
    std::string path_;
};

}  // namespace ve::test
