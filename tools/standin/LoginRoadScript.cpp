#include "tools/standin/LoginRoadScript.h"

#include "tools/standin/WorldReplies.h"

#include "cscommon/msg/SyncStream.h"
#include "cscommon/msg/netmsg.pb.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

namespace standin {

namespace {
// Client-to-server ids on the login port.
constexpr uint16_t kCSLoginAnonymous = 1;
constexpr uint16_t kCSRegisterAnonymous = 2;
constexpr uint16_t kCSLoginNamePw = 3;
constexpr uint16_t kCSRegister = 4;
constexpr uint16_t kCSBindName = 80;
// On the game port.
constexpr uint16_t kCSLoginId = 5;
constexpr uint16_t kCSRequestPlayerData = 22;
constexpr uint16_t kCSChargeReceiptData = 79;
// Server-to-client ids.
constexpr uint16_t kSCSyncPlayerData = 1;
constexpr uint16_t kSCLoginID = 2;
constexpr uint16_t kSCAnonymousLoginID = 3;
constexpr uint16_t kSCLoginFailed = 4;
constexpr uint16_t kSCLoginSuccess = 5;

// Only two failure reasons are sent: a taken name, and wrong name or password, which also covers
// used-up ids and failed hashing.
constexpr int kReasonWrongNameOrPw = 2;
constexpr int kReasonNameTaken = 4;

// Wraps an SCLoginFailed carrying the reason in a frame under the SCLoginFailed id.
std::string loginFailed(int reason)
{
    SCLoginFailed msg;
    msg.set_reason(reason);
    return frame(kSCLoginFailed, msg.SerializeAsString());
}

std::string loginId(const std::string& id)
{
    SCLoginID msg;
    msg.set_loginid(id);
    return frame(kSCLoginID, msg.SerializeAsString());
}
} // namespace

// Every sync body here is built by joining such single-value encodings, each from a fresh string.
std::string syncVarint(int64_t value)
{
    std::string out;
    SyncStreamWriter::appendVarint(out, value);
    return out;
}

// The length comes first as a varint, then the raw bytes: "Ann" becomes syncVarint(3) followed by
// "Ann".
std::string syncBytes(const std::string& bytes)
{
    return syncVarint(static_cast<int64_t>(bytes.size())) + bytes;
}

// The pair varint 2 and varint seq; onGame sends it alone to acknowledge a request, and
// player-data bodies begin with it.
std::string ackBody(uint16_t seq) { return syncVarint(2) + syncVarint(seq); }

// The order is fixed: the acknowledgement, the pair 3 and id, the pair 4 and length-prefixed
// nickname, the caller's extra bytes, then the pairs 3002 with sysTime and 3011 with 1.
std::string playerDataBody(uint16_t seq, const StandinPlayer& player, int64_t sysTime, const std::string& more)
{
    return ackBody(seq) + syncVarint(3) + syncVarint(player.playerId) + syncVarint(4) + syncBytes(player.nickname) + more +
           syncVarint(3002) + syncVarint(sysTime) + syncVarint(3011) + syncVarint(1);
}

// Sample records are overlaid with a freshly built world, so table-dependent fields agree with
// each other; the request's seq and the nickname are then set on top.
syncsample::PlayerRecords fullSyncRecords(uint16_t seq, const std::string& nickname)
{
    syncsample::PlayerRecords records = syncsample::samplePlayerRecords();
    // What refers to the tables or to other fields comes from a coherent world: heroes of
    // hero.csv standing in the teams, runes of magic.csv, towers and the ladder's map of map.csv.
    StandinWorld world;
    std::string error;
    // Missing tables do not stop the full sync: the failure is logged and the world is built
    // without them.
    if (!world.loadTables(StandinTables::defaultResDir(), error))
        world.log("full sync without tables: " + error);
    // A name that isNewPlayerName accepts gets the character name "Full"; the base nickname below
    // is still the one given.
    world.makePlayer(isNewPlayerName(nickname) ? "Full" : nickname);
    world.coherentRecords(records.player, records.persistence, records.cache);
    records.player.set_requestseqnum(seq);
    records.player.set_basenickname(nickname);
    records.cache.set_syncdataflushover(1);
    return records;
}

// A table load failure is logged rather than thrown, so the script is usable without tables; the
// player starts as USER_1.
LoginRoadScript::LoginRoadScript()
{
    std::string error;
    if (!m_world.loadTables(StandinTables::defaultResDir(), error))
        m_world.log(error);
    m_world.makePlayer("USER_1");
}

// m_stopping ends the hasher's loop after the hash it is working on; joining keeps that thread
// from touching this object after destruction.
LoginRoadScript::~LoginRoadScript()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    if (m_hasher.joinable())
        m_hasher.join();
}

