/*
 * Encodes protobuf records into a compact key-value byte stream, and decodes its varints and
 * length-prefixed byte runs. A varint's first byte holds a continuation bit (0x80), a sign bit
 * (0x40) and the low six bits of the magnitude. Each later byte adds seven more bits and its own
 * continuation bit. SyncStreamWriter appends entries made of a key and then a value, or a length
 * and bytes, with an index in between for list elements. addRoot walks a message by reflection,
 * and buildSyncStream joins three roots under separate key bases.
 */
#include "cscommon/msg/SyncStream.h"

#include "cscommon/msg/dbsync.pb.h"

#include <cstring>
#include <limits>

// Returns the value and sets consumed to the number of bytes read. Null, empty, truncated or
// over-long input returns 0 with consumed -1, so callers must test consumed: a real 0 returns 0
// with consumed 1. Example: for bytes E4 01, E4 gives 0x24 and 01 shifted by 6 adds 64, making
// 100. The sign bit in E4 turns it into -100, with consumed 2.
int64_t readSyncVarint(int& consumed, const char* data, int available)
{
    consumed = -1;
    if (data == nullptr || available <= 0) return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    uint64_t magnitude = 0;
    int i = 0;
    for (;; ++i) {
        if (i >= available || i >= SYNC_VARINT_MAX_BYTES) return 0;
        const unsigned char b = bytes[i];
        if (i == 0) {
            magnitude = b & 0x3F;
        } else {
            const int shift = 6 + 7 * (i - 1);
            magnitude |= static_cast<uint64_t>(b & 0x7F) << shift; // bits past 63 fall off
        }
        if ((b & 0x80) == 0) break;
    }
    // The sign is read from the first byte only. It is applied after all bits are gathered, by
    // two's-complement negation of the magnitude.
    if (bytes[0] & 0x40) magnitude = ~magnitude + 1;
    consumed = i + 1;
    return static_cast<int64_t>(magnitude);
}

// Reads a length varint, then copies that many bytes into dest. capacity is dest's room on entry
// and the copied length on success. Returns prefix plus payload bytes, or 0 with capacity
// unchanged on any failure. Example: 03 'a' 'b' 'c' with available 4 and capacity 8 copies three
// bytes, sets capacity to 3 and returns 4.
int readSyncBytes(char* dest, int& capacity, const char* data, int available)
{
    int used = 0;
    const int64_t length = readSyncVarint(used, data, available);
    if (used <= 0) return 0;
    // A length that does not fit a non-negative 32-bit count is malformed, never
    // reinterpreted from its low bits.
    if (length < 0 || length > std::numeric_limits<int32_t>::max()) return 0;
    if (length > static_cast<int64_t>(available) - used) return 0;
    if (length > capacity) return 0;
    // A zero length copies nothing but still succeeds, returning only the prefix size.
    if (length > 0) std::memcpy(dest, data + used, static_cast<std::size_t>(length));
    capacity = static_cast<int>(length);
    return used + capacity;
}

void SyncStreamWriter::appendVarint(std::string& out, int64_t value)
{
    const bool negative = value < 0;
    // Negative values are stored as their magnitude plus the sign bit. For -100 the first byte is
    // 0x24|0x40|0x80 = E4, and the second is 01.
    uint64_t magnitude = negative ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
    unsigned char first = static_cast<unsigned char>(magnitude & 0x3F) | (negative ? 0x40 : 0);
    magnitude >>= 6;
    if (magnitude != 0) first |= 0x80;
    out.push_back(static_cast<char>(first));
    while (magnitude != 0) {
        unsigned char b = static_cast<unsigned char>(magnitude & 0x7F);
        magnitude >>= 7;
        if (magnitude != 0) b |= 0x80;
        out.push_back(static_cast<char>(b));
    }
}

void SyncStreamWriter::addValue(int key, int64_t value)
{
    appendVarint(m_data, key);
    appendVarint(m_data, value);
}

void SyncStreamWriter::addBytes(int key, const std::string& bytes)
{
    appendVarint(m_data, key);
    appendVarint(m_data, static_cast<int64_t>(bytes.size()));
    m_data += bytes;
}

