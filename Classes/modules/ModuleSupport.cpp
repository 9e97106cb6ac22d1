/*
 * Cuts a server text that is longer than maxBytes at a character boundary, counting every cut
 * under the store's name.
 */
#include "Classes/modules/ModuleSupport.h"

#include "Classes/core/TextCut.h"

namespace qx {

std::string keptText(const std::string& text, std::size_t maxBytes, const char* store)
{
    if (text.size() <= maxBytes)
        return text;
    countFault(store, "texts cut to what the screens show");
    return cutAtCharacter(text, maxBytes);
}

} // namespace qx
