#pragma once
// Plain format texts shared by the windows.
#include <string>

namespace Quarvel {

class TextFormat {
public:
    inline static std::string perSecondFormat = "{0}s";
    inline static std::string colonFormat = "{0:D2}:{1:D2}";
    inline static std::string levelFormat = "Level {0}";
    inline static std::string levelFormat2 = "Lv. {0}";
    static constexpr const char* splashFormat = "{0}/{1}";
    static constexpr const char* mulFormat = "x{0}";
    static constexpr const char* secFormat = "{0}/sec";
    static constexpr const char* percentageAddFormat = "+{0}%";

    static std::string TwoVarSplash(const std::string& a, const std::string& b);
    // "+12.5%": the number in its shortest form.
    static std::string Percentage(float v);
};

} // namespace Quarvel
