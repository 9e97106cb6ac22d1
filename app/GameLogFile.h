#pragma once
// The game log and the network log go to velm.log in a directory (stderr when it cannot be
// written), each line stamped with the time of day. The file is its user's only and keeps the
// newest lines within LOG_FILE_BYTES (older ones in velm.log.1, as much again): a server that
// makes the game log a line per bad message cannot fill the disk.
#include <cstddef>
#include <string>

constexpr std::size_t LOG_FILE_BYTES = 4u << 20;

void openGameLog(const std::string& directory, std::size_t maxBytes = LOG_FILE_BYTES);
