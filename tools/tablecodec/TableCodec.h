#pragma once
// Test and asset tooling around the table formats: encoding a CSV table into the varint
// .bin form, and dumping the loaded tables in a stable text form with checksums.
#include <string>

#include "cscommon/table/TableRows.h"

// ZigZag varint writers, the inverse of the .bin readers.
void appendBinInt(std::string& out, int value);
void appendBinString(std::string& out, const std::string& value);

// Encodes a CSV table of the given layout. Stricter than the loader so that both forms
// load to the same rows: every cell must be present, ints must be plain decimal numbers
// in range and texts must hold no white space. False with a reason in `error`.
bool encodeCsvTable(const TableLayout& layout, const std::string& csv, std::string& bin, std::string& error);

// Encodes every `<name>.csv` of the 42 tables found in `srcDir` into `dstDir/<name>.bin`.
bool encodeTableDir(const std::string& srcDir, const std::string& dstDir, std::string& error);

// Per table in load order: a line "<name> rows=<n> checksum=<hex>" and then its rows.
std::string dumpLoadedTables(bool withRows = true);

bool readWholeFile(const std::string& path, std::string& content);
// Writes the file whole or not at all: into a temporary beside it, then renamed over it, so that
// a reader sees the old file or the new one. False (and nothing left) when it cannot.
bool writeWholeFile(const std::string& path, const std::string& content);
