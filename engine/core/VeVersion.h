#pragma once

namespace ve {

inline const char* engineVersion()
{
    return "2.2.3";
}

} // namespace ve
