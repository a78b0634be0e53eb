/*
 * Turns nodes of the game's screen into short English labels, from node names, parent widgets,
 * icons, item tables and visible captions. Controls try the board and car first, then boosts,
 * sliders, lists, slots and priced buttons, and fall back to the caption or the node name. Plain
 * texts gain a word in front when they are bare numbers, or when their node is one of several
 * alike. The first rule that yields words wins in both paths, so narrow rules must stay ahead of
 * broad ones. The helpers return an empty string or null for "does not apply", which lets the
 * caller go on to the next rule.
 */
#include "frontend/terminal/TerminalLabels.h"

#include "blocks/items/Item.h"
#include "blocks/items/ItemHelper.h"
#include "escape/CarSliderControl.h"
#include "frontend/terminal/TerminalChaseLines.h"
#include "platform/Asset.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/ScrollRect.h"
#include "tables/TableEnums.h"
#include "tables/rows/ItemRows.h"
#include "ui/window/Draggable.h"
#include "ui/window/DraggableComponent.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <vector>

namespace Quarvel {

namespace {

using Platform::Node;

// "ES_MergeGrid12" and "ES_MergeGrid" are the same widget.
std::string_view WithoutNumber(std::string_view name) {
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
    return name;
}

bool Within(const Node& node, std::string_view widget) { return TerminalLabels::Within(node, widget); }

// "RearWing" -> {"Rear", "Wing"}; digits and '_' split too.
std::vector<std::string> CamelWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalpha(u)) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
            continue;
        }
        // Only a capital after a small letter starts a new word, so a run of capitals stays whole:
        // "RearWing" gives two words, "VIPCard" gives one.
        if (std::isupper(u) && !word.empty() && std::islower(static_cast<unsigned char>(word.back()))) {
            words.push_back(std::move(word));
            word.clear();
        }
        word += c;
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Null unless the label would really be seen: its node active up to the root, the component
// enabled and the text not empty. Callers can therefore use the text without further checks.
const Platform::TextLabel* ShownLabel(const Node& node, std::string_view path) {
    const Node* found = node.Find(path);
    const auto* label = found == nullptr ? nullptr : found->GetComponent<Platform::TextLabel>();
    return label != nullptr && found->ActiveInHierarchy() && label->IsActiveAndEnabled() && !label->VisibleText().empty() ? label : nullptr;
}

std::string IconKind(const Node& node, std::string_view path) {
    const Node* found = node.Find(path);
    const auto* image = found == nullptr ? nullptr : found->GetComponent<Platform::Image>();
    const Platform::Sprite* sprite = image == nullptr ? nullptr : image->sprite.Get();
    return sprite == nullptr ? std::string() : TerminalLabels::Kind(sprite->Name());
}

// "cell 12" for the drop area of ES_MergeGrid12.
std::string CellName(const Node& cell) {
    for (const Node* n = &cell; n != nullptr; n = n->Parent())
        if (WithoutNumber(n->Name()) == "ES_MergeGrid") return "cell " + n->Name().substr(WithoutNumber(n->Name()).size());
    return "cell";
}

// A control of a widget whose caption is only its price: the widget says what it buys, the
// caption follows ("draw a part: $ 10").
std::string_view Purpose(const Node& node) {
    // Names are compared whole after their digits are cut, so "ES_MergeGridGroup" does not match
    // the "ES_MergeGrid" test. A button inside both widgets takes the single cell's words, as that
    // test comes first.
    if (Within(node, "ES_ForgingBtn")) return "draw a part: ";
    if (Within(node, "ES_MergeGrid")) return "locked cell: unlock ";
    if (Within(node, "ES_MergeGridGroup")) return "locked cells: unlock ";
    if (Within(node, "ES_incomeUpgrade")) return "raise income: ";
    if (Within(node, "ES_GetBtn") && Within(node, "UI_LuckyTurntable")) return "Spin: ";
    return {};
}

// "ES_EquipItemRearWing" above the node: the car's slot it shows, in words ("Rear wing").
std::string SlotOf(const Node& node) {
    constexpr std::string_view card = "ES_EquipItem";
    for (const Node* n = &node; n != nullptr; n = n->Parent())
        if (n->Name().starts_with(card) && n->Name().size() > card.size()) return TerminalLabels::Kind(n->Name().substr(card.size()));
    return {};
}

