#pragma once
// A text drawn from a character map: equal cells of one image, cell 0 showing the map's first
// character and the following cells the following codes, row by row. One quad per byte of the
// text, all drawn in one call. Serves digit displays such as the director's statistics.

#include "engine/render/VeAtlasNode.h"

#include <string>

namespace ve {

class VeLabelAtlas : public VeAtlasNode, public VeLabelProtocol {
public:
    VeLabelAtlas() = default;
    ~VeLabelAtlas() override = default;

    static VeLabelAtlas* create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    bool initWithCharMapFile(const char* string, const char* charMapFile, unsigned int itemWidth,
                             unsigned int itemHeight, unsigned int startCharMap);
    bool initWithTexture(const char* string, VeTexture2D* texture, unsigned int itemWidth,
                         unsigned int itemHeight, unsigned int startCharMap);
    using VeAtlasNode::initWithTexture;

    void updateAtlasValues() override;
    void setString(const char* label) override;
    const char* getString() override { return m_sString.c_str(); }

protected:
    std::string m_sString;
    unsigned int m_uMapStartChar = 0;
};

} // namespace ve
