/*
 * Maps each wrapper class to its message id through template specializations whose members are
 * compile-time constants. NETSYNC_REQUEST and NETSYNC_RESPONSE each forward-declare the wrapper,
 * so this header includes none of the wrapper headers, and then specialize RequestMsg or
 * ResponseMsg. Request entries also record which connection carries the message and whether the
 * sender waits. Both macros are undefined at the end, so their names are not left defined for the
 * headers that follow.
 */
#pragma once
// Message ids bound to wrapper types at compile time. A request id is the field
// number of the message in CSMsg, a server-message id its field number in SCMsg;
// the two id spaces are unrelated (request 5 is CSLoginId, server message 5 is
// SCLoginSuccess). Using a wrapper without an entry here fails to compile.

#include <cstdint>

// Names the two connections a request can travel on. Every request entry names exactly one of
// them.
enum class MsgConnection { Login, Game };

template <class Wraper>
struct RequestMsg; // id, connection, and whether the sender waits for the acknowledgement

template <class Wraper>
struct ResponseMsg; // id

// The sync stream (server message 1) has no wrapper; its body goes to the player module raw.
constexpr unsigned short SC_SYNC_PLAYER_DATA_ID = 1;

// conn is pasted after MsgConnection::, so it must be the bare enumerator Login or Game. msgId
// must fit in unsigned short. A second entry for the same wrapper is a duplicate explicit
// specialization and does not compile. Two wrappers sharing one id are not detected here.
#define NETSYNC_REQUEST(Wraper, msgId, conn, wait)                                                 \
    class Wraper;                                                                                 \
    template <>                                                                                   \
    struct RequestMsg<Wraper> {                                                                   \
        static constexpr unsigned short id = msgId;                                               \
        static constexpr MsgConnection connection = MsgConnection::conn;                          \
        static constexpr bool waits = wait;                                                       \
    };

// Records only the id. A server message has no connection or wait flag in this table.
#define NETSYNC_RESPONSE(Wraper, msgId)                                                            \
    class Wraper;                                                                                 \
    template <>                                                                                   \
    struct ResponseMsg<Wraper> {                                                                  \
        static constexpr unsigned short id = msgId;                                               \
    };

