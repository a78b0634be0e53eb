/*
 * Reads score, leaderboard and chest nodes into single lines and tells whether the clock waits for
 * the reader. Line picks a reader by the node's name, and the readers take their texts from fixed
 * child paths through TextOf. A missing node or label yields an empty string, so an absent child
 * leaves a gap in the line rather than failing. The screen's walk asks Line about the nodes it
 * visits and does not go below one that answers. HoldsTime looks at the window manager instead,
 * and nothing here keeps state between calls.
 */
#include "frontend/terminal/TerminalResultLines.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "platform/Graphics.h"
#include "race/window/UIGameOver.h"
#include "race/window/UIRank.h"
#include "ui/window/UIComponent.h"
#include "ui/window/UIFindHelper.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace Quarvel {

namespace {

using Platform::Node;

const Node* Find(const Node& root, std::string_view path) { return UIFindHelper::FindDeepChild(root, path); }

bool Shown(const Node* node) { return node != nullptr && node->ActiveInHierarchy(); }

std::string TextOf(const Node& root, std::string_view path) {
    const Node* node = Find(root, path);
    const auto* label = node != nullptr ? node->GetComponent<Platform::TextLabel>() : nullptr;
    return label != nullptr ? label->Text() : std::string();
}

// The value a formatted text ends with ("Score 300" reads 300).
std::string LastWord(const std::string& text) {
    // Trailing blanks are dropped first: in "Score 300 " the end is index 8 and the blank before
    // the word is index 5, so three characters from index 6 are returned. A text without blanks
    // comes back whole, and a blank one comes back empty.
    const size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos) return {};
    const size_t start = text.find_last_of(' ', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// substr stops at the text's end, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string ScoreCaption(std::string_view kind) {
    if (kind == "Perfect") return "perfect";
    if (kind == "Great") return "great";
    if (kind == "Hit") return "hit";
    if (kind == "Time") return "time";
    if (kind == "ZongFen") return "total";
    if (kind == "SaiBi") return "race coins";
    if (kind == "Money") return "money";
    return std::string(kind);
}

// "perfect x3: 300", "time 0.350 s: 20", "total 420".
std::string ScoreLine(const Node& node) {
    // The kind is whatever follows the prefix in the node's name. Line has already checked that
    // prefix, so the offset cannot lie past the end, where substr would throw.
    std::string line = ScoreCaption(std::string_view(node.Name()).substr(std::string_view("ES_FensShuJiSuan").size()));
    const Node* frequency = Find(node, "E_Frequency");
    std::string shown = Shown(frequency) ? TextOf(node, "E_Frequency") : std::string();
    if (!shown.empty()) {
        // Sets the seconds apart from their number: "0.350s" becomes "0.350 s", while "x3" stays
        // as it is.
        if (!shown.empty() && shown.back() == 's') shown = shown.substr(0, shown.size() - 1) + " s";
        line += " " + shown + ":";
    }
    return line + " " + LastWord(TextOf(node, "E_Score"));
}

// "20. You, score 2400 (+120)".
std::string RankLine(const Node& node) {
    std::string line = TextOf(node, "ES_PaiMing/E_Text") + ". " + TextOf(node, "ES_Name/E_Text") + ", score " +
                       LastWord(TextOf(node, "ES_Score/E_Text"));
    if (Shown(Find(node, "ES_PlayerAdd"))) line += " (" + TextOf(node, "ES_PlayerAdd/E_Text") + ")";
    return line;
}

// "place 40 for a chest: 50%".
std::string ChestLine(const Node& node) {
    const std::string desc = TextOf(node, "E_ProgressDesc");
    std::string place;
    for (char c : desc)
        if (std::isdigit(static_cast<unsigned char>(c))) place += c;
    const Node* bar = Find(node, "E_Progress");
    const auto* image = bar != nullptr ? bar->GetComponent<Platform::Image>() : nullptr;
    // Rounded, not cut: a float fill of 0.29 is slightly less than that and would otherwise read
    // 28%. Without an image the line says 0%.
    const long percent = image != nullptr ? std::lround(static_cast<double>(image->FillAmount()) * 100.0) : 0;
    return "place " + place + " for a chest: " + std::to_string(percent) + "%";
}

} // namespace

std::string TerminalResultLines::Line(const Node& node) {
    const std::string& name = node.Name();
    if (StartsWith(name, "ES_FensShuJiSuan")) return ScoreLine(node);
    // Must come before the prefix test below, which this name would also pass and so be read as a
    // leaderboard row.
    if (name == "ES_RankRewardProgress") return ChestLine(node);
    if (StartsWith(name, "ES_Rank")) return RankLine(node);
    return {};
}

bool TerminalResultLines::HoldsTime() {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    const UIComponent* ui = client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
    if (ui == nullptr) return false;
    // Held for the reader; once Next or Close is pressed the way on runs in real time.
    const UIGameOver* result = UIComponentSystem::GetWindow<UIGameOver>(*ui);
    const UIRank* rank = UIComponentSystem::GetWindow<UIRank>(*ui);
    // A visible window that GetWindow does not return still counts as being read, so time is held
    // until its flag can be seen.
    const bool reading = UIComponentSystem::IsWindowInVisible(*ui, &UIGameOver::StaticType()) && (result == nullptr || !result->next);
    return reading || (UIComponentSystem::IsWindowInVisible(*ui, &UIRank::StaticType()) && (rank == nullptr || !rank->leaving));
}

} // namespace Quarvel