// The prefixes that mark a node name as a widget's own naming. The climb in Text stops at the
// first name without one, so names further up never become labels.
bool Internal(std::string_view name) { return name.starts_with("E_") || name.starts_with("EG_") || name.starts_with("ES_"); }

struct NamedText {
    const char* node;
    const char* words;
    bool anyText; // the words go before any text of the node, not just before a bare number
};

// Texts whose node name says what they count, or which of several alike they are.
constexpr NamedText NamedTexts[] = {
    {"E_DiamondText", "gems", false},       {"E_IncomeText", "income", false},    {"E_MoneyText", "money", false},
    {"E_TailLevelText", "frame", true},      {"E_TireLevelText", "wheels", true},  {"E_EngineLevelText", "engine", true},
    {"E_Rnak", "place", false},
};

// The amounts of the store's rows: what the row sells.
constexpr std::tuple<const char*, const char*, const char*> RowAmounts[] = {
    {"ES_GemTradeAdItem", "E_Reward", "gems"},
    {"ES_PetrolTradeAdItem", "E_Reward", "fuel"},
};

// Bare numbers inside these widgets count what the widget shows.
constexpr std::pair<const char*, const char*> WidgetTexts[] = {
    {"ES_ProgressSpeed", "speed"},
    {"ES_RewardGrid", "reward"},
    {"ES_AdTicketBar", "tickets"},
    {"ES_Speed", "opponent"},
    {"E_PhysicalStrength", "fuel cost"},
};

// The quest bar's reward amount counts what the reward's picture shows ("gems 5").
std::string QuestReward(const Node& node) {
    // Empty only outside the quest bar's reward, which sends Text on to its next rule. Inside it
    // there is always a word: one fitted to the picture, the picture's own kind in small letters,
    // or plain "reward" when no picture is found.
    if (!Within(node, "ES_RewardNum") || !Within(node, "ES_QuestBar")) return {};
    const Node* grid = &node;
    while (grid != nullptr && grid->Name() != "E_RewardGrid") grid = grid->Parent();
    const std::string kind = grid == nullptr ? std::string() : IconKind(*grid, "E_RewardIcon");
    if (kind == "Gem") return "gems";
    if (kind == "Petrol") return "fuel";
    if (kind == "Money per second") return "income";
    return kind.empty() ? "reward" : Lower(kind);
}

} // namespace

// Up to two letters at the end count as a unit: "1.5K" and "10km" are bare, "10abc" is not, since
// "10a" remains. At least one digit is required, so "--" is not a number. A currency sign also
// rules the text out: "$ 10" stays as it is.
bool TerminalLabels::IsBareNumber(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && end + 2 > text.size() && std::isalpha(static_cast<unsigned char>(text[end - 1]))) --end;
    text = text.substr(0, end);
    return text.find_first_of("0123456789") != std::string_view::npos &&
           text.find_first_not_of("0123456789.,:/+-% ") == std::string_view::npos;
}

std::string TerminalLabels::Words(std::string_view nodeName) {
    for (std::string_view prefix : {"E_", "EG_", "ES_"})
        if (nodeName.starts_with(prefix)) {
            nodeName.remove_prefix(prefix.size());
            break;
        }
    // Words that tell only what sort of node it is are dropped. "E_DiamondText" gives "diamond",
    // while "E_Text" gives nothing, which tells Text to try the parent's name.
    static const char* const empty[] = {"text", "shadow", "outline", "label", "with", "num", "txt", "btn", "button"};
    std::string words;
    for (const std::string& word : CamelWords(nodeName)) {
        const std::string lower = Lower(word);
        if (std::find(std::begin(empty), std::end(empty), lower) != std::end(empty)) continue;
        if (!words.empty()) words.push_back(' ');
        words += lower;
    }
    return words;
}

