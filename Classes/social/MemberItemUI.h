#pragma once
// A member row of the corps member screen: name, level, job, contribution, days in the corps
// and last seen; selectable through its check box or a tap on its info mark.
#include "Classes/social/LayoutRow.h"
#include "engine/ui/CheckBox.h"

#include <cstdint>
#include <string>

class CorpMemberUI;

namespace ve::ui {
class Label;
}

class MemberItemUI : public LayoutRow {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/juntuan_chengyuan_liebiao.json";

    static MemberItemUI* create(const char* layoutFile);
    bool initWithLayout(const char* layoutFile);

    void setPlayerId(int64_t id) { m_nPlayerId = id; }
    int64_t getPlayerId() const { return m_nPlayerId; }
    void setMemberInfo(int contribute, const std::string& nickname, short level, short job, int joinTime,
                       int offlineTime);
    void setOwner(CorpMemberUI* owner);
    short getJob() const { return m_nJob; }
    bool isSelected() const { return m_bSelected; }
    void markDeputy() { m_nJob = 2; }
    void markMember() { m_nJob = 3; }

    void onCheckBoxSelected(ve::VeObject* sender, ve::ui::CheckBoxEventType type);
    void onInfoTouched(ve::VeObject* sender, ve::ui::TouchEventType type);

    // The uitext key of a corps job; empty for none or an unknown job.
    static const char* jobKey(int job);

private:
    void setSelected(bool selected);

    int64_t m_nPlayerId = -1;
    int m_nContribute = 0;
    std::string m_strNickname;
    short m_nLevel = 0;
    short m_nJob = 0;
    int m_nJoinTime = 0;
    int m_nOfflineTime = 0;
    bool m_bSelected = false;
    CorpMemberUI* m_pOwner = nullptr;
    ve::ui::Widget* m_pBackImage = nullptr;
    ve::ui::CheckBox* m_pCheckBox = nullptr;
    ve::ui::Label* m_pName = nullptr;
    ve::ui::Label* m_pLevel = nullptr;
    ve::ui::Label* m_pJob = nullptr;
    ve::ui::Label* m_pContribute = nullptr;
    ve::ui::Label* m_pDays = nullptr;
    ve::ui::Label* m_pLastDay = nullptr;
    ve::ui::Widget* m_pInfo = nullptr;
};