// On failure the old tables and player stay. On success the player is rebuilt under its current
// nickname, so its kit matches the new tables.
bool LoginRoadScript::setResDir(const std::string& dir, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_world.loadTables(dir, error))
        return false;
    // The player's kit comes from the tables: made again from the new ones.
    m_world.makePlayer(m_world.nickname());
    return true;
}

void LoginRoadScript::setClock(StandinWorld::Clock clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_world.setClock(std::move(clock));
}

void LoginRoadScript::setLogSink(StandinWorld::LogSink sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_world.setLogSink(std::move(sink));
}

void LoginRoadScript::setBarePlayer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bare = true;
}

// Reads m_compressSync, so it is called with the lock held; onGame runs under it.
std::string LoginRoadScript::syncFrame(const std::string& body) const
{
    return m_compressSync ? compressedFrame(kSCSyncPlayerData, body) : frame(kSCSyncPlayerData, body);
}

// The hash is made under the lock with the current rounds. A failed hash leaves the account book
// as it was; a success replaces any clear-text entry of that name.
void LoginRoadScript::addAccount(const std::string& name, const std::string& pw)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    PasswordHash hash;
    std::string error;
    if (!PasswordHash::make(pw, hash, error, m_passwordRounds)) {
        m_world.log("account " + name + " left out: " + error);
        return;
    }
    m_clearAccounts.erase(name);
    m_accounts[name] = std::move(hash);
}

void LoginRoadScript::setPasswordRounds(int rounds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_passwordRounds = rounds;
}

// The bare player's nickname always changes. The world gets a new character for a new-player name
// or when it has none; otherwise it keeps its kit and is only renamed.
void LoginRoadScript::setNickname(const std::string& nickname)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_player.nickname = nickname;
    if (isNewPlayerName(nickname) || !m_world.hasCharacter())
        m_world.makePlayer(nickname);
    else
        m_world.rename(nickname);
}

void LoginRoadScript::setCompressSync(bool compress)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_compressSync = compress;
}

void LoginRoadScript::setFullSync(bool full)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fullSync = full;
}

syncsample::PlayerRecords LoginRoadScript::servedFullSync() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_servedFullSync;
}

PBPlayerDB LoginRoadScript::worldPlayer() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_world.db();
}

void LoginRoadScript::setReturningPlayer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_world.makeReturning();
}

// Steps are numbered from 1: {5, 7} sets step 1 to 5 and step 2 to 7, after all earlier steps are
// cleared.
void LoginRoadScript::setGuideProgress(const std::vector<int>& steps)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_world.db().clear_guidesteparray();
    for (size_t m = 0; m < steps.size(); ++m)
        m_world.setGuideStep(static_cast<int>(m) + 1, steps[m]);
}

void LoginRoadScript::setGameReply(uint16_t requestId, GameReply reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gameReplies[requestId] = std::move(reply);
}

void LoginRoadScript::clearGameReply(uint16_t requestId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_gameReplies.erase(requestId);
}

void LoginRoadScript::hold(uint16_t requestId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held.insert(requestId);
}

bool LoginRoadScript::holdsRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_heldRequests.empty();
}

// Clearing the hold first makes later requests of this id answered at once. Queued requests of the
// id are answered in arrival order, and others stay queued. A request whose change could not be
// kept gets empty bytes.
std::vector<std::pair<Port, std::string>> LoginRoadScript::release(uint16_t requestId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held.erase(requestId);
    std::vector<std::pair<Port, std::string>> answers;
    std::vector<std::pair<Port, Request>> still;
    for (auto& [port, request] : m_heldRequests) {
        if (request.id != requestId) {
            still.emplace_back(port, std::move(request));
            continue;
        }
        std::string bytes;
        const auto reply = [&bytes](const std::string& frame) { bytes += frame; };
        // A snapshot is taken only when a file is kept; without one, saveState always succeeds and
        // the snapshot is never used.
        const Snapshot before = m_statePath.empty() ? Snapshot() : snapshot();
        if (port == Port::Login) {
            // Test tooling: the hashing is done here, under the lock.
            PasswordWork work = passwordWork(request);
            work.run();
            onLogin(request, work, reply);
        } else {
            onGame(request, reply);
        }
        // As in onRequest: a change not written is not answered.
        if (!keepRequest(before, request))
            bytes.clear();
        answers.emplace_back(port, std::move(bytes));
    }
    m_heldRequests = std::move(still);
    return answers;
}