// Keeps what follows the last slash and capitalises only the first word: "icons/RearWing2" becomes
// "Rear wing". Other code compares the results exactly, as QuestReward does with "Money per
// second", so a change of spelling here must be made there too.
std::string TerminalLabels::Kind(std::string_view typeOrIcon) {
    if (size_t slash = typeOrIcon.rfind('/'); slash != std::string_view::npos) typeOrIcon.remove_prefix(slash + 1);
    std::string kind;
    for (const std::string& word : CamelWords(typeOrIcon)) {
        if (!kind.empty()) kind.push_back(' ');
        kind += kind.empty() ? word : Lower(word);
    }
    if (!kind.empty()) kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
    return kind;
}

// The item behind the widget is asked first, and only while neither it nor its owner is disposed.
// Equipment gives a kind and a level, another item only a kind. Without a usable item the picture
// names the part. An empty result means the part could not be named, not that there is none.
std::string TerminalLabels::Part(const Node& node) {
    const auto* drag = node.GetComponent<Draggable>();
    const DraggableComponent* owner = drag == nullptr ? nullptr : drag->owner.Get();
    const Item* item = owner == nullptr || owner->IsDisposed() ? nullptr : owner->item.Get();
    std::string kind, level;
    if (item != nullptr && !item->IsDisposed()) {
        if (const DocEquipment* part = ItemHelper::GetItemEquipmentDoc(item->configId)) {
            kind = Kind(TableEnumText(part->Type));
            level = std::to_string(part->Level);
        } else if (const DocItem* row = ItemHelper::GetItemDoc(item->configId)) {
            kind = Kind(row->Icon.empty() ? row->Name : row->Icon);
        }
    }
    if (kind.empty()) kind = IconKind(node, "EG_BaseItem/E_Item");
    if (kind.empty()) return {};
    // The level as the widget shows it.
    if (const Platform::TextLabel* shown = ShownLabel(node, "EG_BaseItem/E_Item/E_LevelText")) level = shown->VisibleText();
    return level.empty() ? kind : kind + " level " + level;
}

// The node itself counts as well as its parents. Digits are cut from the node names but not from
// `widget`, so a `widget` ending in a digit would never match.
bool TerminalLabels::Within(const Node& node, std::string_view widget) {
    for (const Node* n = &node; n != nullptr; n = n->Parent())
        if (WithoutNumber(n->Name()) == widget) return true;
    return false;
}

bool TerminalLabels::IsCell(const Node& node) { return node.Name() == "EG_Drop" && Within(node, "ES_MergeGrid"); }

// Looks only at direct children and skips hidden ones, so a cell that keeps an inactive item
// widget counts as empty.
Node* TerminalLabels::CellPart(const Node& node) {
    if (!IsCell(node)) return nullptr;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (Node* child = node.Child(i); child->ActiveSelf() && child->Name() == "ES_Item") return child;
    return nullptr;
}

// The board's and the car's controls, which carry no caption that says what they are for.
std::string TerminalLabels::BoardControl(const Node& node) {
    const std::string& name = node.Name();
    if (name == "ES_Item") return Part(node);
    // A part that is tapped rather than dragged (a reward on the board): its button is the part.
    const Node* widget = node.Parent() == nullptr ? nullptr : node.Parent()->Parent();
    if (name == "E_Item" && widget != nullptr && widget->Name() == "ES_Item") return Part(*widget);
    if (IsCell(node)) {
        // A locked cell keeps its drop area (a part dropped there goes home) under its lock panel.
        const Node* lock = node.Parent() == nullptr ? nullptr : node.Parent()->Find("EG_NotUnlockGrid");
        // The lock is tested before the contents, otherwise a locked cell would read as "empty"
        // and look like a place to drop a part.
        if (lock != nullptr && lock->ActiveInHierarchy()) return CellName(node) + ": locked";
        const Node* part = CellPart(node);
        std::string held = part == nullptr ? std::string() : Part(*part);
        // A part that is present but cannot be named reads "a part", which keeps the cell distinct
        // from an empty one.
        return CellName(node) + ": " + (part == nullptr ? "empty" : held.empty() ? "a part" : held);
    }
    if (name == "EG_Drop" && Within(node, "ES_Equipment")) return "car (fits the part dropped here)";
    if (name == "E_RecycleBin") return "bin (sells the part dropped here)";
    if (name == "E_SpeedUpBtn") return "speed up the car";
    if (name == "E_Btn" && Within(node, "ES_BoxBtn")) return "gift box";
    if (name == "E_Btn" && Within(node, "FlyingGift")) return "gift chest";
    return {};
}

