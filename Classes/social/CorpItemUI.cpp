#include "Classes/social/CorpItemUI.h"

#include "Classes/core/CreateNode.h"

CorpItemUI* CorpItemUI::create() { return createNode<CorpItemUI>(); }

void CorpItemUI::setCorpsInfo(int64_t, const std::string&, short, int, int, int, int) {}
