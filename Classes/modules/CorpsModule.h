#pragma once
// Corps (guilds): list pages, one corps' full data, creating a corps, members' jobs and
// contributions to a science. What the server sends back is kept by page and by corps id, for
// the newest MAX_QUEUED_RESULTS of each.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"
#include "Classes/modules/ModuleSupport.h"

#include <string>
#include <vector>

constexpr int CORPS_CONTRIBUTE_COIN10 = 1;
constexpr int CORPS_CONTRIBUTE_DIAMOND20 = 2;
constexpr int CORPS_CONTRIBUTE_DIAMOND100 = 3;

class CorpsModule : public ModuleShell {
public:
    static constexpr int CORPS_PAGE_SIZE = 5;
    static constexpr int JOB_KICK = 0;
    static constexpr int JOB_DEPUTY = 2;
    static constexpr int JOB_REMOVE_DEPUTY = 3;

    static CorpsModule& instance();

    SendResult requestCorpsDetail(int64_t corpsId);
    SendResult requestCorpsList(int pageIndex);
    SendResult requestCreateCorps(const std::string& name);
    SendResult requestKickMember(int64_t memberId);
    SendResult requestSetDeputy(int64_t memberId);
    SendResult requestRemoveDeputy(int64_t memberId);
    SendResult requestCorpsUpskill(signed char nScience, signed char nContributeType);

    std::vector<PBCorpsDataBaseWraper> getCorpsListPage(int page) const;
    // Corps data is kept under the full 64-bit corps id.
    PBCorpsDataWraper getCorpsData(int64_t corpsId) const;

    ErrorCode msgCorpDataHead(const SCCorpsDataHeadWraper& msg);
    ErrorCode msgCorpDataDetail(const SCCorpsDataDetailWraper& msg);
    ErrorCode msgCorpMember(const SCCorpsMemberWraper& msg);

    ErrorCode registerMsg() override;
    CorpsModule() : ModuleShell(MODULE_CORPS) {}

private:
    SendResult sendSetJob(int64_t memberId, int job);

    qx::CappedMap<int, std::vector<PBCorpsDataBaseWraper>> m_pages{"corps list pages"};
    qx::CappedMap<int64_t, PBCorpsDataWraper> m_corps{"corps records"};
};
