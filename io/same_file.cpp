/*
 * Compares two paths by device and inode when stat finds both, and by resolved folder plus last
 * name when it finds neither; if it finds just one, they differ.
 */
#include "io/same_file.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

// The folder resolved, links and all, with the last name as written.
static std::string resolved_name(const std::string &path)
{
    const size_t slash = path.rfind('/');
    // For "/x" the slash is at 0, and cutting there would leave an empty folder name.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    char real[PATH_MAX];
    if (!realpath(folder.c_str(), real))
        return path;
    return std::string(real) + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

bool same_file(const std::string &a, const std::string &b)
{
    struct stat sa, sb;
    const bool a_exists = stat(a.c_str(), &sa) == 0, b_exists = stat(b.c_str(), &sb) == 0;
    if (a_exists && b_exists)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return !a_exists && !b_exists && resolved_name(a) == resolved_name(b);
}
