#pragma once
// What the fuzz targets that reach the client's stores share: a per-process scratch directory
// standing in for the writable directory (save.xml and the install key live there), quiet game
// logs, and feeding bytes to the far end of a socket pair.
#include "Classes/core/GameLogLayer.h"
#include "Classes/core/SaveData.h"
#include "Classes/core/SecretBox.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class ScratchStoreDir {
public:
    // `keySeed` > 0 writes an install key of its own bytes, so the store opens without
    // making one.
    explicit ScratchStoreDir(const char* stem, int keySeed = 0)
        : path_("/dev/shm/velm_fuzz_" + std::string(stem) + "_" + std::to_string(getpid()) + "/")
    {
        mkdir(path_.c_str(), 0700);
        if (keySeed <= 0)
            return;
        if (std::FILE* key = std::fopen((path_ + SaveData::KEY_FILE_NAME).c_str(), "wb")) {
            for (std::size_t i = 0; i < SecretBox::KEY_SIZE; ++i)
                std::fputc(static_cast<int>((i * static_cast<std::size_t>(keySeed) + 3) & 0xff), key);
            std::fclose(key);
        }
    }
    ~ScratchStoreDir()
    {
        for (const char* name : {SaveData::FILE_NAME, SaveData::KEY_FILE_NAME})
            std::remove((path_ + name).c_str());
        std::remove(XmlMap::setAsideName(path_ + SaveData::FILE_NAME, 0).c_str());
        rmdir(path_.c_str());
    }
    ScratchStoreDir(const ScratchStoreDir&) = delete;
    ScratchStoreDir& operator=(const ScratchStoreDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Game log lines would flood the fuzzer's output; called once per process.
inline bool quietGameLog()
{
    GameLogLayer::setSink([](const std::string&) {});
    return true;
}

// Writes all the bytes it can to `fd`, then closes the writing side so the reader sees the end.
inline void feedAndShutdown(int fd, const std::uint8_t* data, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    shutdown(fd, SHUT_WR);
}