void LoginRoadScript::setSilent(Port port, bool silent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent[static_cast<int>(port)] = silent;
}

// Anonymous registration uses two counter values, so it asks for 2. With count 2, m_next may be at
// most INT_MAX - 3, and after both increments it is at most INT_MAX - 1.
bool LoginRoadScript::idsLeft(int count)
{
    // The counter stops one short of its limit, so the file it is kept in still reads.
    if (m_next <= std::numeric_limits<int>::max() - 1 - count)
        return true;
    m_world.log("the login ids are used up: nothing more is registered or logged in");
    return false;
}

// Callers have made sure of idsLeft().
std::string LoginRoadScript::issueLoginId()
{
    // Login ids share the counter with guest ids: after "anon-7" comes "lid-8". Game-port
    // CSLoginId is accepted only for ids in m_loginIds.
    std::string id = "lid-" + std::to_string(m_next++);
    m_loginIds.insert(id);
    return id;
}

// A silenced port gets neither an answer nor a hang-up. A held request is queued by copy, with no
// state changed.
void LoginRoadScript::onRequest(Port port, const Request& request, const ReplyFn& reply, const HangUpFn& hangUp)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_silent[static_cast<int>(port)])
        return;
    if (m_held.count(request.id)) {
        m_heldRequests.emplace_back(port, request);
        return;
    }
    PasswordWork work;
    if (port == Port::Login) {
        // A hash costs tens of milliseconds: nothing waits on the lock meanwhile.
        work = passwordWork(request);
        // The account maps may change while the lock is released, so applyLogin and
        // registerAccount look at them again before relying on this work.
        if (work.check || work.make) {
            lock.unlock();
            work.run();
            lock.lock();
        }
    }
    // The answer waits until what the request changed is written: a success the file does not
    // hold would be undone by the next start.
    const Snapshot before = m_statePath.empty() ? Snapshot() : snapshot();
    // Answers are collected first, so nothing is sent for a request whose change is then rolled
    // back.
    std::vector<std::string> answer;
    const auto collect = [&answer](const std::string& bytes) { answer.push_back(bytes); };
    if (port == Port::Login)
        onLogin(request, work, collect);
    else
        onGame(request, collect);
    if (!keepRequest(before, request)) {
        hangUp();
        return;
    }
    for (const std::string& bytes : answer)
        reply(bytes);
}

// Copies under the lock what hashing needs. A login to a hashed account is checked against its
// hash, and one to a clear account against its clear password. An unknown name leaves known false
// and runs nothing. Registering or binding makes a hash only if the name is free. Unparsable
// bodies and other ids give empty work, which onLogin answers as a failure.
LoginRoadScript::PasswordWork LoginRoadScript::passwordWork(const Request& request) const
{
    PasswordWork work;
    work.rounds = m_passwordRounds;
    if (request.id == kCSLoginNamePw) {
        CSLoginNamePw msg;
        if (!msg.ParseFromString(request.body))
            return work;
        work.name = msg.name();
        work.password = msg.pw();
        const auto hashed = m_accounts.find(work.name);
        const auto clear = m_clearAccounts.find(work.name);
        if (hashed != m_accounts.end()) {
            work.known = work.check = true;
            work.kept = hashed->second;
        } else if (clear != m_clearAccounts.end()) {
            work.known = work.check = work.clear = true;
            work.keptClear = clear->second;
        }
        return work;
    }
    if (request.id == kCSRegister || request.id == kCSBindName) {
        CSRegister reg;
        CSBindName bind;
        const bool read = request.id == kCSRegister ? reg.ParseFromString(request.body) : bind.ParseFromString(request.body);
        if (!read)
            return work;
        work.name = request.id == kCSRegister ? reg.name() : bind.name();
        work.password = request.id == kCSRegister ? reg.pw() : bind.pw();
        work.make = !m_accounts.count(work.name) && !m_clearAccounts.count(work.name);
    }
    return work;
}

