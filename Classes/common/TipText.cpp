/*
 * Turns written backslash-n pairs into newlines, then splits the text at newlines.
 */
#include "Classes/common/TipText.h"

#include "Classes/core/ValueOpt.h"

std::vector<std::string> splitTipLines(std::string text)
{
    replaceAll(text, "\\n", "\n");
    return splitByChar(text, '\n');
}