// A side-bar boost's button: what it gives and what a take costs now.
std::string BoostButton(const Node& node) {
    if (node.Name() != "E_SideBarAdButton") return {};
    const char* boost = Within(node, "ES_SideBarAdDoubleMoney") ? "Double income"
                        : Within(node, "ES_SideBarAdAutoTap")   ? "Auto tap"
                                                                : nullptr;
    if (boost == nullptr) return {};
    const Node* advert = node.Find("E_AdIcon");
    const Node* ticket = node.Find("E_AdTicketIcon");
    // The advert icon wins if both icons are on. With neither on, the take is reported as "free".
    const char* cost = advert != nullptr && advert->ActiveSelf()   ? "advert"
                       : ticket != nullptr && ticket->ActiveSelf() ? "ticket"
                                                                   : "free";
    return std::string(boost) + ": " + cost;
}

std::string TerminalLabels::Control(const Node& node, const std::string& caption) {
    if (std::string board = BoardControl(node); !board.empty()) return board;
    if (std::string boost = BoostButton(node); !boost.empty()) return boost;
    if (const auto* slider = node.GetComponent<CarSliderControl>()) return TerminalChaseLines::SliderLabel(*slider);
    // A list is dragged to scroll it; its first caption belongs to its first entry.
    if (node.GetComponent<Platform::ScrollRect>() != nullptr) return "scroll list";
    if (std::string slot = SlotOf(node); !slot.empty()) return slot + " slot" + (caption.empty() ? "" : ": " + caption);
    if (Within(node, "ES_NewPartBtn")) {
        std::string kind = IconKind(node, "E_Icon");
        std::string part = kind.empty() ? "part" : kind;
        return "new part: " + (caption.empty() ? part : part + " level " + caption);
    }
    // Only buttons get a purpose, so other controls in the same widget keep their caption. Without
    // a caption the trailing colon and space are cut: "draw a part: " reads "draw a part".
    std::string_view purpose = node.GetComponent<Platform::Button>() != nullptr ? Purpose(node) : std::string_view{};
    if (!purpose.empty())
        return caption.empty() ? std::string(purpose.substr(0, purpose.find_last_not_of(": ") + 1)) : std::string(purpose) + caption;
    return caption.empty() ? node.Name() : caption;
}

// Takes a text as shown and returns it with its meaning in front, or unchanged when no rule fits.
// For example, "25" in E_DiamondText becomes "gems 25".
std::string TerminalLabels::Text(const Node& node, const std::string& text) {
    const bool bare = IsBareNumber(text);
    // The new-level window's cells: the board part a claim upgrades, or an empty cell it fills.
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        // Only the nearest such grid is considered. If its text is neither "?" nor a number with a
        // known picture, the search ends and the general rules below apply.
        if (n->Name() != "ES_EquipRewardGrid") continue;
        if (text == "?") return "upgrade: an empty cell gets a part";
        std::string kind = bare ? IconKind(*n, "E_RewardIcon") : std::string();
        if (!kind.empty()) return "upgrade: " + kind + " level " + text;
        break;
    }
    for (const NamedText& named : NamedTexts)
        if (node.Name() == named.node && (bare || named.anyText)) return std::string(named.words) + " " + text;
    // From here on the rules are for numbers alone. Words already explain themselves, and without
    // this return a caption such as "Start" would get its node's name in front.
    if (!bare) return text;
    for (const auto& [widget, name, words] : RowAmounts)
        if (node.Name() == name && Within(node, widget)) return std::string(words) + " " + text;
    if (std::string reward = QuestReward(node); !reward.empty()) return reward + " " + text;
    for (const auto& [widget, words] : WidgetTexts)
        if (Within(node, widget)) return std::string(words) + " " + text;
    // Else the node's own name in words, or its widget's ("E_Text" of "ES_Score" reads "score").
    for (const Node* n = &node; n != nullptr && Internal(n->Name()); n = n->Parent())
        if (std::string words = Words(n->Name()); !words.empty()) return words + " " + text;
    return text;
}

} // namespace Quarvel