void SyncStreamWriter::addElementValue(int key, int index, int64_t value)
{
    // Adding SYNC_ELEMENT_FLAG to the key marks an element entry, whose index comes before its
    // value.
    appendVarint(m_data, key + SYNC_ELEMENT_FLAG);
    appendVarint(m_data, index);
    appendVarint(m_data, value);
}

void SyncStreamWriter::addElementBytes(int key, int index, const std::string& bytes)
{
    appendVarint(m_data, key + SYNC_ELEMENT_FLAG);
    appendVarint(m_data, index);
    appendVarint(m_data, static_cast<int64_t>(bytes.size()));
    m_data += bytes;
}

namespace {

using google::protobuf::FieldDescriptor;

// The field's value as sync bytes: the bytes themselves or the serialized record.
std::string bytesValue(const google::protobuf::Message& m, const FieldDescriptor* f, int index)
{
    const auto* r = m.GetReflection();
    if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
        return index < 0 ? r->GetMessage(m, f).SerializeAsString()
                         : r->GetRepeatedMessage(m, f, index).SerializeAsString();
    return index < 0 ? r->GetString(m, f) : r->GetRepeatedString(m, f, index);
}

int64_t intValue(const google::protobuf::Message& m, const FieldDescriptor* f, int index)
{
    // An index of -1 reads the singular field. Int32 values are widened to int64.
    const auto* r = m.GetReflection();
    if (f->cpp_type() == FieldDescriptor::CPPTYPE_INT64)
        return index < 0 ? r->GetInt64(m, f) : r->GetRepeatedInt64(m, f, index);
    return index < 0 ? r->GetInt32(m, f) : r->GetRepeatedInt32(m, f, index);
}

} // namespace

bool SyncStreamWriter::addRoot(int base, const google::protobuf::Message& root)
{
    // Entries go into a scratch writer and reach m_data only after every field passes. A failing
    // field therefore leaves the stream unchanged and returns false.
    SyncStreamWriter records;
    const auto* descriptor = root.GetDescriptor();
    const auto* reflection = root.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* f = descriptor->field(i);
        // Keys are the base plus the field number, so roots whose bases differ by less than a used
        // field number would produce the same keys.
        const int key = base + f->number();
        const bool isInt = f->cpp_type() == FieldDescriptor::CPPTYPE_INT32 ||
                           f->cpp_type() == FieldDescriptor::CPPTYPE_INT64;
        // Repeated fields emit one element entry per item, carrying its position. Singular fields
        // are written only when reflection reports them present.
        if (f->is_repeated()) {
            for (int e = 0; e < reflection->FieldSize(root, f); ++e) {
                if (isInt) {
                    records.addElementValue(key, e, intValue(root, f, e));
                    continue;
                }
                const std::string value = bytesValue(root, f, e);
                // A string or serialized record longer than SYNC_BYTES_MAX aborts the whole root.
                if (value.size() > static_cast<std::size_t>(SYNC_BYTES_MAX)) return false;
                records.addElementBytes(key, e, value);
            }
        } else if (reflection->HasField(root, f)) {
            if (isInt) {
                records.addValue(key, intValue(root, f, -1));
                continue;
            }
            const std::string value = bytesValue(root, f, -1);
            if (value.size() > static_cast<std::size_t>(SYNC_BYTES_MAX)) return false;
            records.addBytes(key, value);
        }
    }
    m_data += records.m_data;
    return true;
}

std::string buildSyncStream(const PBPlayerDB& player, const PBPersistenceDB& persistence,
                            const PBPlayerCacheData& cache)
{
    SyncStreamWriter writer;
    // Roots are added in the order player, persistence, cache. If any fails, the partial stream is
    // dropped and an empty string is returned. An empty string is also the result when no field in
    // any root is set.
    if (!writer.addRoot(SYNC_BASE_PLAYER_DB, player) || !writer.addRoot(SYNC_BASE_PERSISTENCE_DB, persistence) ||
        !writer.addRoot(SYNC_BASE_PLAYER_CACHE, cache))
        return std::string();
    return writer.data();
}
