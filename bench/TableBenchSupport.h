#pragma once
// Work shared by the table benchmarks and their fresh-process helper: loading the 42 table
// files of a directory into the tables, and the limit that loading is measured against.
#include <string>

// Empties every table (kept apart so that a measurement of loading leaves it out).
void clearTables();
// Reads `<dir>/<name>.csv` (or `.bin`) of every table and loads it into its table, which must
// be empty. False when a file is missing or a loader refuses it.
bool loadTableFiles(const std::string& dir, bool csv);

// The limit of the .bin form: reads the same files and decodes every varint in one pass,
// skipping string bytes, with no records built. Returns a checksum of the values (0 when a
// file is missing or malformed, which a benchmark reports).
unsigned long long decodeTableFilesLimit(const std::string& dir);
