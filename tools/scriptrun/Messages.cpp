/*
 * Maps script names to the CSMsg and SCMsg envelopes by protobuf reflection: an envelope field's
 * number is the message id, and its message type is the body type. newMessage builds an empty body
 * from the generated factory's prototype, and parseText, describeBody and checkFieldPath all start
 * from it. Field paths are dot-separated segments, each with an optional [index]. checkFieldPath
 * checks them against descriptors, while fieldValue walks a decoded message and renders the last
 * field as text. syncRecordsFromText tries three player-data roots in a fixed order and encodes
 * the first one the text parses into as sync stream records.
 */
#include "tools/scriptrun/Messages.h"

#include "cscommon/msg/SyncStream.h"
#include "cscommon/msg/dbsync.pb.h"
#include "cscommon/msg/netmsg.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace scriptrun {

namespace pb = google::protobuf;

namespace {

// ToServer picks CSMsg; every other direction picks SCMsg.
const pb::Descriptor* envelope(Direction direction)
{
    return direction == Direction::ToServer ? CSMsg::descriptor() : SCMsg::descriptor();
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Edit distance, for suggesting the name a script probably meant.
size_t distance(const std::string& a, const std::string& b)
{
    // Single-row Levenshtein: row holds the previous row's costs, and `diagonal` keeps the old
    // row[j-1] before it is overwritten. E.g. "Renam" and "Rename" are 1 apart.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

bool resembles(const std::string& wanted, const std::string& name)
{
    const std::string w = lower(wanted), n = lower(name);
    // Case-insensitive: a substring either way, or at most 3 edits. So "rename" resembles
    // "CSRenameNickname" by containment.
    return n.find(w) != std::string::npos || w.find(n) != std::string::npos || distance(w, n) <= 3;
}

// Collects the text format parser's complaints instead of letting it log them.
class ErrorCollector : public pb::io::ErrorCollector {
public:
    void AddError(int line, pb::io::ColumnNumber column, const std::string& message) override
    {
        // Only the first error is kept; the tokenizer's 0-based column is shown 1-based.
        if (text.empty())
            text = "column " + std::to_string(column + 1) + ": " + message;
    }
    // Warnings are dropped.
    void AddWarning(int, pb::io::ColumnNumber, const std::string&) override {}
    std::string text;
};

bool parseInto(const std::string& text, pb::Message& message, std::string& error)
{
    pb::TextFormat::Parser parser;
    ErrorCollector errors;
    parser.RecordErrorsTo(&errors);
    if (parser.ParseFromString(text, &message))
        return true;
    error = "not a " + message.GetDescriptor()->name() + " in text format (" + errors.text + ")";
    return false;
}

// "name" or "name[3]".
bool splitSegment(const std::string& segment, std::string& name, int& index)
{
    // -1 means the segment had no brackets. "servanttypeid[1]" gives name "servanttypeid" and
    // index 1; "[1]", "a[]", "a[x]" and "a[1" are refused.
    index = -1;
    const size_t open = segment.find('[');
    if (open == std::string::npos) {
        name = segment;
        return !name.empty();
    }
    if (segment.back() != ']' || open == 0)
        return false;
    name = segment.substr(0, open);
    // The text strictly between '[' and the final ']'.
    const std::string digits = segment.substr(open + 1, segment.size() - open - 2);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return false;
    index = std::atoi(digits.c_str());
    return true;
}

std::vector<std::string> segments(const std::string& path)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t dot = path.find('.', start);
        // When no dot is left, the length wraps to a huge value, so substr takes the rest. An
        // empty segment from "a..b" or a trailing dot is kept here and later refused by
        // splitSegment.
        out.push_back(path.substr(start, dot - start));
        if (dot == std::string::npos)
            return out;
        start = dot + 1;
    }
}

std::string scalarText(const pb::Message& m, const pb::FieldDescriptor* f, int index)
{
    const pb::Reflection* r = m.GetReflection();
    // A non-negative index means an element of a repeated field is read.
    const bool rep = index >= 0;
    switch (f->cpp_type()) {
    case pb::FieldDescriptor::CPPTYPE_INT32: return std::to_string(rep ? r->GetRepeatedInt32(m, f, index) : r->GetInt32(m, f));
    case pb::FieldDescriptor::CPPTYPE_INT64: return std::to_string(rep ? r->GetRepeatedInt64(m, f, index) : r->GetInt64(m, f));
    case pb::FieldDescriptor::CPPTYPE_UINT32: return std::to_string(rep ? r->GetRepeatedUInt32(m, f, index) : r->GetUInt32(m, f));
    case pb::FieldDescriptor::CPPTYPE_UINT64: return std::to_string(rep ? r->GetRepeatedUInt64(m, f, index) : r->GetUInt64(m, f));
    case pb::FieldDescriptor::CPPTYPE_BOOL: return (rep ? r->GetRepeatedBool(m, f, index) : r->GetBool(m, f)) ? "true" : "false";
    case pb::FieldDescriptor::CPPTYPE_ENUM: return (rep ? r->GetRepeatedEnum(m, f, index) : r->GetEnum(m, f))->name();
    case pb::FieldDescriptor::CPPTYPE_STRING: return rep ? r->GetRepeatedString(m, f, index) : r->GetString(m, f);
    // std::to_string prints six decimals, so a check on 1.5 must give "1.500000".
    case pb::FieldDescriptor::CPPTYPE_DOUBLE: return std::to_string(rep ? r->GetRepeatedDouble(m, f, index) : r->GetDouble(m, f));
    case pb::FieldDescriptor::CPPTYPE_FLOAT: return std::to_string(rep ? r->GetRepeatedFloat(m, f, index) : r->GetFloat(m, f));
    case pb::FieldDescriptor::CPPTYPE_MESSAGE: {
        const pb::Message& sub = rep ? r->GetRepeatedMessage(m, f, index) : r->GetMessage(m, f);
        // Message fields are shown as their one-line debug text in braces, not compared field by
        // field.
        return "{ " + sub.ShortDebugString() + " }";
    }
    }
    return std::string();
}

} // namespace

