#pragma once
// A row of the corps list. It receives the corps' figures but keeps none of them: the rows are
// the list's blank plates.
#include "engine/ui/ImageView.h"

#include <cstdint>
#include <string>

class CorpItemUI : public ve::ui::ImageView {
public:
    static CorpItemUI* create();
    void setCorpsInfo(int64_t corpsId, const std::string& name, short level, int exp, int coin, int memberCount,
                      int rank);

private:
    std::string m_strUnused;
};
