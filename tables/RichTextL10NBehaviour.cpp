/*
 * Keeps a label on the text of its key: waking shows it once and subscribes a refresh, which then
 * runs at every language notice. SetKey and SetObj only store their values, so RefreshText must
 * follow for the label to change before the next notice.
 */
#include "tables/RichTextL10NBehaviour.h"

#include "core/LogPrinter.h"
#include "tables/L10NEvent.h"
#include "tables/L10NHelper.h"

namespace Quarvel {

// A behaviour freed without its destroy notice must not stay subscribed.
RichTextL10NBehaviour::~RichTextL10NBehaviour() { OnDestroy(); }

void RichTextL10NBehaviour::SetKey(const std::string& text) {
    if (!text.empty()) key = text;
}

void RichTextL10NBehaviour::SetObj(const FormatArgs& args) {
    if (!args.empty()) _obj = args;
}

RichTextL10NBehaviour::RichTextL10NBehaviour() { shown_.reserve(Platform::TextLabel::TextRoom); }

void RichTextL10NBehaviour::RefreshText() {
    if (key.empty() || !label) return;
    L10NHelper::GetValueParamInto(shown_, key, _obj);
    label->SetText(shown_);
}

void RichTextL10NBehaviour::Awake() {
    if (!label) label = GetComponent<Platform::TextLabel>();
    RefreshText();
    if (L10NEvent::Instance == nullptr) {
        LogPrinter::Warning("RichTextL10NBehaviour: no L10NEvent yet, the label of \"" + key +
                            "\" will not follow language changes");
        return;
    }
    // The callback holds a bare `this`, so it must be removed before the object is freed; both the
    // destroy notice and the destructor see to that.
    subscription_ = L10NEvent::Instance->OnLanguageChanged.Add([this] { RefreshText(); });
}

void RichTextL10NBehaviour::OnDestroy() {
    // The destructor comes here again after a destroy notice; the id set to 0 below makes that
    // second call do nothing.
    if (subscription_ == 0) return;
    if (L10NEvent::Instance != nullptr) L10NEvent::Instance->OnLanguageChanged.Remove(subscription_);
    subscription_ = 0;
}

void RegisterL10NComponents(Platform::ComponentRegistry& registry) {
    registry.Register<RichTextL10NBehaviour>("RichTextL10NBehaviour")
        .Field("key", &RichTextL10NBehaviour::key)
        .Field("label", &RichTextL10NBehaviour::label);
}

} // namespace Quarvel
