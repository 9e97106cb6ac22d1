#include "tools/standin/StandinState.h"

#include "tools/standin/ReceiptDigest.h"

#include "platform/files/FileSystem.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

namespace standin {

namespace {
// Followed on the first line by the version number and a newline, e.g. "velm_standin state 3\n".
constexpr std::string_view kFormat = "velm_standin state ";
// The only version encodeState writes; decodeState accepts versions 1 through this one.
constexpr int64_t kVersion = 3;
// Kept no credited receipts; read, never written.
constexpr int64_t kNoReceiptsVersion = 2;
// Kept passwords in the clear; read, never written.
constexpr int64_t kClearPasswordsVersion = 1;
// A password of such a file not hashed yet.
constexpr std::string_view kClearAccountTag = "clear-account";
// A tag is 1 to 16 bytes, so the reader looks for its space within the first 17.
constexpr size_t kMaxTagBytes = 16;
// With at most 10 digits a length stays below 10^10, so the uint64_t sum in next() cannot
// overflow.
constexpr size_t kMaxLengthDigits = 10;
// Any 18-digit number fits int64_t; a 19-digit one beyond its range is caught by strtoll's ERANGE.
constexpr size_t kMaxNumberDigits = 19;

// Appends records to one buffer; the payload is written raw after its length, so it may hold
// newlines or any bytes. Tags are written as given and are not checked against what RecordReader
// accepts.
class RecordWriter {
public:
    void bytes(std::string_view tag, std::string_view payload)
    {
        // e.g. bytes("db", "hello") appends "db 5\nhello\n".
        m_out.append(tag).append(" ").append(std::to_string(payload.size())).append("\n");
        m_out.append(payload).append("\n");
    }
    void number(std::string_view tag, int64_t value) { bytes(tag, std::to_string(value)); }
    void message(std::string_view tag, const google::protobuf::MessageLite& msg) { bytes(tag, msg.SerializeAsString()); }
    // Moves the buffer out; the writer is meant to be discarded afterwards.
    std::string take() { return std::move(m_out); }

private:
    std::string m_out;
};

// Both views point into the bytes given to RecordReader, which must outlive them.
struct Record {
    std::string_view tag;
    std::string_view payload;
};

// Reads records one after another; every length is checked against what is left.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : m_rest(bytes) {}
    bool atEnd() const { return m_rest.empty(); }

