#pragma once
// Text lookup by localisation key in the current language.
#include "core/StringFormat.h"
#include "tables/rows/L10NRows.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Quarvel {

// The engine's system-language numbers the game knows.
struct LanguageType {
    static constexpr int32_t Chinese = 6;
    static constexpr int32_t English = 10;
    static constexpr int32_t French = 14;
    static constexpr int32_t German = 15;
    static constexpr int32_t Indonesian = 20;
    static constexpr int32_t Italian = 21;
    static constexpr int32_t Japanese = 22;
    static constexpr int32_t Korean = 23;
    static constexpr int32_t Portuguese = 28;
    static constexpr int32_t Russian = 30;
    static constexpr int32_t Spanish = 34;
    static constexpr int32_t Thai = 36;
    static constexpr int32_t Turkish = 37;
    static constexpr int32_t Vietnamese = 39;
    static constexpr int32_t ChineseSimplified = 40;
    static constexpr int32_t ChineseTraditional = 41;
};

class L10NHelper {
public:
    using Column = std::string DocL10N::*;

    // The text of the key (white space trimmed from both ends) in the current language of
    // TableConfigComponent::Instance, with every backslash-n turned into a line feed; the empty
    // text for an unknown key. Throws std::logic_error while no tables are loaded.
    static std::string GetValue(std::string_view key);
    // GetValue, then formatted with the arguments when there are any. A placeholder that does not
    // fit the arguments stays as written, and the first time per key a warning is logged.
    static std::string GetValueParam(std::string_view key, std::span<const FormatArg> args);
    static std::string GetValueParam(std::string_view key, std::initializer_list<FormatArg> args) {
        return GetValueParam(key, std::span<const FormatArg>(args.begin(), args.size()));
    }
    // GetValueParam into `out`, whose room is kept: a label refreshed allocates nothing once its
    // buffer has room for the text.
    static void GetValueParamInto(std::string& out, std::string_view key, std::span<const FormatArg> args);
    // A supported language number for the device's language (English without a host).
    static int32_t InitLanguageBySystem();

    // The same lookups on a given table and language.
    static std::string GetValue(const TbL10N& table, int32_t language, std::string_view key);
    static std::string GetValueParam(const TbL10N& table, int32_t language, std::string_view key,
                                     std::span<const FormatArg> args);

    // The column of a language number; English for any number without one (6, Chinese, too).
    static Column GetColumn(int32_t language);

private:
    // The supported number for a system language: Chinese (6) gives ChineseSimplified.
    static int32_t SupportedLanguage(int32_t systemLanguage);
};

} // namespace Quarvel
