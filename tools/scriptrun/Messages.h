#pragma once
// The message schema as the scripts name it: a request by its CSMsg field name or message
// type ("RenameNickname" or "CSRenameNickname"), a reply or push by its SCMsg name, bodies in
// protobuf text format, and field checks on decoded requests ("nickname=Ann", "report.atkid=3",
// "servanttypeid[1]=102").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace google::protobuf {
class Descriptor;
class Message;
}

namespace scriptrun {

enum class Direction { ToServer, ToClient };

struct MessageKind {
    uint16_t id = 0;
    std::string name;   // the message type's name, e.g. "CSRenameNickname"
};

// False with the reason (including the closest names) when the schema has no such message.
bool findMessage(Direction direction, const std::string& name, MessageKind& kind, std::string& error);

// The message type's name of an id ("id N" when the schema has none).
std::string messageName(Direction direction, uint16_t id);

// A fresh message of the kind's type, empty.
std::unique_ptr<google::protobuf::Message> newMessage(Direction direction, uint16_t id);

// Parses protobuf text format into a message of the kind; false with the parser's complaint.
bool parseText(Direction direction, uint16_t id, const std::string& text, std::string& bytes, std::string& error);

// The request body decoded and shown in one-line text format ("<undecodable N bytes>" when it
// does not parse).
std::string describeBody(Direction direction, uint16_t id, const std::string& body);

struct FieldCheck {
    std::string path;    // "report.atkid", "servanttypeid[1]"
    std::string value;   // as text: numbers, enum names, true/false, or the string itself
};

// "path=value"; the value may be double-quoted. False with the reason.
bool parseFieldCheck(const std::string& token, FieldCheck& check, std::string& error);
// Whether the field path exists in the message type (checked before a script runs).
bool checkFieldPath(Direction direction, uint16_t id, const std::string& path, std::string& error);
bool checkFieldPath(const google::protobuf::Descriptor* type, const std::string& path, std::string& error);
// The field's value in the decoded body, as text; false (with why) when it is unset or absent.
bool fieldValue(const google::protobuf::Message& message, const std::string& path, std::string& value,
                std::string& error);

// The sync stream's three roots: text format naming fields of one of them becomes the
// stream records that set those fields. False with the reason when no root takes the text.
bool syncRecordsFromText(const std::string& text, std::string& records, std::string& error);

} // namespace scriptrun
