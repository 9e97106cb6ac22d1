#pragma once
// Cross-table consistency of a loaded table set: every id that one table names in
// another exists, and the rows that code reads without testing them are present. Used
// as a data lint on the sample set (test tooling, not part of loading).
#include <string>
#include <vector>

// One line per problem: "<file>.csv <key column>=<key>: <column> <value> <what is wrong>".
std::vector<std::string> checkTableConsistency();
