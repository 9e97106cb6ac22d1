#pragma once
// Corps (guilds): list pages, one corps' full data, creating a corps, members' jobs and
// contributions to a science. What the server sends back is kept by page and by corps id.
#include "Classes/core/IModule.h"
#include "Classes/core/LogicPlayer.h"

#include <map>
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

    SendResult requestCorpsDetail(uint32_t corpsId);
    SendResult requestCorpsList(int pageIndex);
    SendResult requestCreateCorps(const std::string& name);
    SendResult requestKickMember(uint32_t memberId);
    SendResult requestSetDeputy(uint32_t memberId);
    SendResult requestRemoveDeputy(uint32_t memberId);
    SendResult requestCorpsUpskill(signed char nScience, signed char nContributeType);

    std::vector<PBCorpsDataBaseWraper> getCorpsListPage(int page) const;
    // Corps data is kept under the full 64-bit corps id; a 32-bit id finds the corps whose
    // high half is zero.
    PBCorpsDataWraper getCorpsData(int64_t corpsId) const;

    ErrorCode msgCorpDataHead(const SCCorpsDataHeadWraper& msg);
    ErrorCode msgCorpDataDetail(const SCCorpsDataDetailWraper& msg);
    ErrorCode msgCorpMember(const SCCorpsMemberWraper& msg);

    ErrorCode registerMsg() override;
    CorpsModule() : ModuleShell(MODULE_CORPS) {}

private:
    SendResult sendSetJob(uint32_t memberId, int job);

    std::map<int, std::vector<PBCorpsDataBaseWraper>> m_pages;
    std::map<int64_t, PBCorpsDataWraper> m_corps;
};
