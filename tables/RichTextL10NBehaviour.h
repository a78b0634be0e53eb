#pragma once
// Binds a text label to a localisation key: the label shows the key's text, formatted with the
// last arguments it was given, and shows it again in the new language whenever it changes.
#include "core/StringFormat.h"
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/Graphics.h"
#include "platform/Object.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class RichTextL10NBehaviour : public Platform::Behaviour {
    PLATFORM_COMPONENT(RichTextL10NBehaviour, Platform::Behaviour)
public:
    RichTextL10NBehaviour();
    ~RichTextL10NBehaviour() override;

    std::string key;
    // The arguments of the last set that had any; empty when there were none yet.
    FormatArgs _obj;
    // The label it drives; when unset at wake, the label of the same node.
    Platform::Handle<Platform::TextLabel> label;

    // Keeps the previous key when `text` is empty.
    void SetKey(const std::string& text);
    // Keeps the previous arguments when `args` is empty.
    void SetObj(const FormatArgs& args);
    // Shows the key's text on the label; nothing while the key is empty or the label is gone.
    void RefreshText();

    // Shows the text, then follows language changes until the node is destroyed.
    void Awake() override;
    void OnDestroy() override;

    bool IsSubscribed() const { return subscription_ != 0; }

private:
    uint64_t subscription_ = 0;
    std::string shown_; // the text made for the label, its room taken when the label is made
};

// Lets templates name the class "RichTextL10NBehaviour" with its fields key and label (a path to
// the label); call once per boot, before templates are read.
void RegisterL10NComponents(Platform::ComponentRegistry& registry);

} // namespace Quarvel
