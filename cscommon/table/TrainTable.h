/*
 * TrainElement is one row of training data with five MONEY columns, and TrainTable looks rows up
 * by int.
 */
#pragma once
#include <string>
#include <vector>

#include "cscommon/table/TableBase.h"

// Row of train.csv / train.bin.
class TrainElement {
public:
    // SEAT is the only field with a -1 default, the value the other rows give their ID.
    int SEAT = -1;
    int RANK = 0;
    int PRICE = 0;
    int TIME = 0;
    int GRASP = 0;
    int RELIEVE = 0;
    int EXP = 0;
    int MONEY1 = 0;
    int MONEY2 = 0;
    int MONEY3 = 0;
    int MONEY4 = 0;
    int MONEY5 = 0;
    bool m_bIsValidate = false;

    bool isValidate() const { return m_bIsValidate; }
    void setIsValidate(bool valid) { m_bIsValidate = valid; }
};

class TrainTable : public TableBase<TrainElement, int> {
public:
    static TrainTable* instance();

    TrainElement getTrainElement(int key) const { return getElement(key); }
    const std::vector<TrainElement>& getAllTrainElement() { return getAllElements(); }
    bool isHasTrainElement(int key) const { return isHasElement(key); }

private:
    TrainTable();
};
