/*
 * Gives each test a freshly created directory under the system temporary path and removes it with
 * all its contents in TearDown. path joins a name onto it; write stores raw bytes there and
 * returns the full path.
 */
#pragma once
// A fresh directory per test, removed with everything in it afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace ve::testing {

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // create_directory returns false when the name already exists, so up to 100 random names
        // are tried until one is newly made.
        for (int attempt = 0; attempt < 100 && m_dir.empty(); ++attempt) {
            const auto candidate =
                std::filesystem::temp_directory_path() / ("velm-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) m_dir = candidate;
        }
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        // The error-code overload keeps a failed removal from throwing during teardown.
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        const std::string full = path(name);
        std::ofstream out(full, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return full;
    }

private:
    std::filesystem::path m_dir;
};

}  // namespace ve::testing