bool findMessage(Direction direction, const std::string& name, MessageKind& kind, std::string& error)
{
    const pb::Descriptor* env = envelope(direction);
    std::vector<std::string> near;
    for (int i = 0; i < env->field_count(); ++i) {
        const pb::FieldDescriptor* f = env->field(i);
        // An exact, case-sensitive match on either the envelope field name or its message type
        // name; the first envelope field that matches wins.
        if (f->name() == name || f->message_type()->name() == name) {
            kind.id = static_cast<uint16_t>(f->number());
            kind.name = f->message_type()->name();
            return true;
        }
        // Every resembling field is collected, but the message lists only the first 5.
        if (resembles(name, f->name()) || resembles(name, f->message_type()->name()))
            near.push_back(f->message_type()->name());
    }
    error = std::string(direction == Direction::ToServer ? "CSMsg" : "SCMsg") + " has no message \"" + name + "\"";
    if (!near.empty()) {
        error += " (did you mean";
        for (size_t i = 0; i < near.size() && i < 5; ++i)
            error += (i ? ", " : " ") + near[i];
        error += "?)";
    }
    return false;
}

std::string messageName(Direction direction, uint16_t id)
{
    const pb::FieldDescriptor* f = envelope(direction)->FindFieldByNumber(id);
    // An id the envelope lacks is named "id N" instead of failing.
    return f ? f->message_type()->name() : "id " + std::to_string(id);
}

std::unique_ptr<pb::Message> newMessage(Direction direction, uint16_t id)
{
    const pb::FieldDescriptor* f = envelope(direction)->FindFieldByNumber(id);
    if (!f)
        return nullptr;
    const pb::Message* prototype = pb::MessageFactory::generated_factory()->GetPrototype(f->message_type());
    // The caller owns the new message; it is null when the factory has no prototype.
    return prototype ? std::unique_ptr<pb::Message>(prototype->New()) : nullptr;
}

bool parseText(Direction direction, uint16_t id, const std::string& text, std::string& bytes, std::string& error)
{
    std::unique_ptr<pb::Message> message = newMessage(direction, id);
    if (!message) {
        error = "no message with id " + std::to_string(id);
        return false;
    }
    if (!parseInto(text, *message, error))
        return false;
    // `bytes` is only written on success.
    bytes = message->SerializeAsString();
    return true;
}

std::string describeBody(Direction direction, uint16_t id, const std::string& body)
{
    std::unique_ptr<pb::Message> message = newMessage(direction, id);
    // Both an unknown id and a body that fails to parse give the same placeholder with the byte
    // count.
    if (!message || !message->ParseFromString(body))
        return "<undecodable " + std::to_string(body.size()) + " bytes>";
    return message->GetDescriptor()->name() + " { " + message->ShortDebugString() + " }";
}

