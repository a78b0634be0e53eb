/*
 * Turns a localisation key into display text: the key is trimmed, its row looked up, the column
 * picked by language number and stored line breaks expanded, all before any arguments are
 * formatted in. The overloads without a table take table and language from the loaded
 * TableConfigComponent and throw while there is none; those given a table use only their
 * parameters. A text that does not fit its arguments is still delivered, with a warning. The set
 * of warned keys and one format buffer are shared between calls.
 */
#include "tables/L10NHelper.h"

#include "core/LogPrinter.h"
#include "platform/Host.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"

#include <stdexcept>
#include <unordered_set>

namespace Quarvel {

namespace {

// Compares directly instead of asking std::isspace, so the locale plays no part and the bytes of
// multi-byte characters, negative where char is signed, are simply not blank.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result views the caller's characters and is valid only as long as they are; a text of blanks
// alone gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Stored texts write a line break as the two characters '\' and 'n'.
void AppendWithLineBreaks(std::string& out, const std::string& text) {
    size_t from = 0;
    // For the four characters a, \, n, b the mark is found at 1: "a" and a line feed are appended,
    // `from` becomes 3, and the tail "b" follows after the loop.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", from)) {
        out.append(text, from, at - from);
        out += '\n';
        from = at + 2;
    }
    // Without any mark `from` is still 0 and this copies the whole text; after a mark at the very
    // end it equals the size and appends nothing.
    out.append(text, from);
}

std::string WithLineBreaks(const std::string& text) {
    if (text.find("\\n") == std::string::npos) return text;
    std::string out;
    // Two characters become one, so the result is never longer than the source and one reservation
    // is enough.
    out.reserve(text.size());
    AppendWithLineBreaks(out, text);
    return out;
}

const TableConfigComponent& LoadedTables() {
    return TableConfigHelper::RequireLoaded<std::logic_error>("L10NHelper: the tables are not loaded");
}

// The keys whose texts did not fit their arguments, each warned about once.
std::unordered_set<std::string>& WarnedKeys() {
    // Entries are never removed, so a key stays silent after its first warning even when the
    // language changes.
    static std::unordered_set<std::string> keys;
    return keys;
}

void WarnMalformed(std::string_view key, const std::string& text, size_t argumentCount) {
    // Trimmed as for the lookup, so the same key with and without surrounding blanks warns once,
    // not twice.
    std::string trimmed(Trim(key));
    if (!WarnedKeys().insert(trimmed).second) return;
    LogPrinter::Warning("L10N: the text of \"" + trimmed + "\" does not fit its " + std::to_string(argumentCount) +
                        " argument(s), its placeholders are shown as written: \"" + text + "\"");
}

} // namespace

// The result is a pointer to member, applied to a row with ->*. SupportedLanguage recognises a
// number without a column by getting EN back, so the default must stay EN.
L10NHelper::Column L10NHelper::GetColumn(int32_t language) {
    switch (language) {
    case LanguageType::English: return &DocL10N::EN;
    case LanguageType::French: return &DocL10N::FR;
    case LanguageType::German: return &DocL10N::DE;
    case LanguageType::Indonesian: return &DocL10N::ID;
    case LanguageType::Italian: return &DocL10N::IT;
    case LanguageType::Japanese: return &DocL10N::JA;
    case LanguageType::Korean: return &DocL10N::KO;
    case LanguageType::Portuguese: return &DocL10N::PT;
    case LanguageType::Russian: return &DocL10N::RU;
    case LanguageType::Spanish: return &DocL10N::ES;
    case LanguageType::Thai: return &DocL10N::TH;
    case LanguageType::Turkish: return &DocL10N::TR;
    case LanguageType::Vietnamese: return &DocL10N::VI;
    case LanguageType::ChineseSimplified: return &DocL10N::CN;
    case LanguageType::ChineseTraditional: return &DocL10N::ZHTW;
    default: return &DocL10N::EN;
    }
}

std::string L10NHelper::GetValue(const TbL10N& table, int32_t language, std::string_view key) {
    const DocL10N* row = table.GetOrDefault(Trim(key));
    if (row == nullptr) return {};
    return WithLineBreaks(row->*GetColumn(language));
}

std::string L10NHelper::GetValueParam(const TbL10N& table, int32_t language, std::string_view key,
                                      std::span<const FormatArg> args) {
    // Line breaks are expanded before formatting, so a backslash-n inside an argument is shown as
    // it is.
    std::string text = GetValue(table, language, key);
    // The formatter is not run without arguments, so braces in such a text stay as stored and
    // cause no warning.
    if (args.empty()) return text;
    FormatResult result = StringFormat::TryFormat(text, args);
    if (!result.wellFormed) WarnMalformed(key, text, args.size());
    // A member of a local is not moved implicitly on return; without std::move the text would be
    // copied.
    return std::move(result.text);
}

void L10NHelper::GetValueParamInto(std::string& out, std::string_view key, std::span<const FormatArg> args) {
    const TableConfigComponent& config = LoadedTables();
    const DocL10N* row = config.tables->TbL10N.GetOrDefault(Trim(key));
    // Cleared only after the table check and the lookup, so `out` keeps its old text when the
    // tables are not loaded. An unknown key leaves it empty.
    out.clear();
    if (row == nullptr) return;
    const std::string& stored = row->*GetColumn(config.CurrentLanguageType);
    if (args.empty()) {
        AppendWithLineBreaks(out, stored);
        return;
    }
    // The format with its line breaks, in a buffer of its own that keeps its room.
    static std::string withBreaks;
    std::string_view format = stored;
    // Only a text with a mark is copied; others are formatted straight from the row. The buffer is
    // overwritten by the next such call, so `format` must not outlive this one.
    if (stored.find("\\n") != std::string::npos) {
        withBreaks.clear();
        AppendWithLineBreaks(withBreaks, stored);
        format = withBreaks;
    }
    if (!StringFormat::TryFormatInto(out, format, args)) WarnMalformed(key, std::string(format), args.size());
}

std::string L10NHelper::GetValue(std::string_view key) {
    const TableConfigComponent& config = LoadedTables();
    return GetValue(config.tables->TbL10N, config.CurrentLanguageType, key);
}

std::string L10NHelper::GetValueParam(std::string_view key, std::span<const FormatArg> args) {
    const TableConfigComponent& config = LoadedTables();
    return GetValueParam(config.tables->TbL10N, config.CurrentLanguageType, key, args);
}

int32_t L10NHelper::SupportedLanguage(int32_t systemLanguage) {
    // Must come first: 6 has no column, so the test below would turn it into English.
    if (systemLanguage == LanguageType::Chinese) return LanguageType::ChineseSimplified;
    // A language is supported when it has a column of its own.
    return GetColumn(systemLanguage) == &DocL10N::EN ? LanguageType::English : systemLanguage;
}

int32_t L10NHelper::InitLanguageBySystem() {
    const Platform::Host* host = Platform::Host::Instance();
    return SupportedLanguage(host ? host->GetSystemLanguage() : LanguageType::English);
}

} // namespace Quarvel
