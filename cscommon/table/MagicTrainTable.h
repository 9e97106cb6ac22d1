/*
 * Declares a four-int magictrain row and the int-keyed singleton table whose accessors are
 * one-line forwards to TableBase.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of magictrain.csv / magictrain.bin.
class MagicTrainElement {
public:
    // MAGIC alone defaults to -1; MAGICLEVEL, ITEMID and COUNT default to 0.
    int MAGIC = -1;
    int MAGICLEVEL = 0;
    int ITEMID = 0;
    int COUNT = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class MagicTrainTable : public TableBase<MagicTrainElement, int> {
public:
    static MagicTrainTable* instance();

    MagicTrainElement getMagicTrainElement(int key) const { return getElement(key); }
    const std::vector<MagicTrainElement>& getAllMagicTrainElement() { return getAllElements(); }
    bool isHasMagicTrainElement(int key) const { return isHasElement(key); }

private:
    // Private, so rows are reached only through instance().
    MagicTrainTable();
};
