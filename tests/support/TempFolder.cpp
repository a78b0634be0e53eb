/*
 * Makes a uniquely named folder and deletes it with its owner.
 */
#include "support/TempFolder.h"

#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

namespace TestSupport {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(random()));
        // False means the name is already taken, so a folder that existed before is never adopted
        // or later deleted.
        if (fs::create_directory(candidate)) {
            path_ = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace TestSupport