// Runs without the lock. A matching clear password sets make, so it is hashed here. For
// registration, make keeps the value passwordWork gave it.
void LoginRoadScript::PasswordWork::run()
{
    if (check) {
        matched = clear ? PasswordHash::samePassword(keptClear, password) : kept.matches(password);
        // An older password is hashed at its first login, if the background has not done it.
        make = clear && matched;
    }
    if (make)
        made = PasswordHash::make(password, hash, error, rounds);
}

// Checks the work against the maps as they are now. For a hashed account, the same hash must still
// be kept, so a password replaced meanwhile fails. A clear entry still unchanged is accepted and
// upgraded if a hash was made. If it vanished, the login is accepted only when a hash now kept
// matches the password.
bool LoginRoadScript::applyLogin(const PasswordWork& work)
{
    if (!work.known || !work.matched)
        return false;
    const auto hashed = m_accounts.find(work.name);
    if (!work.clear)
        return hashed != m_accounts.end() && hashed->second == work.kept;
    const auto clear = m_clearAccounts.find(work.name);
    if (clear != m_clearAccounts.end()) {
        if (clear->second != work.keptClear)
            return false;
        if (work.made) {
            m_accounts[work.name] = work.hash;
            m_clearAccounts.erase(clear);
        }
        return true;
    }
    // Hashed meanwhile, from the same password.
    return hashed != m_accounts.end() && hashed->second.matches(work.password);
}

// Takes the first clear account, hashes it without the lock, and stores the hash only if that
// entry is unchanged. Writes are at most about one a second. A failed hash ends the loop. Clearing
// m_hashing at the end wakes awaitPasswordHashes.
void LoginRoadScript::hashOlderPasswords()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(m_mutex);
    // A large world is not written again for every password: at most about once a second, and
    // at the end. A stop in between leaves the rest in the file, still in the clear.
    Clock::time_point written = Clock::now();
    bool unwritten = false;
    while (!m_stopping && !m_clearAccounts.empty()) {
        const auto [name, password] = *m_clearAccounts.begin();
        const int rounds = m_passwordRounds;
        lock.unlock();
        PasswordHash hash;
        std::string error;
        const bool made = PasswordHash::make(password, hash, error, rounds);
        lock.lock();
        if (!made) {
            m_world.log("the older file's passwords stay unhashed: " + error);
            break;
        }
        const auto still = m_clearAccounts.find(name);
        if (still != m_clearAccounts.end() && still->second == password) {
            m_accounts[name] = std::move(hash);
            m_clearAccounts.erase(still);
            unwritten = true;
        }
        if (unwritten && Clock::now() - written >= std::chrono::seconds(1)) {
            saveState();
            written = Clock::now();
            unwritten = false;
        }
    }
    if (unwritten)
        saveState();
    m_hashing = false;
    m_hashed.notify_all();
}

// Returns at once when no hasher was started, since m_hashing is then false.
void LoginRoadScript::awaitPasswordHashes()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_hashed.wait(lock, [this] { return !m_hashing; });
}

// Login ids are not part of the kept state; snapshot() adds them beside it.
StandinState LoginRoadScript::state() const
{
    StandinState state;
    state.world = m_world.state();
    state.accounts.passwords = m_accounts;
    state.accounts.clear = m_clearAccounts;
    state.accounts.guests = m_anonymousIds;
    state.accounts.next = m_next;
    return state;
}

