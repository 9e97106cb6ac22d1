#pragma once
// The stand-in's scripted answers: the login road on the login port (anonymous registration
// and login, name and password, registration, binding) and, on the game port, login by login
// id, the player data and every feature request, answered from the world's player record
// (StandinWorld.h) with the acknowledgement of every waiting request. The bare player of the
// screen tests that set their player up by pushes keeps the small record of ModuleReplies.h.
#include "tools/standin/ModuleReplies.h"
#include "tools/standin/StandinServer.h"
#include "tools/standin/StandinState.h"
#include "tools/standin/StandinWorld.h"
#include "tools/syncsample/SampleRecords.h"

#include "platform/files/FileLock.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace standin {

// Sync-stream encoding (sign-and-magnitude varints, length-prefixed bytes).
std::string syncVarint(int64_t value);
std::string syncBytes(const std::string& bytes);
// RequestSeqNum, the player id, BaseNickName, SysTime and SyncDataFlushOver: what a login needs;
// `more` (sync records of further fields) goes before the flush-over flag.
std::string playerDataBody(uint16_t seq, const StandinPlayer& player, int64_t sysTime,
                           const std::string& more = std::string());
std::string ackBody(uint16_t seq);
// Every field of the player data, answering the player-data request of sequence `seq`: sample
// values that travel every sign, width and byte, while the heroes, their teams, the runes, the
// maps and towers are those of a coherent world built from the sample tables.
syncsample::PlayerRecords fullSyncRecords(uint16_t seq, const std::string& nickname);

class LoginRoadScript : public Script {
public:
    // The world's player is new (USER_1, no character yet); the tables come from the
    // repository's sample assets until setResDir names others.
    LoginRoadScript();
    // Stops hashing an older file's passwords; those not hashed yet stay in its file.
    ~LoginRoadScript() override;
    LoginRoadScript(const LoginRoadScript&) = delete;
    LoginRoadScript& operator=(const LoginRoadScript&) = delete;

    // The tables of <dir>/table; false with the reason (the world then keeps the ones it had).
    bool setResDir(const std::string& dir, std::string& error);
    // The world's server time (the wall clock by default).
    void setClock(StandinWorld::Clock clock);
    // Where the world's log lines go (stderr by default).
    void setLogSink(StandinWorld::LogSink sink);

    // The account is kept with a hash of its password; a password that cannot be hashed is
    // logged and the account left out.
    void addAccount(const std::string& name, const std::string& pw);
    // The PBKDF2 rounds of the hashes made from now on (PasswordHash::kRounds by default).
    // Tests whose frames race the client's login wait make them cheap.
    void setPasswordRounds(int rounds);
    // A USER_… name makes a new player; another name gives the player a character (with the
    // starter kit) or renames the one it has.
    void setNickname(const std::string& nickname);
    void setCompressSync(bool compress);
    // Answers the player-data request with the full stream of fullSyncRecords().
    void setFullSync(bool full);
    // The records of the last full stream served: built on the world's clock at the time, so
    // a test compares with these rather than building them again later.
    syncsample::PlayerRecords servedFullSync() const;
    // The world's player record as it stands (the bare player's is not kept there).
    PBPlayerDB worldPlayer() const;
    // The player becomes the returning player of the home screens (StandinWorld::makeReturning).
    void setReturningPlayer();
    // The tutorial's progress: the steps done of modules 1, 2, ... (0: none of that module).
    void setGuideProgress(const std::vector<int>& steps);
    // The bare player of the screen tests ("Bob", nothing else, ModuleReplies.h): their scripts
    // give the player what they need by pushes, which the world would not know of.
    void setBarePlayer();
    // Whether receipt requests get their charge result (result 0) before their acknowledgement.
    void setAnswerReceipts(bool answer);
    // Stops answering on a port (to script faults by hand).
    void setSilent(Port port, bool silent);
    // Replaces the answer to one game-port request id: the frames returned are sent before
    // its acknowledgement.
    using GameReply = std::function<std::vector<std::string>(const Request&)>;
    void setGameReply(uint16_t requestId, GameReply reply);
    // Back to the module replies for that id.
    void clearGameReply(uint16_t requestId);
    // Holds every later request of the id (either port) unanswered: no reply, no
    // acknowledgement, until it is released.
    void hold(uint16_t requestId);
    // Stops holding the id and answers the requests held so far, in their order; the bytes
    // returned are for the newest connection of their port.
    std::vector<std::pair<Port, std::string>> release(uint16_t requestId);
    // Whether any request is held unanswered now.
    bool holdsRequests();

