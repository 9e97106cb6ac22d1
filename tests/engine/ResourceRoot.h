#pragma once
// A directory taken as a resource folder while the object lives: it joins the file utilities'
// search paths, so names inside the layout, scene and armature files there may climb within
// it. The search paths are restored afterwards.

#include "engine/core/VeFileUtils.h"

#include <string>
#include <vector>

namespace ve::test {

class ResourceRoot {
public:
    explicit ResourceRoot(const std::string& directory) : m_saved(VeFileUtils::sharedFileUtils()->getSearchPaths())
    {
        VeFileUtils::sharedFileUtils()->addSearchPath(directory.c_str());
    }
    ~ResourceRoot() { VeFileUtils::sharedFileUtils()->setSearchPaths(m_saved); }
    ResourceRoot(const ResourceRoot&) = delete;
    ResourceRoot& operator=(const ResourceRoot&) = delete;

private:
    std::vector<std::string> m_saved;
};

} // namespace ve::test
