#pragma once
// The stand-in's state file: its world and its login road's accounts, kept from one run of
// velm_standin to the next so that a restarted game finds its remembered account and player.
//
// The format is a first line naming the format and its version, then records, each a tag, a
// space, the payload's length in decimal, a newline, the payload and a newline. Player records
// are serialized protobufs; a mail, another player or an account is a payload of records in the
// same form; numbers are decimal text. The last record is `end`, so a file cut anywhere is told
// from a whole one. Reading checks every length against what is left and refuses the file
// whole, with the reason, at the first thing out of place.
//
// Version 2 keeps a salted hash of each account's password (PasswordHash.h); version 1 kept
// the passwords themselves and is still read. Reading hashes nothing, so a file is judged whole
// at once: its clear passwords are hashed afterwards by the stand-in that keeps it, and until
// then a version 2 file carries each of them in a `clear-account` record, so that a stand-in
// stopped half-way leaves a whole file. Counters that could not grow are refused. Version 3 adds
// the digests of the credited store receipts (`receipt` records, oldest first); a file of an
// earlier version credited none that it knows of.
#include "tools/standin/PasswordHash.h"
#include "tools/standin/StandinWorld.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>

namespace standin {

// The login road's accounts: the names with their password hashes, the guest ids handed out,
// and the counter its ids come from.
struct LoginAccounts {
    std::map<std::string, PasswordHash> passwords;
    // The passwords of an older file not hashed yet, by account; no name is in both maps.
    std::map<std::string, std::string> clear;
    std::set<std::string> guests;
    int next = 1;
};

struct StandinState {
    WorldState world;
    LoginAccounts accounts;
};

// Files larger than this are refused before they are read.
constexpr std::size_t kMaxStateBytes = 64u << 20;

std::string encodeState(const StandinState& state);
// False, with the reason, for anything but a whole file of this version or the one before.
bool decodeState(const std::string& bytes, StandinState& state, std::string& error);

// The errors of both name the file. Only a regular file is read: a FIFO is refused unopened.
bool readStateFile(const std::string& path, StandinState& state, std::string& error);
// Written through a temporary file beside it and renamed into place, readable by its user only.
bool writeStateFile(const std::string& path, const std::string& bytes, std::string& error);

} // namespace standin
