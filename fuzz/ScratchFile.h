#pragma once
// A per-process file that fuzz targets write their input to when the code under test reads
// files, and a per-process directory on tmpfs for targets that name their files themselves;
// both removed when the process ends.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class ScratchFile {
public:
    explicit ScratchFile(const char* stem, const char* extension)
        : path_(std::string("/tmp/") + stem + "_" + std::to_string(getpid()) + extension)
    {
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }
    // Replaces the file's content; false when it cannot be written.
    bool write(const std::uint8_t* data, std::size_t size) const
    {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        if (f == nullptr) return false;
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
        return true;
    }

private:
    std::string path_;
};

class ScratchDir {
public:
    explicit ScratchDir(const char* stem) : path_(std::string("/dev/shm/") + stem + "_" + std::to_string(getpid()))
    {
        mkdir(path_.c_str(), 0700);
    }
    ~ScratchDir() { rmdir(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
