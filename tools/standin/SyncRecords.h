#pragma once
// Sync records of the stand-in's player record: every present field of a root (the player
// data sent after a login), or only the fields and elements that differ between two copies of
// a root (what a request changed), one record per string; and bodies packed from them, each
// small enough for the client's receive buffer.
#include <google/protobuf/message.h>

#include <string>
#include <vector>

namespace standin {

// The client reads a frame of at most 8192 bytes, header included; bodies stay well below.
constexpr size_t kSyncBodyLimit = 6000;

// Every present field of `root`, a repeated field element by element.
void rootRecords(int base, const google::protobuf::Message& root, std::vector<std::string>& out);
// One field of `root` (every element of a repeated one), set or not.
void fieldRecords(int base, const google::protobuf::Message& root, int fieldNumber, std::vector<std::string>& out);
// The fields of `after` that differ from `before` (a field no longer set goes as its default
// value); a repeated field's changed and added elements. A repeated field that shrank has no
// records for its lost elements (the client keeps fixed slots): the stand-in never shrinks one.
void changedRecords(int base, const google::protobuf::Message& before, const google::protobuf::Message& after,
                    std::vector<std::string>& out);
// Bodies of at most `limit` bytes, records in order and never split (a record longer than the
// limit travels alone).
std::vector<std::string> packRecords(const std::vector<std::string>& records, size_t limit = kSyncBodyLimit);

} // namespace standin
