#pragma once
// Localised labels and the sprite-tag formats of amounts. Each format takes the value already
// written as text (ToUnit, a time text) and returns what the label shows; the blank after the
// value belongs to the format.
#include "core/StringFormat.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Platform {
class TextLabel;
}

namespace Quarvel {

class RichTextHelper {
public:
    static std::string GetMoneyFormat(const std::string& v);
    static std::string GetMoneyFormat2(const std::string& v);
    static std::string GetAdMoneyFormat(const std::string& v);
    // Gems show as race coins.
    static std::string GetGemFormat(const std::string& v);
    static std::string GetGasFormat(const std::string& v);
    static std::string GetAdFormat(const std::string& v);
    static std::string GetTimeFormat(const std::string& v);
    static std::string GetPercentFormat(const std::string& v);
    static std::string GetPerSecondFormat(const std::string& v);
    static std::string GetLevelFormat(const std::string& v);
    static std::string GetCountDownFormat(const std::string& v);
    static std::string GetSlashFormat(const std::string& a, const std::string& b);
    // The localised "字体格式/速度" with v as its argument.
    static std::string GetSpeedFormat(const std::string& v);

    // Nothing for an empty key. Otherwise a bound label (RichTextL10NBehaviour on its node) keeps
    // the key, and the arguments when there are any, so a language change shows them again; the
    // label shows the key's text, formatted only when arguments are given.
    static void SetTextL10N(Platform::TextLabel* label, std::string_view key, std::span<const FormatArg> args);
    static void SetTextL10N(Platform::TextLabel* label, std::string_view key, std::initializer_list<FormatArg> args = {}) {
        SetTextL10N(label, key, std::span<const FormatArg>(args.begin(), args.size()));
    }
    // The same with the key the label's binding holds. A label without a binding is logged and
    // left as it is.
    static void SetTextByKey(Platform::TextLabel* label, std::span<const FormatArg> args);
    static void SetTextByKey(Platform::TextLabel* label, std::initializer_list<FormatArg> args = {}) {
        SetTextByKey(label, std::span<const FormatArg>(args.begin(), args.size()));
    }
};

} // namespace Quarvel
