/*
 * Sends the corps requests and keeps the server's answers in two capped maps: list pages by page
 * index and full records by corps id. A detail message creates or refreshes a record's base data,
 * skill and shop. Member messages then fill the member and join-request slots of a record already
 * kept. After each change the record's text size is handed to the map. The getters return copies,
 * or empty values for keys not held.
 */
#include "Classes/modules/CorpsModule.h"

#include "Classes/core/LogicFrame.h"
#include "Classes/modules/ModuleSupport.h"

namespace {
CorpsModule g_module;

// The texts a corps record holds: its name and its members' and candidates' names, each kept
// whole and each from its own message.
std::size_t textBytes(const PBCorpsDataWraper& corps)
{
    // Sum of string lengths, e.g. a corps name of 6 bytes and two members of 4 and 5 bytes give
    // 15.
    std::size_t bytes = corps.getBaseData().getName().size();
    for (int i = 0; i < corps.sizeMember(); ++i)
        bytes += corps.getMember(i).getNickName().size();
    for (int i = 0; i < corps.sizeRequestJoinMember(); ++i)
        bytes += corps.getRequestJoinMember(i).getNickName().size();
    return bytes;
}
} // namespace

CorpsModule& CorpsModule::instance() { return g_module; }

SendResult CorpsModule::requestCorpsDetail(int64_t corpsId)
{
    CSCorpsRequestDataDetailWraper request;
    request.setCorpsId(corpsId);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult CorpsModule::requestCorpsList(int pageIndex)
{
    CSCorpsRequestDataHeadWraper request;
    request.setPageIndex(pageIndex);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult CorpsModule::requestCreateCorps(const std::string& name)
{
    CSCorpsOptCreateWraper request;
    request.setName(name);
    return LogicPlayer::sendGameMsg(request, true);
}

SendResult CorpsModule::sendSetJob(int64_t memberId, int job)
{
    CSCorpsOptSetJobWraper request;
    request.setMemberId(memberId);
    request.setJob(job);
    return LogicPlayer::sendGameMsg(request, true);
}

// Kicking and both deputy changes travel as the one job-setting message; only the job code, 0, 2
// or 3, differs.
SendResult CorpsModule::requestKickMember(int64_t memberId) { return sendSetJob(memberId, JOB_KICK); }
SendResult CorpsModule::requestSetDeputy(int64_t memberId) { return sendSetJob(memberId, JOB_DEPUTY); }
SendResult CorpsModule::requestRemoveDeputy(int64_t memberId) { return sendSetJob(memberId, JOB_REMOVE_DEPUTY); }

SendResult CorpsModule::requestCorpsUpskill(signed char nScience, signed char nContributeType)
{
    // The science index must fall in 0 to CORPS_MAX_SKILL-1, and the contribution kind must be one
    // of the three codes 1 to 3.
    VE_ASSERT(nScience >= 0 && nScience < CORPS_MAX_SKILL, "nScience>=0 && nScience<CORPS_MAX_SKILL");
    VE_ASSERT(nContributeType == CORPS_CONTRIBUTE_COIN10 || nContributeType == CORPS_CONTRIBUTE_DIAMOND20 ||
                  nContributeType == CORPS_CONTRIBUTE_DIAMOND100,
              "unknown contribution kind");
    CSCorpsOptUpSkillWraper request;
    request.setSkillType(nScience);
    request.setContributeType(nContributeType);
    return LogicPlayer::sendGameMsg(request, true);
}

std::vector<PBCorpsDataBaseWraper> CorpsModule::getCorpsListPage(int page) const
{
    const std::vector<PBCorpsDataBaseWraper>* found = m_pages.find(page);
    // A page never received gives an empty vector, which looks the same as an empty page.
    return found ? *found : std::vector<PBCorpsDataBaseWraper>();
}

PBCorpsDataWraper CorpsModule::getCorpsData(int64_t corpsId) const
{
    const PBCorpsDataWraper* found = m_corps.find(corpsId);
    return found ? *found : PBCorpsDataWraper();
}

ErrorCode CorpsModule::msgCorpDataHead(const SCCorpsDataHeadWraper& msg)
{
    // The page's earlier entries are cleared first, so a page sent again replaces the old one. At
    // most CORPS_PAGE_SIZE entries are kept, e.g. a message with 7 gives 5.
    std::vector<PBCorpsDataBaseWraper>& page = m_pages.write(msg.getPage());
    page.clear();
    for (int i = 0; i < CORPS_PAGE_SIZE && i < msg.sizeData(); ++i) {
        page.push_back(msg.getData(i));
    }
    return EC_SUCCESS;
}

ErrorCode CorpsModule::msgCorpDataDetail(const SCCorpsDataDetailWraper& msg)
{
    const int64_t corpsId = msg.getHead().getCorpsId();
    // Only base data, skill and shop are overwritten. The members and join requests of an existing
    // record stay until member messages change them.
    PBCorpsDataWraper& corps = m_corps.write(corpsId);
    corps.setBaseData(msg.getHead());
    corps.setSkill(msg.getSkill());
    corps.setShopServant(msg.getShopServant());
    m_corps.setBytes(corpsId, textBytes(corps));
    return EC_SUCCESS;
}

// An update for a corps never received, or of an index beyond members and join requests,
// has nothing to change.
ErrorCode CorpsModule::msgCorpMember(const SCCorpsMemberWraper& msg)
{
    PBCorpsDataWraper* corps = m_corps.find(msg.getCorpsId());
    const int index = msg.getMemberIndex();
    if (!corps || index < 0 || index >= CORPS_MEMBER_MAX + CORPS_REQUEST_MAX) {
        qx::countFault("corps records", "member updates for no kept corps or slot dropped");
        return EC_SUCCESS;
    }
    // Indices past the member slots address join requests, e.g. index CORPS_MEMBER_MAX is request
    // slot 0.
    if (index >= CORPS_MEMBER_MAX)
        corps->setRequestJoinMember(index - CORPS_MEMBER_MAX, msg.getMember());
    else
        corps->setMember(index, msg.getMember());
    // The size is recounted after each member change, since a new nickname can differ in length.
    m_corps.setBytes(msg.getCorpsId(), textBytes(*corps));
    return EC_SUCCESS;
}

ErrorCode CorpsModule::registerMsg()
{
    MsgMgr& mgr = LogicFrame::instance().getMsgMgr();
    mgr.msgConnect(*this, &CorpsModule::msgCorpDataHead);
    mgr.msgConnect(*this, &CorpsModule::msgCorpDataDetail);
    mgr.msgConnect(*this, &CorpsModule::msgCorpMember);
    return EC_SUCCESS;
}
