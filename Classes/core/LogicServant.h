#pragma once
// A by-value view of one servant-pack slot for the screens: the synced record joined with its
// hero and model rows (head image and grade). Views are copied, kept in vectors and sorted
// freely; they refer to nothing outside themselves.
#include "cscommon/msg/PlayerRecordWrapers.h"

#include <string>
#include <vector>

class LogicServant {
public:
    // Fills the view from a servant record and the slot it came from. An empty slot (IdType
    // -1) reads no table; a servant whose hero or model row is missing keeps grade 0 and an
    // empty head image.
    void init(const PBPlayerServantCoreWraper& servant, int packIndex);

    int getStone() const { return m_stone; }
    int getGrade() const { return m_grade; }
    int getPackIndex() const { return m_packIndex; }
    int getIdType() const { return m_idType; }
    std::string getHead() const { return m_head; }
    int getLevel() const { return m_level; }
    int getLife() const { return m_life; }
    int getAtk() const { return m_atk; }
    int getStateFlag() const { return m_stateFlag; }
    // Six entries: -1 a locked slot, 0 an open empty slot, above 0 a skill id.
    std::vector<int> getSkillIds() const { return m_skillIds; }

private:
    int m_stone = 0;
    int m_grade = 0;   // 0..4 for D, C, B, A, S
    int m_packIndex = -1;
    int m_idType = -1;
    std::string m_head;
    int m_level = 0;
    int m_life = 0;
    int m_atk = 0;
    int m_stateFlag = 0;   // handed to the hero portrait; nothing sets it
    std::vector<int> m_skillIds;
};
