#include "tools/standin/LoginRoadScript.h"

#include "tools/standin/ReturningPlayer.h"

#include "cscommon/msg/SyncStream.h"
#include "cscommon/msg/netmsg.pb.h"

#include <cstdlib>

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

constexpr int kReasonWrongNameOrPw = 2;
constexpr int kReasonNameTaken = 4;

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

std::string syncVarint(int64_t value)
{
    std::string out;
    SyncStreamWriter::appendVarint(out, value);
    return out;
}

std::string syncBytes(const std::string& bytes)
{
    return syncVarint(static_cast<int64_t>(bytes.size())) + bytes;
}

std::string ackBody(uint16_t seq) { return syncVarint(2) + syncVarint(seq); }

std::string playerDataBody(uint16_t seq, const StandinPlayer& player, int64_t sysTime, const std::string& more)
{
    return ackBody(seq) + syncVarint(3) + syncVarint(player.playerId) + syncVarint(4) + syncBytes(player.nickname) + more +
           syncVarint(3002) + syncVarint(sysTime) + syncVarint(3011) + syncVarint(1);
}

syncsample::PlayerRecords fullSyncRecords(uint16_t seq, const std::string& nickname)
{
    syncsample::PlayerRecords records = syncsample::samplePlayerRecords();
    // A server names only battle arrays and rune slots that exist; the client refuses others.
    records.player.set_battlearrayactive(3);
    for (PBBattleArray& array : *records.player.mutable_battlearraygroup()) {
        for (int i = 0; i < array.battlerune_size(); ++i)
            array.set_battlerune(i, std::abs(array.battlerune(i) % 200));
    }
    records.player.set_requestseqnum(seq);
    records.player.set_basenickname(nickname);
    records.cache.set_syncdataflushover(1);
    return records;
}

void LoginRoadScript::addAccount(const std::string& name, const std::string& pw)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accounts[name] = pw;
}

void LoginRoadScript::setNickname(const std::string& nickname)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_player.nickname = nickname;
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

void LoginRoadScript::setReturningPlayer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    makeReturning(m_player);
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
        if (port == Port::Login)
            onLogin(request, reply);
        else
            onGame(request, reply);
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

std::string LoginRoadScript::issueLoginId()
{
    std::string id = "lid-" + std::to_string(m_next++);
    m_loginIds.insert(id);
    return id;
}

void LoginRoadScript::onRequest(Port port, const Request& request,
                                const std::function<void(const std::string&)>& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_silent[static_cast<int>(port)])
        return;
    if (m_held.count(request.id)) {
        m_heldRequests.emplace_back(port, request);
        return;
    }
    if (port == Port::Login)
        onLogin(request, reply);
    else
        onGame(request, reply);
}

// Registration and binding: a new name gets its password and a login id; a taken one fails.
template <class Msg>
void LoginRoadScript::registerAccount(Msg& msg, const std::string& body,
                                      const std::function<void(const std::string&)>& reply)
{
    if (!msg.ParseFromString(body) || m_accounts.count(msg.name())) {
        reply(loginFailed(kReasonNameTaken));
        return;
    }
    m_accounts[msg.name()] = msg.pw();
    reply(loginId(issueLoginId()));
}

void LoginRoadScript::onLogin(const Request& request, const std::function<void(const std::string&)>& reply)
{
    switch (request.id) {
    case kCSRegisterAnonymous: {
        SCAnonymousLoginID msg;
        const std::string anonymous = "anon-" + std::to_string(m_next++);
        m_anonymousIds.insert(anonymous);
        msg.set_id(anonymous);
        msg.set_loginid(issueLoginId());
        reply(frame(kSCAnonymousLoginID, msg.SerializeAsString()));
        break;
    }
    case kCSLoginAnonymous: {
        CSLoginAnonymous msg;
        if (msg.ParseFromString(request.body) && m_anonymousIds.count(msg.id()))
            reply(loginId(issueLoginId()));
        else
            reply(loginFailed(kReasonWrongNameOrPw));
        break;
    }
    case kCSLoginNamePw: {
        CSLoginNamePw msg;
        auto it = msg.ParseFromString(request.body) ? m_accounts.find(msg.name()) : m_accounts.end();
        if (it != m_accounts.end() && it->second == msg.pw())
            reply(loginId(issueLoginId()));
        else
            reply(loginFailed(kReasonWrongNameOrPw));
        break;
    }
    case kCSRegister: {
        CSRegister msg;
        registerAccount(msg, request.body, reply);
        break;
    }
    case kCSBindName: {
        // Binding an anonymous account gives it a name and password, as registering does.
        CSBindName msg;
        registerAccount(msg, request.body, reply);
        break;
    }
    default: break;
    }
}

void LoginRoadScript::onGame(const Request& request, const std::function<void(const std::string&)>& reply)
{
    auto sync = [&](const std::string& body) {
        reply(m_compressSync ? compressedFrame(kSCSyncPlayerData, body) : frame(kSCSyncPlayerData, body));
    };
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
        if (m_fullSync)
            sync(syncsample::buildSyncStream(fullSyncRecords(request.seq, m_player.nickname)));
        else
            sync(playerDataBody(request.seq, m_player, 1700000000,
                                m_player.returning ? returningRecords(m_player) : std::string()));
        return;
    }
    // A test can hold the store's answers back (the receipt stays unacknowledged).
    if (request.id == kCSChargeReceiptData && !m_answerReceipts)
        return;
    std::string changed;
    auto scripted = m_gameReplies.find(request.id);
    const std::vector<std::string> frames = scripted != m_gameReplies.end()
                                                ? scripted->second(request)
                                                : moduleReplies(request, m_player, changed);
    for (const std::string& f : frames)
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
