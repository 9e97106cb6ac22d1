/*
 * At start-up, walks every buff row and asks TableLoadUtil to confirm the files behind its SPECIAL
 * and BLOW effects. It picks which files to check by the matching type column.
 */
#include "cscommon/table/BuffTableUtil.h"

#include <string>

#include "cscommon/table/BuffTable.h"
#include "cscommon/table/TableLoadUtil.h"

BuffTableUtil* BuffTableUtil::instance() {
    static BuffTableUtil sInstance;
    return &sInstance;
}

namespace {

// Kind 1: frame effect sheet; 2: armature export; 3: sprite-sheet animation.
void checkEffect(const std::string& name, int kind) {
    // "nil" marks a row without this effect, so nothing is checked.
    if (name == "nil") return;
    switch (kind) {
        case 1:
            TableLoadUtil::checkFileExist("^V", "", "", "frameeffect/" + name + ".plist");
            TableLoadUtil::checkFileExist("^V", "", "", "frameeffect/" + name + ".png");
            break;
        case 2: TableLoadUtil::checkFileExist("^V", "", "", "effect/" + name + ".ExportJson"); break;
        case 3: TableLoadUtil::checkFileExist("^V", "", "", name + ".plist"); break;
        // Any other kind, 0 included, names no file to check.
        default: break;
    }
}

}  // namespace

bool BuffTableUtil::initialize() {
    for (const BuffElement& buff : BuffTable::instance()->getAllBuffElement()) {
        checkEffect(buff.SPECIAL, buff.SPECIALTYPE);
        checkEffect(buff.BLOW, buff.BLOWTYPE);
    }
    // Always true, whatever the checks found.
    return true;
}
