#pragma once
// The one folder that everything temporary of a run goes into (the game's data directory, a
// copy of the resources): TMPDIR names it for the rest of the process and the processes it
// starts, so whoever made it can remove it all, however the run inside ended.
#include <string>

namespace scriptrun {

class RunFolder {
public:
    RunFolder() = default;
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    ~RunFolder() { remove(); }

    // Made under the temporary directory as NAME_XXXXXX and named by TMPDIR from now on. Call
    // it while this process runs one thread: TMPDIR is set for the whole process.
    bool make(const std::string& name, std::string& error);
    // The folder and all it holds gone (again without harm); safe from any one thread while
    // the owner does not make or remove it at the same time.
    void remove() const;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace scriptrun
