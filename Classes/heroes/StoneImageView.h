#pragma once
// The picture of one rune of the rune pack, remembering its pack slot and level.
#include "engine/ui/ImageView.h"

#include <string>

class StoneImageView : public ve::ui::ImageView {
public:
    // The image of `path` (an empty name loads nothing); null when the widget cannot be made.
    static StoneImageView* create(const std::string& path);

    int getPackIndex() const { return m_nPackIndex; }
    void setPackIndex(int index) { m_nPackIndex = index; }
    bool isPlaced() const { return m_bPlaced; }
    void setPlaced(bool placed) { m_bPlaced = placed; }
    int getLevel() const { return m_nLevel; }
    void setLevel(int level) { m_nLevel = level; }

private:
    int m_nPackIndex = 0;
    bool m_bPlaced = false;
    int m_nLevel = 0;
};