bool parseFieldCheck(const std::string& token, FieldCheck& check, std::string& error)
{
    // Splits at the first '=', so "note=a=b" checks note against "a=b"; "=x" and a token without
    // '=' are refused.
    const size_t eq = token.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "\"" + token + "\" is not a field check (field=value)";
        return false;
    }
    check.path = token.substr(0, eq);
    check.value = token.substr(eq + 1);
    return true;
}

bool checkFieldPath(Direction direction, uint16_t id, const std::string& path, std::string& error)
{
    std::unique_ptr<pb::Message> message = newMessage(direction, id);
    // An unknown id passes a null type, which the overload reports as no such field in "the
    // message".
    return checkFieldPath(message ? message->GetDescriptor() : nullptr, path, error);
}

bool checkFieldPath(const pb::Descriptor* type, const std::string& path, std::string& error)
{
    const pb::Descriptor* d = type;
    for (const std::string& segment : segments(path)) {
        std::string name;
        int index = -1;
        const pb::FieldDescriptor* f = nullptr;
        // Covers a null type, a malformed segment, a name the current type lacks, and any segment
        // after a scalar, whose message_type() is null. On a failure the current type's field
        // names are listed.
        if (!d || !splitSegment(segment, name, index) || !(f = d->FindFieldByName(name))) {
            error = "no field \"" + path + "\" in " + (type ? type->name() : "the message");
            if (d) {
                error += " (fields:";
                for (int i = 0; i < d->field_count(); ++i)
                    error += " " + d->field(i)->name();
                error += ")";
            }
            return false;
        }
        // An index is required exactly on repeated fields: "servanttypeid" alone or "nickname[0]"
        // is refused.
        if ((index >= 0) != f->is_repeated()) {
            error = "field \"" + name + "\" " + (f->is_repeated() ? "is repeated: give an index, name[0]" : "is not repeated");
            return false;
        }
        d = f->message_type();
    }
    return true;
}

bool fieldValue(const pb::Message& message, const std::string& path, std::string& value, std::string& error)
{
    const pb::Message* m = &message;
    const std::vector<std::string> parts = segments(path);
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string name;
        int index = -1;
        const pb::FieldDescriptor* f = nullptr;
        // Names are looked up on the decoded message at each step; an unset singular field reads
        // as its default value through reflection.
        if (!splitSegment(parts[i], name, index) || !(f = m->GetDescriptor()->FindFieldByName(name))) {
            error = "no field " + path;
            return false;
        }
        const pb::Reflection* r = m->GetReflection();
        // E.g. "servanttypeid[3]" on a two-element field fails with "servanttypeid has 2
        // elements".
        if (index >= 0 && index >= r->FieldSize(*m, f)) {
            error = name + " has " + std::to_string(r->FieldSize(*m, f)) + " elements";
            return false;
        }
        if (i + 1 == parts.size()) {
            value = scalarText(*m, f, index);
            return true;
        }
        m = index >= 0 ? &r->GetRepeatedMessage(*m, f, index) : &r->GetMessage(*m, f);
    }
    // segments always yields at least one part, so the loop returns before this.
    return false;
}

bool syncRecordsFromText(const std::string& text, std::string& records, std::string& error)
{
    PBPlayerDB player;
    PBPersistenceDB persistence;
    PBPlayerCacheData cache;
    const std::pair<int, pb::Message*> roots[] = {
        {SYNC_BASE_PLAYER_DB, &player}, {SYNC_BASE_PERSISTENCE_DB, &persistence}, {SYNC_BASE_PLAYER_CACHE, &cache}};
    // Roots are tried in the order listed, and text that parses as more than one root goes to the
    // first of them. The parser's complaints are discarded, so the final error does not say why
    // each root refused the text.
    for (const auto& [base, root] : roots) {
        std::string ignored;
        if (!parseInto(text, *root, ignored))
            continue;
        SyncStreamWriter writer;
        // The writer refuses values too long for the stream's record format.
        if (!writer.addRoot(base, *root)) {
            error = "a value is longer than the sync stream can carry";
            return false;
        }
        records = writer.data();
        return true;
    }
    error = "\"" + text + "\" sets no fields of one player-data root (PBPlayerDB, PBPersistenceDB or PBPlayerCacheData)";
    return false;
}

} // namespace scriptrun
