#pragma once
// Type lists of every request and response wrapper, in id order, for code that
// walks all of them (tests, fuzzing, tooling).

#include "cscommon/msg/netsync.h"

#include <tuple>

using AllRequestWrapers = std::tuple<
    CSLoginAnonymousWraper, CSRegisterAnonymousWraper, CSLoginNamePwWraper, CSRegisterWraper, CSLoginIdWraper,
    CSBattleArrayWraper, CSBattleRuneWraper, CSActiveBattleArrayWraper, CSMainTaskFinishWraper,
    CSFetchMainTaskPrizeWraper, CSGuideStepFinishWraper, CSRenameNicknameWraper, CSTalkMsgWraper, CSPickEggWraper,
    CSEggWraper, CSUpgradeServantWraper, CSRequestPlayerDataWraper, CSTrainOpenSlotWraper, CSTrainServantWraper,
    CSFinishTrainWraper, CSTrainCheckResultWraper, CSForgetSkillWraper, CSArenaEhanceWraper, CSArenaChallengeWraper,
    CSArenaFetchScorePrizeWraper, CSArenaCheckoutHoldPrizeWraper, CSDanUpLevelWraper, CSDanFetchPrizeWraper,
    CSDanClearChallengeCDWraper, CSDanChallengeResetWraper, CSChallengeFinishMonsterWraper, CSRequestPlayerInfoWraper,
    CSFriendActionWraper, CSCorpsRequestDataHeadWraper, CSCorpsRequestDataDetailWraper, CSCorpsOptCreateWraper,
    CSCorpsOptSetJobWraper, CSCorpsOptUpSkillWraper, CSBuyItemWraper, CSMailGetContentWraper, CSMailFetchItemWraper,
    CSMailReadWraper, CSMailDeleteWraper, CSFriendAssistRequestWraper, CSTrialTowerResetWraper,
    CSTrialTowerFinishMonsterWraper, CSRuneCompondWraper, CSRuneUpLevelWraper, CSTaskGetRewardWraper,
    CSTrialTowerFinishTowerWraper, CSChooseAssistFriendWraper, CSMainTaskSweepWraper, CSTaskIsFinishedWraper,
    CSChargeReceiptDataWraper, CSBindNameWraper>;

using AllResponseWrapers = std::tuple<
    SCLoginIDWraper, SCAnonymousLoginIDWraper, SCLoginFailedWraper, SCLoginSuccessWraper, SCNoticeWraper,
    SCPlayerInfoWraper, SCTalkWraper, SCEggLeftWraper, SCArenaChallengeResultWraper, SCBattleReportDetailWraper,
    SCCorpsDataHeadWraper, SCCorpsDataDetailWraper, SCCorpsMemberWraper, SCNoticeMainTaskPrizeWraper,
    SCNoticeTrialTowerPrizeWraper, SCNoticeDanChallengePrizeWraper, SCTipWraper, SCRuneCompondWraper,
    SCPickServantWraper, SCMailWraper, SCRenameDuplicateWraper, SCNoticeModuleTaskPrizeWraper, SCIsTaskFinishedWraper,
    SCFriendAssistInfoWraper, SCAppleChargeResultWraper>;

// Record wrappers that parse bytes of their own (the record values of the sync stream).
using AllParsingRecordWrapers = std::tuple<
    PBTrainSlotWraper, PBTrialTowerItemWraper, PBPlayerServantCoreWraper, PBRuneDataWraper, PBItemDataWraper,
    PBBattleArrayWraper, PBDanChallengeDataWraper, PBDoingTaskWraper, PBFriendDataWraper, PBMailItemWraper,
    PBPlayerSummaryInfoWraper, PBCorpsSkillWraper, PBCorpsShopServantWraper, PBBattlePrizeWraper>;
