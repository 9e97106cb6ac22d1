/*
 * Creates a uniquely named folder under the temporary directory, points TMPDIR at it, and later
 * deletes it with all its contents.
 */
#include "tools/scriptrun/RunFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace scriptrun {

bool RunFolder::make(const std::string& name, std::string& error)
{
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec)
        temp = "/tmp";
    std::string pattern = (temp / (name + "_XXXXXX")).string();
    // mkdtemp overwrites the XXXXXX in the pattern's own buffer, so pattern then holds the created
    // path.
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder in " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    m_path = pattern;
    if (::setenv("TMPDIR", m_path.c_str(), 1) != 0) {
        error = std::string("cannot name the temporary folder in TMPDIR: ") + std::strerror(errno);
        // The folder already exists here, so it is removed before reporting failure.
        remove();
        m_path.clear();
        return false;
    }
    return true;
}

void RunFolder::remove() const
{
    if (m_path.empty())
        return;
    std::error_code ec;
    // The error_code overload keeps a failed deletion from throwing, including during the
    // destructor.
    std::filesystem::remove_all(m_path, ec);
}

} // namespace scriptrun