// Ids 1 to 4 and 80 go to the login connection and do not wait. Every Game request waits except id
// 76, CSChooseAssistFriendWraper. Request ids skip numbers such as 11 to 14, so an id cannot be
// worked out from a wrapper's place in the list. Response ids start at 2 because 1 is the raw sync
// stream, and 21 to 24 have no response entry.
NETSYNC_REQUEST(CSLoginAnonymousWraper, 1, Login, false)
NETSYNC_REQUEST(CSRegisterAnonymousWraper, 2, Login, false)
NETSYNC_REQUEST(CSLoginNamePwWraper, 3, Login, false)
NETSYNC_REQUEST(CSRegisterWraper, 4, Login, false)
NETSYNC_REQUEST(CSLoginIdWraper, 5, Game, true)
NETSYNC_REQUEST(CSBattleArrayWraper, 6, Game, true)
NETSYNC_REQUEST(CSBattleRuneWraper, 7, Game, true)
NETSYNC_REQUEST(CSActiveBattleArrayWraper, 8, Game, true)
NETSYNC_REQUEST(CSMainTaskFinishWraper, 9, Game, true)
NETSYNC_REQUEST(CSFetchMainTaskPrizeWraper, 10, Game, true)
NETSYNC_REQUEST(CSGuideStepFinishWraper, 15, Game, true)
NETSYNC_REQUEST(CSRenameNicknameWraper, 16, Game, true)
NETSYNC_REQUEST(CSTalkMsgWraper, 17, Game, true)
NETSYNC_REQUEST(CSPickEggWraper, 18, Game, true)
NETSYNC_REQUEST(CSEggWraper, 19, Game, true)
NETSYNC_REQUEST(CSUpgradeServantWraper, 20, Game, true)
NETSYNC_REQUEST(CSRequestPlayerDataWraper, 22, Game, true)
NETSYNC_REQUEST(CSTrainOpenSlotWraper, 23, Game, true)
NETSYNC_REQUEST(CSTrainServantWraper, 24, Game, true)
NETSYNC_REQUEST(CSFinishTrainWraper, 25, Game, true)
NETSYNC_REQUEST(CSTrainCheckResultWraper, 30, Game, true)
NETSYNC_REQUEST(CSForgetSkillWraper, 31, Game, true)
NETSYNC_REQUEST(CSArenaEhanceWraper, 32, Game, true)
NETSYNC_REQUEST(CSArenaChallengeWraper, 33, Game, true)
NETSYNC_REQUEST(CSArenaFetchScorePrizeWraper, 34, Game, true)
NETSYNC_REQUEST(CSArenaCheckoutHoldPrizeWraper, 35, Game, true)
NETSYNC_REQUEST(CSDanUpLevelWraper, 36, Game, true)
NETSYNC_REQUEST(CSDanFetchPrizeWraper, 37, Game, true)
NETSYNC_REQUEST(CSDanClearChallengeCDWraper, 38, Game, true)
NETSYNC_REQUEST(CSDanChallengeResetWraper, 40, Game, true)
NETSYNC_REQUEST(CSChallengeFinishMonsterWraper, 45, Game, true)
NETSYNC_REQUEST(CSRequestPlayerInfoWraper, 46, Game, true)
NETSYNC_REQUEST(CSFriendActionWraper, 47, Game, true)
NETSYNC_REQUEST(CSCorpsRequestDataHeadWraper, 48, Game, true)
NETSYNC_REQUEST(CSCorpsRequestDataDetailWraper, 49, Game, true)
NETSYNC_REQUEST(CSCorpsOptCreateWraper, 51, Game, true)
NETSYNC_REQUEST(CSCorpsOptSetJobWraper, 54, Game, true)
NETSYNC_REQUEST(CSCorpsOptUpSkillWraper, 57, Game, true)
NETSYNC_REQUEST(CSBuyItemWraper, 59, Game, true)
NETSYNC_REQUEST(CSMailGetContentWraper, 60, Game, true)
NETSYNC_REQUEST(CSMailFetchItemWraper, 65, Game, true)
NETSYNC_REQUEST(CSMailReadWraper, 66, Game, true)
NETSYNC_REQUEST(CSMailDeleteWraper, 67, Game, true)
NETSYNC_REQUEST(CSFriendAssistRequestWraper, 68, Game, true)
NETSYNC_REQUEST(CSTrialTowerResetWraper, 69, Game, true)
NETSYNC_REQUEST(CSTrialTowerFinishMonsterWraper, 70, Game, true)
NETSYNC_REQUEST(CSRuneCompondWraper, 71, Game, true)
NETSYNC_REQUEST(CSRuneUpLevelWraper, 72, Game, true)
NETSYNC_REQUEST(CSTaskGetRewardWraper, 73, Game, true)
NETSYNC_REQUEST(CSTrialTowerFinishTowerWraper, 75, Game, true)
NETSYNC_REQUEST(CSChooseAssistFriendWraper, 76, Game, false)
NETSYNC_REQUEST(CSMainTaskSweepWraper, 77, Game, true)
NETSYNC_REQUEST(CSTaskIsFinishedWraper, 78, Game, true)
NETSYNC_REQUEST(CSChargeReceiptDataWraper, 79, Game, true)
NETSYNC_REQUEST(CSBindNameWraper, 80, Login, false)

NETSYNC_RESPONSE(SCLoginIDWraper, 2)
NETSYNC_RESPONSE(SCAnonymousLoginIDWraper, 3)
NETSYNC_RESPONSE(SCLoginFailedWraper, 4)
NETSYNC_RESPONSE(SCLoginSuccessWraper, 5)
NETSYNC_RESPONSE(SCNoticeWraper, 6)
NETSYNC_RESPONSE(SCPlayerInfoWraper, 7)
NETSYNC_RESPONSE(SCTalkWraper, 8)
NETSYNC_RESPONSE(SCEggLeftWraper, 9)
NETSYNC_RESPONSE(SCArenaChallengeResultWraper, 10)
NETSYNC_RESPONSE(SCBattleReportDetailWraper, 11)
NETSYNC_RESPONSE(SCCorpsDataHeadWraper, 12)
NETSYNC_RESPONSE(SCCorpsDataDetailWraper, 13)
NETSYNC_RESPONSE(SCCorpsMemberWraper, 14)
NETSYNC_RESPONSE(SCNoticeMainTaskPrizeWraper, 15)
NETSYNC_RESPONSE(SCNoticeTrialTowerPrizeWraper, 16)
NETSYNC_RESPONSE(SCNoticeDanChallengePrizeWraper, 17)
NETSYNC_RESPONSE(SCTipWraper, 18)
NETSYNC_RESPONSE(SCRuneCompondWraper, 19)
NETSYNC_RESPONSE(SCPickServantWraper, 20)
NETSYNC_RESPONSE(SCMailWraper, 25)
NETSYNC_RESPONSE(SCRenameDuplicateWraper, 26)
NETSYNC_RESPONSE(SCNoticeModuleTaskPrizeWraper, 27)
NETSYNC_RESPONSE(SCIsTaskFinishedWraper, 28)
NETSYNC_RESPONSE(SCFriendAssistInfoWraper, 29)
NETSYNC_RESPONSE(SCAppleChargeResultWraper, 30)

#undef NETSYNC_REQUEST
#undef NETSYNC_RESPONSE
