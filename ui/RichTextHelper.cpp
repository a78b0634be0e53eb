/*
 * Builds amount texts from fixed formats and shows localised texts on labels. The one-value
 * formats go through Wrap, except the speed format, whose text comes from L10NHelper. SetTextL10N
 * and SetTextByKey differ in where the key comes from, the caller or the label's binding, and both
 * end in Show, which updates the binding before the label.
 */
#include "ui/RichTextHelper.h"

#include "core/LogPrinter.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "tables/L10NHelper.h"
#include "tables/RichTextL10NBehaviour.h"

namespace Quarvel {

namespace {
// Wrap("{0} min", "5") gives "5 min".
std::string Wrap(const char* format, const std::string& v) { return StringFormat::Format(format, {v}); }

void Show(Platform::TextLabel& label, RichTextL10NBehaviour* binding, std::string_view key,
          std::span<const FormatArg> args) {
    // The span only borrows the caller's arguments, so the binding is given a separate copy.
    // Without arguments SetObj is not called.
    if (binding != nullptr && !args.empty()) binding->SetObj(FormatArgs(args.begin(), args.end()));
    label.SetText(L10NHelper::GetValueParam(key, args));
}
} // namespace

std::string RichTextHelper::GetMoneyFormat(const std::string& v) { return Wrap("${0} ", v); }
std::string RichTextHelper::GetMoneyFormat2(const std::string& v) { return Wrap("<sprite name=T_钱> {0} ", v); }
std::string RichTextHelper::GetAdMoneyFormat(const std::string& v) { return Wrap("<sprite name=T_钱> {0} ", v); }
std::string RichTextHelper::GetGemFormat(const std::string& v) { return Wrap("<sprite name=T_赛币> {0} ", v); }
std::string RichTextHelper::GetGasFormat(const std::string& v) { return Wrap("<sprite name=T_汽油> {0} ", v); }
std::string RichTextHelper::GetAdFormat(const std::string& v) { return Wrap("<sprite name=T_广告> {0} ", v); }
std::string RichTextHelper::GetTimeFormat(const std::string& v) { return Wrap("<sprite name=T_时间> {0} ", v); }
std::string RichTextHelper::GetPercentFormat(const std::string& v) { return Wrap("{0} %", v); }
std::string RichTextHelper::GetPerSecondFormat(const std::string& v) { return Wrap("{0} /s", v); }
std::string RichTextHelper::GetLevelFormat(const std::string& v) { return Wrap("Lv.{0}", v); }
std::string RichTextHelper::GetCountDownFormat(const std::string& v) { return Wrap("{0} min", v); }
// "3" and "10" give "3 / 10", with blanks, unlike TextFormat::TwoVarSplash.
std::string RichTextHelper::GetSlashFormat(const std::string& a, const std::string& b) {
    return StringFormat::Format("{0} / {1}", {a, b});
}
std::string RichTextHelper::GetSpeedFormat(const std::string& v) { return L10NHelper::GetValueParam("字体格式/速度", {v}); }

void RichTextHelper::SetTextL10N(Platform::TextLabel* label, std::string_view key, std::span<const FormatArg> args) {
    // Tested ahead of the label, so an empty key with a null label returns without a log line.
    if (key.empty()) return;
    if (label == nullptr) {
        LogPrinter::Error("SetTextL10N: no label for key " + std::string(key));
        return;
    }
    auto* binding = label->GetNode().GetComponent<RichTextL10NBehaviour>();
    if (binding != nullptr) binding->SetKey(std::string(key));
    Show(*label, binding, key, args);
}

void RichTextHelper::SetTextByKey(Platform::TextLabel* label, std::span<const FormatArg> args) {
    auto* binding = label != nullptr ? label->GetNode().GetComponent<RichTextL10NBehaviour>() : nullptr;
    // A null label and a label without a binding both end here, since the key can only come from
    // the binding.
    if (binding == nullptr) {
        LogPrinter::Error("SetTextByKey: the label has no RichTextL10NBehaviour");
        return;
    }
    Show(*label, binding, binding->key, args);
}

} // namespace Quarvel
