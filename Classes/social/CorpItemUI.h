#pragma once
// A row of the corps list: the corps' name, level, member count and rank on a plate of its own
// layout file, so that a player sees which corps there are.
#include "Classes/social/LayoutRow.h"

#include <cstdint>
#include <string>

namespace ve::ui {
class Label;
}

class CorpItemUI : public LayoutRow {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/juntuan_chuangjian_liebiao.json";

    static CorpItemUI* create();
    bool initWithLayout(const char* layoutFile);
    void setCorpsInfo(int64_t corpsId, const std::string& name, short level, int exp, int coin, int memberCount,
                      int rank);

private:
    ve::ui::Label* m_pName = nullptr;
    ve::ui::Label* m_pLevel = nullptr;
    ve::ui::Label* m_pMembers = nullptr;
    ve::ui::Label* m_pRank = nullptr;
};
