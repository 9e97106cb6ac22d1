/*
 * Expands a path pattern from a table cell and asks the installed exists hook whether that file is
 * there. A missing file is reported to the user and to the log.
 */
#include "cscommon/table/TableLoadUtil.h"

#include "cscommon/table/TableEnv.h"
#include "platform/base/VeAssert.h"

namespace {
const std::string& orNil(const std::string& text) {
    static const std::string kNil = "nil";
    // Empty parts appear as "nil" in the failure log line.
    return text.empty() ? kNil : text;
}
}  // namespace

bool TableLoadUtil::checkFileExist(std::string pattern, std::string prefix, std::string suffix, std::string value) {
    // A "nil" cell names no resource, so there is nothing to check.
    if (value == "nil") return true;
    VE_ASSERT(!pattern.empty(), "false");
    std::string path;
    bool escaped = false;
    for (char c : pattern) {
        // Example: the pattern "^P/^V.^S" with prefix "ui", value "btn" and suffix "png" gives
        // "ui/btn.png".
        if (c == '^') {
            escaped = true;
        } else if (escaped) {
            VE_ASSERT(c == 'V' || c == 'S' || c == 'P', "false");
            path += c == 'V' ? value : c == 'S' ? suffix : prefix;
            escaped = false;
        } else {
            path += c;
        }
    }
    if (tableEnv().fileExists(path)) return true;
    tableEnv().messageBox(path + "资源不存在", "message");
    logTableLine("check file[format:" + orNil(pattern) + "\tprefix:" + orNil(prefix) + " sufix:" + orNil(suffix) +
                 "\tvalue:" + orNil(value) + "] exist failed.");
    return false;
}