// The order is: refuse a non-regular file, take the lock, read the file or start from the current
// state, merge this run's accounts, write, then adopt. Any failure before adoption leaves the
// in-memory state as it was.
bool LoginRoadScript::keepStateIn(const std::string& path, std::string& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Anything but a regular file at the name is refused before a lock is made beside it.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A missing file means one is made; any other failure to read the status is refused.
    const bool exists = status.type() != std::filesystem::file_type::not_found;
    if (ec && exists) {
        error = path + ": " + ec.message();
        return false;
    }
    if (exists && !std::filesystem::is_regular_file(status)) {
        error = path + ": not a regular file";
        return false;
    }
    // Two stand-ins writing one world would lose each other's changes (and share its temporary
    // file): the lock is taken before the file is read, and held while this script keeps it.
    long holder = 0;
    std::string why;
    std::unique_ptr<ve::platform::FileLock> fileLock = ve::platform::FileLock::acquire(path + ".lock", why, &holder);
    if (!fileLock) {
        error = holder ? path + ": another stand-in keeps this world (process " + std::to_string(holder) +
                             " holds " + path + ".lock)"
                       : path + ": cannot lock it: " + why;
        return false;
    }
    StandinState kept = state();
    if (exists) {
        if (!readStateFile(path, kept, error))
            return false;
        // Accounts given for this run join the kept ones.
        for (const auto& [name, hash] : m_accounts) {
            kept.accounts.clear.erase(name);
            kept.accounts.passwords[name] = hash;
        }
    }
    // Written before adoption, so the file exists and is known writable; m_savedState then lets
    // saveState skip unchanged writes.
    const std::string bytes = encodeState(kept);
    if (!writeStateFile(path, bytes, error))
        return false;
    m_world.restore(std::move(kept.world));
    m_accounts = std::move(kept.accounts.passwords);
    m_clearAccounts = std::move(kept.accounts.clear);
    m_anonymousIds = std::move(kept.accounts.guests);
    m_next = kept.accounts.next;
    m_statePath = path;
    m_stateLock = std::move(fileLock);
    m_savedState = bytes;
    // At most one hasher: a started thread stays joinable until finish or the destructor joins it,
    // so a later call starts none.
    if (!m_clearAccounts.empty() && !m_hashing && !m_hasher.joinable()) {
        m_hashing = true;
        m_hasher = std::thread([this] { hashOlderPasswords(); });
    }
    return true;
}

// Without a path it succeeds with nothing written; an encoding equal to the last one written is
// not written again.
bool LoginRoadScript::saveState()
{
    if (m_statePath.empty())
        return true;
    std::string bytes = encodeState(state());
    if (bytes == m_savedState)
        return true;
    std::string error;
    if (!writeStateFile(m_statePath, bytes, error)) {
        m_world.log("the world is not kept: " + error);
        return false;
    }
    m_savedState = std::move(bytes);
    return true;
}

LoginRoadScript::Snapshot LoginRoadScript::snapshot() const { return {state(), m_loginIds}; }

// Also restores the login ids, so ids issued by the undone request stop being accepted.
void LoginRoadScript::rollBack(Snapshot before)
{
    m_world.restore(std::move(before.state.world));
    m_accounts = std::move(before.state.accounts.passwords);
    m_clearAccounts = std::move(before.state.accounts.clear);
    m_anonymousIds = std::move(before.state.accounts.guests);
    m_next = before.state.accounts.next;
    m_loginIds = std::move(before.loginIds);
}

// A request that changed nothing kept, such as a login that only issued a login id, encodes as
// before and is answered even when the write fails.
bool LoginRoadScript::keepRequest(const Snapshot& before, const Request& request)
{
    if (saveState() || encodeState(before.state) == encodeState(state()))
        return true;
    rollBack(before);
    m_world.log("request " + std::to_string(request.id) +
                " not answered and its connection closed: its change could not be kept, and is undone");
    return false;
}

// The hasher is joined first, so the final write holds every upgrade and no saveState runs beside
// it; this write happens even if nothing changed.
bool LoginRoadScript::finish(std::string& error)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    if (m_hasher.joinable())
        m_hasher.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_statePath.empty())
        return true;
    std::string bytes = encodeState(state());
    if (!writeStateFile(m_statePath, bytes, error))
        return false;
    m_savedState = std::move(bytes);
    return true;
}

// Registration and binding: a new name gets its password and a login id; a taken one fails.
template <class Msg>
void LoginRoadScript::registerAccount(Msg& msg, const std::string& body, const PasswordWork& work,
                                      const std::function<void(const std::string&)>& reply)
{
    // The name is looked at again: another may have taken it while the password was hashed.
    if (!msg.ParseFromString(body) || m_accounts.count(msg.name()) || m_clearAccounts.count(msg.name()) ||
        !work.make) {
        reply(loginFailed(kReasonNameTaken));
        return;
    }
    // The name was free, but no id is left or the hash failed; only a hash failure has an error to
    // log.
    if (!idsLeft(1) || !work.made) {
        if (!work.error.empty())
            m_world.log("registration refused: " + work.error);
        reply(loginFailed(kReasonWrongNameOrPw));
        return;
    }
    m_accounts[msg.name()] = work.hash;
    reply(loginId(issueLoginId()));
}