    // Keeps the world and the accounts in the file at `path` (StandinState.h): when it exists,
    // what it holds replaces the world and joins the accounts given so far; then it is written
    // with them, and again after every request that changed them. False, with the reason and
    // nothing changed, when the file cannot be read, parsed or written: a kept world is never
    // replaced by a new one. One stand-in keeps a file at a time: the lock `path`.lock is held
    // from here on for the script's life, and a file another holds is refused, naming it.
    // Passwords an older file kept in the clear are hashed afterwards, one at a time beside the
    // requests (or at the account's login, whichever comes first), and written as they are.
    bool keepStateIn(const std::string& path, std::string& error);
    // Waits until the passwords of an older file are all hashed (or can no longer be).
    void awaitPasswordHashes();
    // At a clean stop: stops hashing an older file's passwords and writes the world once more
    // (when a file keeps it); false with the reason when it cannot be written.
    bool finish(std::string& error);

    // A request whose change cannot be written to the kept file is not answered at all: the
    // world goes back to what it was before the request, the failure is logged and the
    // connection is hung up, so the client takes it as a lost link (a receipt it keeps is sent
    // again after its next login) and never as done.
    void onRequest(Port port, const Request& request, const ReplyFn& reply, const HangUpFn& hangUp) override;

private:
    // The hashing a login-road request needs, worked out of the script's lock: what the request
    // names and the kept account are copied in beforehand, and the outcome is applied after.
    struct PasswordWork {
        std::string name, password;
        bool check = false;   // a login: check `password` against the account
        bool make = false;    // a registration, or an older password at its login: hash `password`
        bool known = false;   // the account exists (for a login)
        PasswordHash kept;
        bool clear = false;   // the account's password is an older file's, not hashed yet
        std::string keptClear;
        int rounds = PasswordHash::kRounds;
        bool matched = false;
        bool made = false;
        PasswordHash hash;
        std::string error;
        void run();
    };
    PasswordWork passwordWork(const Request& request) const;
    // Whether the account of a checked login is still the one checked; an older password that
    // matched is replaced by its hash.
    bool applyLogin(const PasswordWork& work);
    void hashOlderPasswords();
    StandinState state() const;
    // What a request may change, taken before it runs so that a change the file could not keep
    // is taken back.
    struct Snapshot {
        StandinState state;
        std::set<std::string> loginIds;
    };
    Snapshot snapshot() const;
    void rollBack(Snapshot before);
    // Writes the state when it differs from what the file holds; false, logged, when it could
    // not be written (the next write tries again).
    bool saveState();
    // Writes what the request changed; when that cannot be written, the world goes back to
    // `before` and false is answered. A failure that concerns nothing of the request (an older
    // file's hashes waiting to be written) does not hold it back.
    bool keepRequest(const Snapshot& before, const Request& request);
    // Whether the id counter can hand out `count` more ids; logged when it cannot.
    bool idsLeft(int count);
    std::string issueLoginId();
    template <class Msg>
    void registerAccount(Msg& msg, const std::string& body, const PasswordWork& work,
                         const std::function<void(const std::string&)>& reply);
    void onLogin(const Request& request, const PasswordWork& work,
                 const std::function<void(const std::string&)>& reply);
    void onGame(const Request& request, const std::function<void(const std::string&)>& reply);

    std::string syncFrame(const std::string& body) const;

    mutable std::mutex m_mutex;
    std::map<std::string, PasswordHash> m_accounts;
    std::map<std::string, std::string> m_clearAccounts;   // an older file's, not hashed yet
    std::thread m_hasher;
    bool m_hashing = false;
    bool m_stopping = false;
    std::condition_variable m_hashed;
    std::set<std::string> m_anonymousIds;
    std::string m_statePath;    // empty: the run keeps nothing
    std::unique_ptr<ve::platform::FileLock> m_stateLock;
    std::string m_savedState;   // what the file holds
    std::set<std::string> m_loginIds;
    StandinWorld m_world;
    bool m_bare = false;
    StandinPlayer m_player;   // the bare player
    std::map<uint16_t, GameReply> m_gameReplies;
    std::set<uint16_t> m_held;
    std::vector<std::pair<Port, Request>> m_heldRequests;
    bool m_compressSync = false;
    bool m_fullSync = false;
    syncsample::PlayerRecords m_servedFullSync;
    bool m_answerReceipts = true;
    bool m_silent[2] = {false, false};
    int m_next = 1;
    int m_passwordRounds = PasswordHash::kRounds;
};

} // namespace standin
