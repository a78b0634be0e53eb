#pragma once
// The list of a data folder's files, and the index of it that the build writes into the folder.
//
// The list holds every regular file under the folder, relative with '/' separators, folder by
// folder ('/' sorts before every other character); a link counts by what it points at, but a
// linked folder is not entered. Walking costs system calls per folder and file, so the build
// writes the list into the folder's index (IndexName) together with what tells that the folder
// is still the one listed: each folder's identity and change time (a file added, removed or
// renamed changes its folder's), and what each link pointed at. An index that is missing,
// damaged or stale is passed over and the folder walked; the index file is never in the list.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class AssetFileIndex {
public:
    static constexpr std::string_view IndexName = ".vorlane-files";

    // The folder's files: from its index while that describes the folder, else walked.
    static std::vector<std::string> Files(const std::string& root);
    // The files as the index lists them; nothing when it is missing, damaged or stale.
    static std::optional<std::vector<std::string>> FromIndex(const std::string& root);
    // The files as a walk finds them; a folder that cannot be read ends the walk there.
    static std::vector<std::string> Walk(const std::string& root);
    // Writes the folder's index. False with the reason when the folder cannot be walked or the
    // index cannot be written; no index is left behind then.
    static bool Write(const std::string& root, std::string& error);

    // The order of the list.
    static bool PathLess(std::string_view a, std::string_view b);
};

} // namespace Platform
