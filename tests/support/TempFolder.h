#pragma once
#include <string>
#include <string_view>

namespace TestSupport {

// A new empty folder under the system's temporary folder, removed with its content when this goes.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "vorlane-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace TestSupport
