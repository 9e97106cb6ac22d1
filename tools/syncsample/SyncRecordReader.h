#pragma once
// Reads a whole sync stream back into the three roots of the player data, built on nothing
// but readSyncVarint and readSyncBytes; every record value is parsed by its record wrapper
// on the way, so a value the client could not take fails the read.
#include "tools/syncsample/SampleRecords.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace syncsample {

class SyncRecordReader {
public:
    SyncRecordReader();

    // False at the first key or value that does not read; records before it stay set.
    bool read(const std::string& body, PlayerRecords& out);
    const std::set<std::string>& recordKindsSeen() const { return m_kindsSeen; }

private:
    bool readValue(google::protobuf::Message& root, const google::protobuf::FieldDescriptor* f, int index,
                   const char*& p, int& left);

    std::map<std::string, std::function<bool(const char*, int)>> m_parsers;
    std::set<std::string> m_kindsSeen;
};

} // namespace syncsample
