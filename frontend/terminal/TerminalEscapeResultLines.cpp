/*
 * Reads nodes of the chase result window as single lines of text and tells whether the clock
 * should stand while the window shows. The node's name picks the kind of line, and the texts come
 * from labels found beneath the node. Sprite tags are stripped from counters and gains, with the
 * gain's tag first used to tell money from race coins.
 */
#include "frontend/terminal/TerminalEscapeResultLines.h"

#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "escape/window/UIEscapeJieSuan.h"
#include "platform/Graphics.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIFindHelper.h"

#include <string_view>

namespace Quarvel {

namespace {

using Platform::Node;

const UIComponent* Windows() {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    return client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
}

// A missing node and a node without a label both read as empty text, so the callers need no
// checks.
std::string TextOf(const Node& root, std::string_view path) {
    const Node* node = UIFindHelper::FindDeepChild(root, path);
    const auto* label = node != nullptr ? node->GetComponent<Platform::TextLabel>() : nullptr;
    return label != nullptr ? label->Text() : std::string();
}

// The text without its sprite tags and outer blanks ("<sprite name=T_钱>+240" reads "+240").
std::string Plain(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t end = text.find('>', i);
            // A tag that never closes drops the rest of the text.
            if (end == std::string::npos) break;
            i = end;
            continue;
        }
        out += text[i];
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// "1 Rival B", or "2 you" on the player's row.
std::string RowLine(const Node& node) {
    std::string name = TextOf(node, "E_Name");
    const UIComponent* ui = Windows();
    const UIEscapeJieSuan* window = ui != nullptr ? UIComponentSystem::GetWindow<UIEscapeJieSuan>(*ui) : nullptr;
    if (window != nullptr && window->data)
        for (const Ref<ESEscapeJieSuanItem>& row : window->rows)
            if (!row->IsDisposed() && row->obj.Get() == &node && row->data.get() == UnitHelper::GetMyCar(*window->data)) name = "you";
    return TextOf(node, "E_Rank") + " " + name;
}

std::string CounterLine(const Node& node, std::string_view kind) {
    const std::string score = Plain(TextOf(node, "E_Score"));
    std::string amount = Plain(TextOf(node, "E_SaiBi"));
    // "+240" becomes "240", so that the line reads "money 240".
    if (!amount.empty() && amount.front() == '+') amount.erase(0, 1);
    // The kind is what follows "ES_Escape" in the node's name; an unknown one gives no line.
    if (kind == "JiShuScore") return "score " + score;
    if (kind == "PaiMingScore") return "place bonus " + score;
    if (kind == "TotalScore") return "total " + score + ", race coins " + amount;
    if (kind == "Finish") return "finish race coins " + amount;
    if (kind == "Reward") return "money " + amount;
    return {};
}

// "+5 race coins" or "+1.2K money" while the gain shows over the reels.
std::string GainLine(const Node& node) {
    const std::string text = TextOf(node, "ES_RewardText/E_Text");
    std::string line = "+";
    line += Plain(text); // appended: g++ 12 warns falsely on "+" + a temporary
    // Looks in the raw text, because Plain has removed the tag that names the currency.
    line += text.find("T_钱") != std::string::npos ? " money" : " race coins";
    return line;
}

bool InResult(const Node& node) {
    for (const Node* at = &node; at != nullptr; at = at->Parent())
        if (at->Name() == "UI_EscapeJieSuan") return true;
    return false;
}

} // namespace

std::string TerminalEscapeResultLines::Line(const Node& node) {
    const std::string& name = node.Name();
    constexpr std::string_view row = "ES_EscapeJieSuanItem";
    constexpr std::string_view counter = "ES_Escape";
    // Rows must be tested before counters: their name also begins with the counters' prefix, and
    // CounterLine would return nothing for them.
    if (std::string_view(name).substr(0, row.size()) == row) return RowLine(node);
    if (name == "EG_FlyPos" && InResult(node)) return GainLine(node);
    if (std::string_view(name).substr(0, counter.size()) == counter && InResult(node))
        return CounterLine(node, std::string_view(name).substr(counter.size()));
    return {};
}

// Held for the reader; once Next is pressed the flights and the way home run in real time.
bool TerminalEscapeResultLines::HoldsTime() {
    const UIComponent* ui = Windows();
    // Visibility is asked first, so a window that is not showing never stops the clock.
    if (ui == nullptr || !UIComponentSystem::IsWindowInVisible(*ui, &UIEscapeJieSuan::StaticType())) return false;
    const UIEscapeJieSuan* window = UIComponentSystem::GetWindow<UIEscapeJieSuan>(*ui);
    // A visible window without its object still holds time.
    return window == nullptr || !window->next;
}

} // namespace Quarvel
