/*
 * Declares the servant model row, which mixes text columns such as HEAD, MODEL and OFSIZE with int
 * ones, and the int-keyed ModelTable singleton.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of servantmodel.csv / servantmodel.bin.
class ModelElement {
public:
    int ID = -1;
    std::string NAME;
    // Paired in the column list with the extra string headshow/.
    std::string HEAD;
    std::string MODEL;
    std::string SOUND;
    int DIRECTION = 0;
    int STARTATTACKTIME1 = 0;
    int STARTATTACKTIME2 = 0;
    int TONE = 0;
    int JOB = 0;
    int HEIGHT = 0;
    // OFSIZE is a std::string, unlike HEIGHT and the other trailing columns.
    std::string OFSIZE;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class ModelTable : public TableBase<ModelElement, int> {
public:
    static ModelTable* instance();

    ModelElement getModelElement(int key) const { return getElement(key); }
    const std::vector<ModelElement>& getAllModelElement() { return getAllElements(); }
    bool isHasModelElement(int key) const { return isHasElement(key); }

private:
    ModelTable();
};
