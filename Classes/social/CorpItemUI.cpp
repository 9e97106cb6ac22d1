#include "Classes/social/CorpItemUI.h"

CorpItemUI* CorpItemUI::create()
{
    auto* item = new CorpItemUI();
    if (item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

void CorpItemUI::setCorpsInfo(int64_t, const std::string&, short, int, int, int, int) {}
