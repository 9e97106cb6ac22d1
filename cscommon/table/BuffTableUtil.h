#pragma once
// Start-up check that the effect files named by buff rows exist. A missing file is
// reported and loading goes on.
class BuffTableUtil {
public:
    static BuffTableUtil* instance();
    bool initialize();

private:
    BuffTableUtil() = default;
};
