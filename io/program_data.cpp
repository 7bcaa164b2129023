#include "io/program_data.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

static const char INSTALLED_DATA[] = "share/tessarn";  // below the prefix the binary's bin/ is in
static const char BUILD_TREE_DATA[] = "data";          // beside the binary, where the art tool writes

std::vector<std::string> program_data_folders()
{
    std::error_code error;
    const fs::path binary = fs::read_symlink("/proc/self/exe", error);
    if (error || !binary.is_absolute())
        return {};
    const fs::path bin = binary.parent_path();
    return {(bin.parent_path() / INSTALLED_DATA).string(), (bin / BUILD_TREE_DATA).string()};
}
