#pragma once
// The player's own record: decodes the sync stream (server message 1) into the player model,
// handles the player-level notices and sends the player-level requests (battle arrays and
// runes, campaign progress, tutorial steps, renaming, store receipts). Campaign and tutorial
// progress are also set locally when the request goes out, so screens see them at once.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/core/MyObserver.h"
#include "cscommon/msg/netsync.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PlayerModule : public IModule, public LogicPlayer::BattleArrayRequests, public MyObserver::ChargeRequests {
public:
    static constexpr int SYNC_BYTES_CAPACITY = 4096;
    static constexpr int MAX_NICKNAME_BYTES = 21;
    // A notice of type t raises signal t + SIGNAL_NOTICE_BASE.
    static constexpr int SIGNAL_NOTICE_BASE = 8;

    static PlayerModule& instance();

    // EC_SUCCESS when the body was used up exactly. EC_FAILURE, with a log line, at the first
    // record that cannot be taken (unknown key, a piece cut off by the end of the body, a value
    // longer than the buffer, a record that does not parse, an index beyond its collection);
    // the records before it stay applied and nothing beyond the model's slots is written.
    ErrorCode msgSyncData(const char* data, unsigned short len);
    ErrorCode msgNotice(const SCNoticeWraper& msg);
    ErrorCode msgRenameDuplicate(const SCRenameDuplicateWraper& msg);
    ErrorCode msgTip(const SCTipWraper& msg);
    ErrorCode msgNoticeMainTaskPrize(const SCNoticeMainTaskPrizeWraper& msg);
    ErrorCode msgAppleChargeResult(const SCAppleChargeResultWraper& msg);

    // Polls for the screens.
    int GetIsDupName();
    int fetchChargeResult() override;
    bool popMainTaskPrize(PBBattlePrizeWraper& out);
    int getCopyFightTimes(int chapter, int section, bool elite) const;
    bool canChanllengeMainTask(short chapter, short section, int star) const;
    // The checkpoint whose clearing opens (chapter, section, star): the section before it at the
    // same star; a chapter's first section follows the chapter's last one at the star below, and
    // at star 1 the last one of the chapter before. None (chapter 0) for the very first.
    struct MainTaskStep {
        int chapter = 0;
        int section = 0;
        int star = 0;
    };
    static MainTaskStep previousMainTask(int chapter, int section, int star);
    bool requestIsGuideStepFinish(int nModule, int nStep) const;

    // Requests; each waits for its acknowledgement.
    SendResult setBattleArray(int index, int nCaptainIndex, const std::vector<int>& ba) override;
    SendResult setBattleRune(int index, const std::vector<int>& rune);
    SendResult requestActiveBattleArray(int index) override;
    SendResult requestMainTaskSweep(short chapter, short section, int star, int64_t assistPlayer);
    SendResult requestMainTaskFinish(short chapter, short section, int star, int64_t assistPlayer);
    SendResult requestFetchMainTaskPrize();
    SendResult requestSetGuideStepFinish(int nModule, int nStep);
    SendResult requestChargeReceipt(const std::string& receipt) override;
    bool carriesChargeReceipt(const std::string& receipt) const override;
    // A name outside 1 to MAX_NICKNAME_BYTES bytes is refused: logged, not sent, sex unchanged.
    SendResult requestRenameNickName(const std::string& name, int sex);

    // Shows a tip by its number; the screens install the real one.
    void setTipByIdHandler(std::function<void(int)> handler) { m_showTipById = std::move(handler); }

    // The store observer's hook: called with each store result the server sends, besides the
    // result kept for fetchChargeResult.
    void setChargeResultHandler(std::function<void(int)> handler) override { m_onChargeResult = std::move(handler); }

    ErrorCode initialize() override;
    ErrorCode registerMsg() override;
    void shutdown() override;

    // The player model sends its battle-array commands, and the store's purchase flow its
    // receipts, through this module.
    PlayerModule() : IModule(MODULE_PLAYER)
    {
        LogicPlayer::registerBattleArrayRequests(this);
        MyObserver::registerChargeRequests(this);
    }
    ~PlayerModule() override
    {
        LogicPlayer::unregisterBattleArrayRequests(this);
        MyObserver::unregisterChargeRequests(this);
    }

private:
    // Marks the main-task bit locally and fills chapter, section and star of the request.
    template <class W>
    SendResult sendMainTask(short chapter, short section, int star, int64_t assistPlayer);

    std::deque<PBBattlePrizeWraper> m_mainTaskPrizes;
    std::unique_ptr<char[]> m_decodeBuffer;
    int m_decodeBufferSize = 0;
    int m_renameResult = 0;
    int m_chargeResult = -1;
    std::function<void(int)> m_showTipById;
    std::function<void(int)> m_onChargeResult;
};
