#pragma once
// Highest challenge-ladder rank among the dan rows.
class DanTableUtil {
public:
    static DanTableUtil* instance();
    bool initialize();
    int getMaxDanId() const { return m_nMaxDanId; }

private:
    DanTableUtil() = default;
    int m_nMaxDanId = 1;
};
