/*
 * Decodes a sync stream key by key into the three roots. Each key is a varint, raised by
 * SYNC_ELEMENT_FLAG when an element index follows it; the key's range picks the root and what
 * remains picks the field. readValue then reads a varint for integer fields or a byte block for
 * strings and records. A record block must first pass the parser that the constructor registered
 * for its type from AllParsingRecordWrapers, and only then is it parsed into the root; every kind
 * that passes is recorded for recordKindsSeen.
 */
#include "tools/syncsample/SyncRecordReader.h"

#include "cscommon/msg/SyncStream.h"
#include "cscommon/msg/WraperLists.h"

#include <tuple>

namespace syncsample {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

namespace {

// Consumes used bytes: the read position moves forward and the count left shrinks by the same
// amount.
void advance(const char*& p, int& left, int used)
{
    p += used;
    left -= used;
}

// Declared only: decltype uses it to find the message type M that a wrapper's init takes.
template <class W, class M>
M messageOf(void (W::*)(const M&));

// The null tuple pointer only carries the wrapper types. For each wrapper, the fold adds a parser
// keyed by its message's name, and that parser checks a block with a fresh wrapper's fromArray.
template <class... W>
void registerParsers(std::map<std::string, std::function<bool(const char*, int)>>& parsers, std::tuple<W...>*)
{
    (parsers.emplace(decltype(messageOf(&W::init))::descriptor()->name(),
                     [](const char* data, int length) { return W().fromArray(data, length); }),
     ...);
}

// Appends a zero, empty or default element, so that a repeated field can grow up to an index.
void addDefault(Message& root, const FieldDescriptor* f)
{
    const auto* r = root.GetReflection();
    switch (f->cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32: r->AddInt32(&root, f, 0); break;
    case FieldDescriptor::CPPTYPE_INT64: r->AddInt64(&root, f, 0); break;
    case FieldDescriptor::CPPTYPE_STRING: r->AddString(&root, f, ""); break;
    default: r->AddMessage(&root, f); break;
    }
}

} // namespace

SyncRecordReader::SyncRecordReader()
{
    registerParsers(m_parsers, static_cast<AllParsingRecordWrapers*>(nullptr));
}

bool SyncRecordReader::read(const std::string& body, PlayerRecords& out)
{
    const char* p = body.data();
    int left = static_cast<int>(body.size());
    while (left > 0) {
        int used = 0;
        int64_t key = readSyncVarint(used, p, left);
        if (used < 0) return false;
        advance(p, left, used);
        int index = -1;
        // A key at or above the flag names a repeated element, and the element's index comes next.
        if (key >= SYNC_ELEMENT_FLAG) {
            key -= SYNC_ELEMENT_FLAG;
            const int64_t element = readSyncVarint(used, p, left);
            // Elements are filled up to their index, so an index past any sane count is refused.
            if (used < 0 || element < 0 || element > 0xFFFF) return false;
            index = static_cast<int>(element);
            advance(p, left, used);
        }
        // The bases are compared from the highest down. A key at or above the cache base belongs
        // to the cache, a key between the persistence and cache bases belongs to the persistence,
        // and any lower key belongs to the player record.
        Message* root = key >= SYNC_BASE_PLAYER_CACHE      ? static_cast<Message*>(&out.cache)
                        : key >= SYNC_BASE_PERSISTENCE_DB ? static_cast<Message*>(&out.persistence)
                                                          : static_cast<Message*>(&out.player);
        const int base = key >= SYNC_BASE_PLAYER_CACHE      ? SYNC_BASE_PLAYER_CACHE
                         : key >= SYNC_BASE_PERSISTENCE_DB ? SYNC_BASE_PERSISTENCE_DB
                                                           : SYNC_BASE_PLAYER_DB;
        const FieldDescriptor* f = root->GetDescriptor()->FindFieldByNumber(static_cast<int>(key - base));
        // A scalar field must come without an index and a repeated field with one; an unknown
        // field number also fails the read.
        if (f == nullptr || f->is_repeated() != (index >= 0)) return false;
        if (!readValue(*root, f, index, p, left)) return false;
    }
    return true;
}

bool SyncRecordReader::readValue(Message& root, const FieldDescriptor* f, int index, const char*& p, int& left)
{
    const auto* r = root.GetReflection();
    // Example: index 2 on an empty repeated field adds three defaults, then element 2 is set
    // below; an index already in range adds nothing.
    if (f->is_repeated())
        while (r->FieldSize(root, f) <= index) addDefault(root, f);
    int used = 0;
    if (f->cpp_type() == FieldDescriptor::CPPTYPE_INT32 || f->cpp_type() == FieldDescriptor::CPPTYPE_INT64) {
        const int64_t v = readSyncVarint(used, p, left);
        if (used < 0) return false;
        advance(p, left, used);
        // Both widths are read as 64-bit varints; a 32-bit field takes the value cast to int32_t.
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_INT64)
            index < 0 ? r->SetInt64(&root, f, v) : r->SetRepeatedInt64(&root, f, index, v);
        else
            index < 0 ? r->SetInt32(&root, f, static_cast<int32_t>(v))
                      : r->SetRepeatedInt32(&root, f, index, static_cast<int32_t>(v));
        return true;
    }
    // length goes in as the capacity of area and comes back as the block's length; a read that
    // uses no bytes also counts as a failure.
    char area[SYNC_BYTES_MAX];
    int length = SYNC_BYTES_MAX;
    used = readSyncBytes(area, length, p, left);
    if (used <= 0) return false;
    advance(p, left, used);
    if (f->cpp_type() == FieldDescriptor::CPPTYPE_STRING) {
        const std::string v(area, static_cast<std::size_t>(length));
        index < 0 ? r->SetString(&root, f, v) : r->SetRepeatedString(&root, f, index, v);
        return true;
    }
    const std::string kind = f->message_type()->name();
    auto parser = m_parsers.find(kind);
    // A record block that the client's wrapper rejects fails the read before it reaches the root,
    // and only blocks that pass are counted as seen.
    if (parser == m_parsers.end() || !parser->second(area, length)) return false;
    m_kindsSeen.insert(kind);
    Message* target = index < 0 ? r->MutableMessage(&root, f) : r->MutableRepeatedMessage(&root, f, index);
    return target->ParseFromArray(area, length);
}

} // namespace syncsample
