/*
 * Reflects over a protobuf root to turn its fields into sync records, each one serialized value
 * keyed by base plus the field number, with an element index for repeated fields. record builds a
 * single record; rootRecords and fieldRecords emit whole fields, while changedRecords emits only
 * the records whose bytes differ between two copies of the same message type. packRecords then
 * concatenates any such list of records into bodies under a byte limit.
 */
#include "tools/standin/SyncRecords.h"

#include "cscommon/msg/SyncStream.h"

namespace standin {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

bool isInt(const FieldDescriptor* f)
{
    // Only signed 32- and 64-bit fields take the integer path of record; every other field type
    // goes through the bytes path.
    return f->cpp_type() == FieldDescriptor::CPPTYPE_INT32 || f->cpp_type() == FieldDescriptor::CPPTYPE_INT64;
}

// One value of a field (element `index`, or -1 for a plain field) as its record: an integer, or
// bytes (a record serialized).
std::string record(int key, const Message& m, const FieldDescriptor* f, int index)
{
    const auto* r = m.GetReflection();
    SyncStreamWriter w;
    if (isInt(f)) {
        int64_t v = 0;
        // int32 values are widened to int64 before they are written.
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_INT64)
            v = index < 0 ? r->GetInt64(m, f) : r->GetRepeatedInt64(m, f, index);
        else
            v = index < 0 ? r->GetInt32(m, f) : r->GetRepeatedInt32(m, f, index);
        index < 0 ? w.addValue(key, v) : w.addElementValue(key, index, v);
    } else {
        std::string bytes;
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
            bytes = index < 0 ? r->GetMessage(m, f).SerializeAsString()
                              : r->GetRepeatedMessage(m, f, index).SerializeAsString();
        else
            bytes = index < 0 ? r->GetString(m, f) : r->GetRepeatedString(m, f, index);
        index < 0 ? w.addBytes(key, bytes) : w.addElementBytes(key, index, bytes);
    }
    return w.data();
}

} // namespace

void rootRecords(int base, const Message& root, std::vector<std::string>& out)
{
    const auto* d = root.GetDescriptor();
    const auto* r = root.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        // Repeated fields are always visited, even when empty, which yields no records; a singular
        // field is visited only when it is set.
        if (f->is_repeated() || r->HasField(root, f))
            fieldRecords(base, root, f->number(), out);
    }
}

void fieldRecords(int base, const Message& root, int fieldNumber, std::vector<std::string>& out)
{
    const FieldDescriptor* f = root.GetDescriptor()->FindFieldByNumber(fieldNumber);
    if (!f)
        return;
    const int key = base + f->number();
    if (!f->is_repeated()) {
        out.push_back(record(key, root, f, -1));
        return;
    }
    for (int e = 0; e < root.GetReflection()->FieldSize(root, f); ++e)
        out.push_back(record(key, root, f, e));
}

void changedRecords(int base, const Message& before, const Message& after, std::vector<std::string>& out)
{
    const auto* d = after.GetDescriptor();
    const auto* r = after.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        const int key = base + f->number();
        if (f->is_repeated()) {
            // Elements past before's size always count as changed; the others are compared as
            // whole record strings, byte for byte.
            const int was = r->FieldSize(before, f);
            for (int e = 0; e < r->FieldSize(after, f); ++e) {
                const std::string now = record(key, after, f, e);
                if (e >= was || record(key, before, f, e) != now)
                    out.push_back(now);
            }
        } else {
            const std::string now = record(key, after, f, -1);
            // A field that was cleared still yields a record holding after's default value, and so
            // does one newly set to its default.
            if (r->HasField(before, f) != r->HasField(after, f) || record(key, before, f, -1) != now)
                out.push_back(now);
        }
    }
}

std::vector<std::string> packRecords(const std::vector<std::string>& records, size_t limit)
{
    std::vector<std::string> bodies;
    std::string body;
    for (const std::string& rec : records) {
        // With limit 6000, records of 4000, 2500 and 1000 bytes give bodies of 4000 and 3500; the
        // empty-body check keeps an oversized first record from flushing an empty body.
        if (!body.empty() && body.size() + rec.size() > limit) {
            bodies.push_back(std::move(body));
            body.clear();
        }
        body += rec;
    }
    if (!body.empty())
        bodies.push_back(std::move(body));
    return bodies;
}

} // namespace standin
