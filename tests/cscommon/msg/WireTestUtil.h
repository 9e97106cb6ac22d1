/*
 * Turns raw bytes into spaced uppercase hex text and back, so golden byte sequences can be written
 * and compared as readable strings; unhex accepts exactly what hex produces.
 */
#pragma once
// Hex helpers for golden-byte tables: "08 00 10 06" <-> raw bytes.

#include <cstdio>
#include <string>

namespace wiretest {

inline std::string hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        // Pairs are separated by single spaces with none in front; buf holds the space, two digits
        // and the terminator.
        std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", c);
        out += buf;
    }
    return out;
}

inline std::string unhex(const std::string& text)
{
    std::string out;
    int nibbles = 0;
    unsigned value = 0;
    // Any non-hex character, spaces included, is skipped, and a final unpaired digit is dropped.
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else continue;
        value = value * 16 + static_cast<unsigned>(d);
        if (++nibbles == 2) {
            out.push_back(static_cast<char>(value));
            nibbles = 0;
            value = 0;
        }
    }
    return out;
}

inline std::string repeatHex(const std::string& unit, int times)
{
    std::string out;
    // A times of zero or less gives an empty string.
    for (int i = 0; i < times; ++i) out += (out.empty() ? "" : " ") + unit;
    return out;
}

} // namespace wiretest