    // On success fills `record` and steps past it; on failure sets `error` and keeps the position.
    // Traced: "db 5\nhello\n" gives space 2, tag "db", eol 1, length 5, body "hello\n", payload
    // "hello", and nothing left.
    bool next(Record& record, std::string& error)
    {
        // A space at index 0 (an empty tag) or none within reach stops the read.
        const size_t space = m_rest.substr(0, kMaxTagBytes + 1).find(' ');
        if (space == std::string_view::npos || space == 0) {
            // With 16 bytes or fewer left the input may just have stopped inside a tag; with more,
            // the tag runs past its limit.
            error = m_rest.size() <= kMaxTagBytes ? "truncated in a record's tag" : "a record whose tag does not end";
            return false;
        }
        const std::string_view tag = m_rest.substr(0, space);
        for (char c : tag) {
            if ((c < 'a' || c > 'z') && c != '-') {
                error = "a record's tag holds a byte that is not a-z or -";
                return false;
            }
        }
        const std::string_view afterTag = m_rest.substr(space + 1);
        // Likewise the newline after the length must come within 11 bytes, i.e. after at most 10
        // digits.
        const size_t eol = afterTag.substr(0, kMaxLengthDigits + 1).find('\n');
        if (eol == std::string_view::npos) {
            error = afterTag.size() <= kMaxLengthDigits ? "record '" + std::string(tag) + "' is truncated in its length"
                                                        : "record '" + std::string(tag) + "' has an overlong length";
            return false;
        }
        uint64_t length = 0;
        // Digits are summed by hand, so signs and spaces are refused; leading zeros are taken as
        // they come.
        for (size_t i = 0; i < eol; ++i) {
            const char c = afterTag[i];
            if (c < '0' || c > '9') {
                error = "record '" + std::string(tag) + "' has a length that is not a number";
                return false;
            }
            length = length * 10 + static_cast<uint64_t>(c - '0');
        }
        // Checked after the loop, which runs zero times for an empty length.
        if (eol == 0) {
            error = "record '" + std::string(tag) + "' has no length";
            return false;
        }
        // body must hold the payload plus its closing newline, hence length + 1 bytes; a length
        // equal to body.size() is one short.
        const std::string_view body = afterTag.substr(eol + 1);
        // The payload and its closing newline.
        if (length >= body.size()) {
            error = "record '" + std::string(tag) + "' claims " + std::to_string(length) + " bytes where " +
                    std::to_string(body.empty() ? 0 : body.size() - 1) + " are left";
            return false;
        }
        // The byte right after the payload must be the newline the writer put there.
        if (body[length] != '\n') {
            error = "record '" + std::string(tag) + "' does not end where its length says";
            return false;
        }
        record.tag = tag;
        record.payload = body.substr(0, length);
        m_rest = body.substr(length + 1);
        return true;
    }

private:
    std::string_view m_rest;
};

// Accepts an optional '-' and 1 to 19 decimal digits, nothing else (no '+', no spaces), and only
// values within [lo, hi]; `value` is left untouched on failure. "" and "-" alone have zero digits
// and fail.
bool readNumber(std::string_view text, int64_t lo, int64_t hi, int64_t& value)
{
    const size_t digits = !text.empty() && text[0] == '-' ? text.size() - 1 : text.size();
    if (digits == 0 || digits > kMaxNumberDigits)
        return false;
    for (size_t i = text.size() - digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    // strtoll needs a terminated string, which a view need not be.
    const std::string copy(text);
    errno = 0;
    const long long parsed = std::strtoll(copy.c_str(), nullptr, 10);
    // errno is cleared first so that an ERANGE left by an earlier call is not taken for this one.
    if (errno == ERANGE || parsed < lo || parsed > hi)
        return false;
    value = parsed;
    return true;
}

// How the records of one payload are taken: each field named in `once` must come exactly once,
// those in `many` any number of times; any other tag is refused.
using Field = std::function<bool(std::string_view payload, std::string& error)>;
struct Fields {
    std::map<std::string, Field, std::less<>> once;
    std::map<std::string, Field, std::less<>> many;
};

// With `ended`, the records stop at an `end` record, which must be the last bytes.
bool readFields(std::string_view bytes, const Fields& fields, bool ended, std::string& error)
{
    // `seen` collects the once-tags met, for the repeat check in the loop and the missing check
    // after it.
    RecordReader reader(bytes);
    std::set<std::string, std::less<>> seen;
    bool sawEnd = false;
    while (!reader.atEnd()) {
        Record record;
        if (!reader.next(record, error))
            return false;
        // Without `ended`, "end" is an ordinary tag and is refused unless a map names it.
        if (ended && record.tag == "end") {
            if (!record.payload.empty() || !reader.atEnd()) {
                error = "bytes after the end record";
                return false;
            }
            sawEnd = true;
            break;
        }
        const auto once = fields.once.find(record.tag);
        const auto many = fields.many.find(record.tag);
        // A tag named in both maps counts as a once field.
        const Field* field = once != fields.once.end() ? &once->second : many != fields.many.end() ? &many->second : nullptr;
        if (!field) {
            error = "an unknown record '" + std::string(record.tag) + "'";
            return false;
        }
        // Only once-fields are counted; many-fields may repeat freely.
        if (once != fields.once.end() && !seen.emplace(record.tag).second) {
            error = "two '" + std::string(record.tag) + "' records";
            return false;
        }
        std::string why;
        // A field's own reason is prefixed with the tag, e.g. "record 'level': not a number in
        // range (...)".
        if (!(*field)(record.payload, why)) {
            error = "record '" + std::string(record.tag) + "': " + why;
            return false;
        }
    }
    if (ended && !sawEnd) {
        error = "truncated: no end record";
        return false;
    }
    // Missing fields are looked for in the map's tag order, so the alphabetically first one
    // missing is named.
    for (const auto& [tag, field] : fields.once) {
        if (!seen.count(tag)) {
            error = "no '" + tag + "' record";
            return false;
        }
    }
    return true;
}

// The returned closure keeps a reference to `out`, so it must run only while `out` lives; the
// range defaults to the whole of Int.
template <class Int>
Field numberField(Int& out, int64_t lo = std::numeric_limits<Int>::min(), int64_t hi = std::numeric_limits<Int>::max())
{
    return [&out, lo, hi](std::string_view payload, std::string& error) {
        int64_t value = 0;
        if (!readNumber(payload, lo, hi, value)) {
            error = "not a number in range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
            return false;
        }
        // The range check above keeps the narrowing cast exact.
        out = static_cast<Int>(value);
        return true;
    };
}

// The next id a counter hands out: one that could not be followed by another is refused.
template <class Int>
Field counterField(Int& out)
{
    // For int64_t this is 1 to INT64_MAX − 1: zero is refused, and so is the largest value, after
    // which no next id could be handed out.
    return numberField(out, 1, std::numeric_limits<Int>::max() - 1);
}

Field textField(std::string& out)
{
    // Any payload is taken as text, including an empty one.
    return [&out](std::string_view payload, std::string&) {
        out.assign(payload);
        return true;
    };
}

Field messageField(google::protobuf::MessageLite& out)
{
    return [&out](std::string_view payload, std::string& error) {
        // A payload the message type cannot parse fails, naming the message's type in the error.
        if (out.ParseFromArray(payload.data(), static_cast<int>(payload.size())))
            return true;
        error = "its " + out.GetTypeName() + " does not parse";
        return false;
    };
}

std::string encodeMail(int64_t id, const MailContent& mail)
{
    RecordWriter w;
    w.number("id", id);
    w.bytes("text", mail.text);
    w.number("coin", mail.coin);
    w.number("diamond", mail.diamond);
    return w.take();
}

// Each servant and each rune becomes its own repeated record, in vector order, so decodeOther
// rebuilds both vectors in the same order.
std::string encodeOther(const OtherPlayer& other)
{
    RecordWriter w;
    w.number("id", other.id);
    w.bytes("nickname", other.nickname);
    w.number("level", other.level);
    for (const PBPlayerServantCore& servant : other.team)
        w.message("servant", servant);
    for (int rune : other.runes)
        w.number("rune", rune);
    return w.take();
}

std::string encodeAccount(const std::string& name, const PasswordHash& hash)
{
    RecordWriter w;
    w.bytes("name", name);
    w.bytes("salt", hash.salt);
    w.number("rounds", hash.rounds);
    w.bytes("digest", hash.digest);
    return w.take();
}

std::string encodeClearAccount(const std::string& name, const std::string& password)
{
    RecordWriter w;
    w.bytes("name", name);
    w.bytes("password", password);
    return w.take();
}

// A mail id must be unique within the file; a repeat fails the whole decode.
bool decodeMail(std::string_view payload, std::map<int64_t, MailContent>& mails, std::string& error)
{
    int64_t id = 0;
    MailContent mail;
    Fields fields;
    fields.once = {{"id", numberField(id)},
                   {"text", textField(mail.text)},
                   {"coin", numberField(mail.coin)},
                   {"diamond", numberField(mail.diamond)}};
    if (!readFields(payload, fields, false, error))
        return false;
    if (!mails.emplace(id, std::move(mail)).second) {
        error = "mail " + std::to_string(id) + " twice";
        return false;
    }
    return true;
}

bool decodeOther(std::string_view payload, std::vector<OtherPlayer>& others, std::string& error)
{
    OtherPlayer other;
    Fields fields;
    fields.once = {{"id", numberField(other.id)},
                   {"nickname", textField(other.nickname)},
                   {"level", numberField(other.level)}};
    fields.many = {{"servant",
                    [&other](std::string_view bytes, std::string& why) {
                        // The new element is filled in place; if it fails, the record fails and
                        // the local `other` holding it is dropped.
                        other.team.emplace_back();
                        return messageField(other.team.back())(bytes, why);
                    }},
                   {"rune", [&other](std::string_view bytes, std::string& why) {
                        // The reference to back() is used at once, before a later push_back could
                        // move the element.
                        other.runes.push_back(0);
                        return numberField(other.runes.back())(bytes, why);
                    }}};
    if (!readFields(payload, fields, false, error))
        return false;
    // Only a fully read player is added.
    others.push_back(std::move(other));
    return true;
}

// A name may appear only once across hashed and clear accounts together.
bool nameIsFree(const std::string& name, const LoginAccounts& accounts, std::string& error)
{
    if (accounts.passwords.count(name) || accounts.clear.count(name)) {
        error = "an account named twice";
        return false;
    }
    return true;
}

// A hashed account needs 1 to kMaxRounds rounds, a salt within PasswordHash's size bounds and a
// digest of exactly kDigestBytes.
bool decodeAccount(std::string_view payload, LoginAccounts& accounts, std::string& error)
{
    std::string name;
    PasswordHash hash;
    Fields fields;
    fields.once = {{"name", textField(name)},
                   {"salt", textField(hash.salt)},
                   {"rounds", numberField(hash.rounds, 1, PasswordHash::kMaxRounds)},
                   {"digest", textField(hash.digest)}};
    if (!readFields(payload, fields, false, error))
        return false;
    if (hash.salt.size() < PasswordHash::kMinSaltBytes || hash.salt.size() > PasswordHash::kMaxSaltBytes) {
        error = "a salt of " + std::to_string(hash.salt.size()) + " bytes";
        return false;
    }
    if (hash.digest.size() != PasswordHash::kDigestBytes) {
        error = "a digest of " + std::to_string(hash.digest.size()) + " bytes";
        return false;
    }
    if (!nameIsFree(name, accounts, error))
        return false;
    accounts.passwords.emplace(std::move(name), std::move(hash));
    return true;
}

// An account of a version 1 file, or one of its passwords not hashed yet: kept as it is read,
// for the stand-in to hash once the whole file has been judged.
bool decodeClearAccount(std::string_view payload, LoginAccounts& accounts, std::string& error)
{
    std::string name, password;
    Fields fields;
    fields.once = {{"name", textField(name)}, {"password", textField(password)}};
    if (!readFields(payload, fields, false, error))
        return false;
    if (!nameIsFree(name, accounts, error))
        return false;
    accounts.clear.emplace(std::move(name), std::move(password));
    return true;
}
} // namespace

// Once-fields come first, then the repeated ones, and the `end` record last; clear accounts go
// under their own tag, which version 2 and later read. Mails come out in ascending id, being keyed
// in a std::map.
std::string encodeState(const StandinState& state)
{
    const WorldState& world = state.world;
    RecordWriter w;
    w.message("db", world.db);
    w.message("persistence", world.persistence);
    w.message("cache", world.cache);
    w.message("corps", world.corps);
    w.number("next-id", state.accounts.next);
    w.number("next-mail", world.nextMail);
    w.number("next-report", world.nextReport);
    for (const std::string& guest : state.accounts.guests)
        w.bytes("guest", guest);
    for (const auto& [name, hash] : state.accounts.passwords)
        w.bytes("account", encodeAccount(name, hash));
    for (const auto& [name, password] : state.accounts.clear)
        w.bytes(kClearAccountTag, encodeClearAccount(name, password));
    for (const auto& [id, mail] : world.mails)
        w.bytes("mail", encodeMail(id, mail));
    for (const OtherPlayer& other : world.others)
        w.bytes("other", encodeOther(other));
    // Receipts go out in stored order, oldest first, which decodeState keeps.
    for (const std::string& digest : world.receipts)
        w.bytes("receipt", digest);
    // The empty `end` record lets the reader tell a complete file from a cut one.
    w.bytes("end", "");
    return std::string(kFormat) + std::to_string(kVersion) + "\n" + w.take();
}

// Decodes into a local StandinState and moves it to `out` only on success, so a failure leaves
// `out` as it was.
bool decodeState(const std::string& bytes, StandinState& out, std::string& error)
{
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    const std::string_view all(bytes);
    // Only as much of the format name as the file holds is compared, so a file cut inside its
    // first line is reported as truncated below rather than as a foreign file.
    if (all.substr(0, kFormat.size()) != kFormat.substr(0, std::min(kFormat.size(), all.size()))) {
        error = "not a stand-in state file";
        return false;
    }
    const size_t eol = all.find('\n');
    // A newline before the format name ends also counts as truncated.
    if (eol == std::string_view::npos || eol < kFormat.size()) {
        error = "truncated in its first line";
        return false;
    }
    int64_t version = 0;
    const std::string_view versionText = all.substr(kFormat.size(), eol - kFormat.size());
    if (!readNumber(versionText, 0, std::numeric_limits<int>::max(), version)) {
        error = "its first line names no version";
        return false;
    }
    // e.g. version 0 or 4 fails here.
    if (version < kClearPasswordsVersion || version > kVersion) {
        error = "version " + std::to_string(version) + ", where this stand-in reads versions " +
                std::to_string(kClearPasswordsVersion) + " to " + std::to_string(kVersion);
        return false;
    }

    StandinState state;
    WorldState& world = state.world;
    LoginAccounts& accounts = state.accounts;
    Fields fields;
    fields.once = {{"db", messageField(world.db)},
                   {"persistence", messageField(world.persistence)},
                   {"cache", messageField(world.cache)},
                   {"corps", messageField(world.corps)},
                   {"next-id", counterField(accounts.next)},
                   {"next-mail", counterField(world.nextMail)},
                   {"next-report", counterField(world.nextReport)}};
    // Guest ids must differ; guests' emplace reports a repeat through its bool.
    fields.many = {{"guest",
                    [&accounts](std::string_view id, std::string& why) {
                        if (accounts.guests.emplace(id).second)
                            return true;
                        why = "a guest id twice";
                        return false;
                    }},
                   {"account",
                    [&accounts, version](std::string_view payload, std::string& why) {
                        // In a version 1 file `account` records hold clear passwords; from version
                        // 2 on they hold hashes.
                        return version == kClearPasswordsVersion ? decodeClearAccount(payload, accounts, why)
                                                                 : decodeAccount(payload, accounts, why);
                    }},
                   {"mail", [&world](std::string_view payload,
                                     std::string& why) { return decodeMail(payload, world.mails, why); }},
                   {"other", [&world](std::string_view payload,
                                      std::string& why) { return decodeOther(payload, world.others, why); }}};
    // From version 2 on, passwords not hashed yet may come under their own tag; a version 1 file
    // holding that tag is refused as unknown.
    if (version >= kNoReceiptsVersion) {
        fields.many.emplace(std::string(kClearAccountTag), [&accounts](std::string_view payload, std::string& why) {
            return decodeClearAccount(payload, accounts, why);
        });
    }
    // Credited receipts, oldest first; an older file credited none that it knows of.
    std::set<std::string, std::less<>> receipts;
    // Receipt records exist only from version 3; in older files the tag is refused and
    // world.receipts stays empty. The local set catches repeats while world.receipts keeps file
    // order.
    if (version >= kVersion) {
        fields.many.emplace("receipt", [&world, &receipts](std::string_view digest, std::string& why) {
            if (digest.size() != kReceiptDigestBytes) {
                why = "a digest of " + std::to_string(digest.size()) + " bytes";
                return false;
            }
            if (!receipts.emplace(digest).second) {
                why = "a receipt twice";
                return false;
            }
            world.receipts.emplace_back(digest);
            return true;
        });
    }
    // Everything after the first line must end in the `end` record; after it, receipts beyond
    // kKeptReceipts are dropped from the front.
    if (!readFields(all.substr(eol + 1), fields, true, error))
        return false;
    // A file kept by a stand-in that remembered more keeps its newest.
    while (world.receipts.size() > kKeptReceipts)
        world.receipts.pop_front();
    out = std::move(state);
    return true;
}

// Reads at most kMaxStateBytes; every error is prefixed with the path.
bool readStateFile(const std::string& path, StandinState& state, std::string& error)
{
    std::vector<uint8_t> data;
    bool tooLarge = false;
    if (!ve::platform::readFile(path, data, error, kMaxStateBytes, &tooLarge)) {
        // The limit is shown in whole MiB, rounded down by the shift.
        if (tooLarge)
            error = path + ": larger than " + std::to_string(kMaxStateBytes >> 20) + " MiB, not a state file";
        return false;
    }
    std::string why;
    if (!decodeState(std::string(data.begin(), data.end()), state, why)) {
        error = path + ": " + why;
        return false;
    }
    return true;
}

// Mode 0600 leaves the file readable and writable by its owner only; the bytes are expected to
// come from encodeState.
bool writeStateFile(const std::string& path, const std::string& bytes, std::string& error)
{
    return ve::platform::writeFileAtomically(path, bytes, error, 0600);
}

} // namespace standin
