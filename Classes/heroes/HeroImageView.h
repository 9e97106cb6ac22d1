#pragma once
// The picture of one hero of the servant pack, remembering which servant it stands for and the
// values a screen sorts or places it by.
#include "engine/ui/ImageView.h"

#include <string>

class HeroImageView : public ve::ui::ImageView {
public:
    // The image of `path` (an empty name loads nothing); null when the widget cannot be made.
    static HeroImageView* create(const std::string& path);

    int getPackIndex() const { return m_nPackIndex; }
    void setPackIndex(int index) { m_nPackIndex = index; }
    bool isPlaced() const { return m_bPlaced; }
    void setPlaced(bool placed) { m_bPlaced = placed; }
    int getLevel() const { return m_nLevel; }
    void setLevel(int level) { m_nLevel = level; }
    int getAtk() const { return m_nAtk; }
    void setAtk(int atk) { m_nAtk = atk; }
    int getStateFlag() const { return m_nStateFlag; }
    void setStateFlag(int flag) { m_nStateFlag = flag; }

private:
    int m_nPackIndex = 0;
    bool m_bPlaced = false;
    int m_nLevel = 0;
    int m_nAtk = 0;
    int m_nStateFlag = 0;
};