void LoginRoadScript::onLogin(const Request& request, const PasswordWork& work,
                              const std::function<void(const std::string&)>& reply)
{
    switch (request.id) {
    // m_next 7 gives guest id "anon-7" and login id "lid-8", leaving 9.
    case kCSRegisterAnonymous: {
        // A guest id and its login id.
        if (!idsLeft(2)) {
            reply(loginFailed(kReasonWrongNameOrPw));
            break;
        }
        SCAnonymousLoginID msg;
        const std::string anonymous = "anon-" + std::to_string(m_next++);
        m_anonymousIds.insert(anonymous);
        msg.set_id(anonymous);
        msg.set_loginid(issueLoginId());
        reply(frame(kSCAnonymousLoginID, msg.SerializeAsString()));
        break;
    }
    // Only a guest id issued earlier, and kept in m_anonymousIds, logs in; each login gets a new
    // login id.
    case kCSLoginAnonymous: {
        CSLoginAnonymous msg;
        if (msg.ParseFromString(request.body) && m_anonymousIds.count(msg.id()) && idsLeft(1))
            reply(loginId(issueLoginId()));
        else
            reply(loginFailed(kReasonWrongNameOrPw));
        break;
    }
    case kCSLoginNamePw: {
        if (applyLogin(work) && idsLeft(1))
            reply(loginId(issueLoginId()));
        else
            reply(loginFailed(kReasonWrongNameOrPw));
        break;
    }
    case kCSRegister: {
        CSRegister msg;
        registerAccount(msg, request.body, work, reply);
        break;
    }
    case kCSBindName: {
        // Binding an anonymous account gives it a name and password, as registering does.
        CSBindName msg;
        registerAccount(msg, request.body, work, reply);
        break;
    }
    // Other login-port ids get no answer; the request still goes through keepRequest in onRequest.
    default: break;
    }
}

// The cases are tried in order: login id, player data, held receipts, scripted replies, the
// world's answer, then the bare player's module replies.
void LoginRoadScript::onGame(const Request& request, const std::function<void(const std::string&)>& reply)
{
    const auto sync = [&](const std::string& body) { reply(syncFrame(body)); };
    const auto worldSync = [this](const std::string& body) { return syncFrame(body); };
    if (request.id == kCSLoginId) {
        CSLoginId msg;
        if (msg.ParseFromString(request.body) && m_loginIds.count(msg.loginid())) {
            // Acknowledge the login-id request before accepting it, as for any waiting request.
            if (request.seq != 0)
                sync(ackBody(request.seq));
            reply(frame(kSCLoginSuccess, std::string()));
        } else
            reply(loginFailed(kReasonWrongNameOrPw));
        return;
    }
    if (request.id == kCSRequestPlayerData) {
        // The served records replace the world's player and are kept for servedFullSync.
        if (m_fullSync) {
            const std::string& nickname = m_bare ? m_player.nickname : m_world.nickname();
            m_servedFullSync = fullSyncRecords(request.seq, nickname);
            m_world.adopt(m_servedFullSync.player, m_servedFullSync.persistence, m_servedFullSync.cache);
            sync(syncsample::buildSyncStream(m_servedFullSync));
        } else if (m_bare) {
            sync(playerDataBody(request.seq, m_player, 1700000000));
        } else {
            for (const std::string& f : worldPlayerData(m_world, request.seq, worldSync))
                reply(f);
        }
        return;
    }
    // A test can hold the store's answers back (the receipt stays unacknowledged).
    if (request.id == kCSChargeReceiptData && !m_answerReceipts)
        return;
    // A scripted reply takes precedence over the world's answer and is followed by the
    // acknowledgement when seq is not 0.
    auto scripted = m_gameReplies.find(request.id);
    if (scripted != m_gameReplies.end()) {
        for (const std::string& f : scripted->second(request))
            reply(f);
        if (request.seq != 0)
            sync(ackBody(request.seq));
        return;
    }
    if (!m_bare) {
        for (const std::string& f : worldAnswer(m_world, request, worldSync))
            reply(f);
        return;
    }
    // moduleReplies fills changed, which travels after the acknowledgement in the same sync frame.
    std::string changed;
    for (const std::string& f : moduleReplies(request, m_player, changed))
        reply(f);
    if (request.seq != 0)
        sync(ackBody(request.seq) + changed);
}

void LoginRoadScript::setAnswerReceipts(bool answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answerReceipts = answer;
}

} // namespace standin
