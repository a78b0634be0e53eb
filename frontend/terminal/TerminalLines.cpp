// The components that give the screen a line of their own.
#include "frontend/terminal/TerminalLabels.h"

#include "frontend/terminal/TerminalScreen.h"
#include "guides/TigerMachineHelper.h"
#include "guides/view/BeginnerGuideArrowView.h"
#include "guides/view/BeginnerGuideFingerView.h"
#include "guides/view/LuckyTurntableReadout.h"
#include "guides/view/TapProgressReadout.h"
#include "platform/Graphics.h"
#include "guides/view/SlotMachine.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/InverseMask.h"
#include "platform/PointerRouter.h"
#include "race/window/SecondaryPlayReadout.h"
#include "stages/view/StageCardLine.h"
#include "tables/TableConfigComponent.h"

#include <algorithm>
#include <map>
#include <cmath>
#include <cstdio>
#include <typeindex>

namespace Quarvel {

namespace {

// "slot: race coins | blank | money, pair lit"; "(spinning)" while a reel moves.
class SlotMachineLine final : public ITerminalLine {
public:
    // The cast relies on LineGiver handing this giver out for exactly SlotMachine. One state at
    // most is added after the reels, by priority: moving first, then the machine's own box, then a
    // reel's box. Settled reels on money, blank and money with one reel's box active give "slot:
    // money | blank | money, pair lit".
    std::string Line(const Platform::Component& component) const override {
        const auto& machine = static_cast<const SlotMachine&>(component);
        if (!machine.IsActiveAndEnabled()) return {};
        std::string line = "slot: ";
        bool moving = machine.IsSpinning(), pairLit = false;
        for (int k = 0; k < SlotMachine::ReelCount; ++k) {
            const SlotReel* reel = machine.Reel(k);
            if (k > 0) line += " | ";
            line += reel == nullptr ? "no reel" : Symbol(reel->ShownIndex());
            if (reel == nullptr) continue;
            moving = moving || reel->IsMoving();
            pairLit = pairLit || (reel->box && reel->box->ActiveInHierarchy());
        }
        if (moving) return line + " (spinning)";
        if (machine.box && machine.box->ActiveInHierarchy()) return line + ", three of a kind lit";
        return pairLit ? line + ", pair lit" : line;
    }

private:
    // Turns a reel's index into its reward's name through the table row. Without a loaded table
    // the lookup is never made, and an index with no row, or with a reward type the switch does
    // not list, reads as its number, such as "symbol 7".
    static std::string Symbol(int index) {
        const TableConfigComponent* tables = TableConfigComponent::Instance;
        const DocTigerMachine* row =
            tables == nullptr || tables->tables == nullptr ? nullptr : TigerMachineHelper::GetDocTigerMachine(index);
        if (row == nullptr) return "symbol " + std::to_string(index);
        switch (row->RewardType) {
        case TigerRewardType::None: return "blank";
        case TigerRewardType::SaiBi: return "race coins";
        case TigerRewardType::Score: return "score";
        case TigerRewardType::Mul: return "multiplier";
        case TigerRewardType::Money: return "money";
        }
        return "symbol " + std::to_string(index);
    }
};

// The guide's dim: what it lets through are its holes, which the guide's lines name.
class InverseMaskLine final : public ITerminalLine {
public:
    std::string Line(const Platform::Component& component) const override {
        return static_cast<const Platform::InverseMask&>(component).IsActiveAndEnabled() ? "everything else is masked" : std::string();
    }
};

// Walks from the node up to the root, so a node counts as within itself. A null node gives false,
// which lets callers pass a control's node without checking it first.
bool IsWithin(const Platform::Node* node, const Platform::Node* ancestor) {
    for (const Platform::Node* n = node; n != nullptr; n = n->Parent())
        if (n == ancestor) return true;
    return false;
}

using WindowEnds = std::vector<std::pair<const Platform::Node*, size_t>>;

bool InWindow(const TerminalControl& c, const WindowEnds& windows) {
    return std::any_of(windows.begin(), windows.end(), [&](const auto& w) { return IsWithin(c.node.Get(), w.first); });
}

// The control whose rectangle holds the screen point: a window's drawn last, else the world's
// (windows are drawn over the world and take its touches); nullptr for none.
const TerminalControl* ControlAt(const TerminalScreen& screen, Platform::Vec2 point, const WindowEnds& windows) {
    const auto& controls = screen.Controls();
    const TerminalControl* world = nullptr;
    // Goes from the last control to the first. A window's hit ends the search at once, while a
    // world hit is only remembered, because a window's control earlier in the list still beats it.
    // With a window button at position 2 and a world cell at 5 both holding the point, 5 is noted
    // first and 2 is returned.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const Platform::Node* node = it->node.Get();
        if (node == nullptr || !Platform::RectUtility::RectangleContainsScreenPoint(*node, point, Platform::EventCameraOf(*node))) continue;
        if (InWindow(*it, windows)) return &*it;
        if (world == nullptr) world = &*it;
    }
    return world;
}

// "14) draw a part: Free"; a cell by its part ("3) Frame level 1").
std::string Called(const TerminalControl& c) {
    // A cell with a part goes by the part, anything else by its label and then its caption. If no
    // words are left, the node's name stands in below, provided the node is there.
    std::string words = c.cell && !c.partName.empty() ? c.partName : !c.label.empty() ? c.label : c.caption;
    words = words.substr(0, words.find(" (")); // without its note ("car", not "car (fits ...)")
    return std::to_string(c.number) + ") " + (words.empty() && c.node ? c.node->Name() : words);
}

// "progress 62%": how full a filled image is, in its node's words; nothing while it is hidden.
class FilledImageLine final : public ITerminalLine {
public:
    std::string Line(const Platform::Component& component) const override {
        const auto& image = static_cast<const Platform::Image&>(component);
        if (image.type != Platform::ImageType::Filled || !image.GetNode().ActiveInHierarchy()) return {};
        // TerminalLabels::Line stops at the first component with text, so an image placed before
        // the readout on this node would otherwise print its own percentage and hide the readout's
        // line.
        if (image.GetNode().GetComponent<TapProgressReadout>() != nullptr) return {}; // the tap bar says it itself
        std::string words = TerminalLabels::Words(image.GetNode().Name());
        if (words.empty()) words = "fill";
        // Rounds to the nearest whole percent, halves away from zero: a fill of 0.625 becomes 62.5
        // and shows as 63%.
        const long percent = std::lround(static_cast<double>(image.FillAmount()) * 100.0);
        return words + " " + std::to_string(percent) + "%";
    }
};

// "slice 1: $ 240", "spins left 4/5", "the wheel turns", "landed on slice 3: $ 480".
class LuckyTurntableLine final : public ITerminalLine {
public:
    std::string Line(const Platform::Component& component) const override {
        const auto& mark = static_cast<const LuckyTurntableReadout&>(component);
        // Slices count from 0 in the readout and from 1 on screen, so slice 2 reads "slice 3". A
        // negative slice means none, and the text built for it here is dropped by the branches
        // below.
        const std::string slice = "slice " + std::to_string(mark.slice + 1) + ": " + mark.prize;
        switch (mark.role) {
        case LuckyTurntableReadout::Role::Slice: return mark.slice < 0 ? std::string() : slice;
        case LuckyTurntableReadout::Role::SpinsLeft:
            return "spins left " + std::to_string(mark.left) + "/" + std::to_string(mark.max);
        case LuckyTurntableReadout::Role::Wheel:
            // Turning is tested before the slice, so a slice already set is not announced as
            // landed while the wheel moves.
            if (mark.turning) return "the wheel turns";
            return mark.slice < 0 ? std::string() : "landed on " + slice;
        }
        return {};
    }
};

// The gear-shift window in numbers: "gauge 0.62 orange | band: orange 0.55, green 0.65-0.75,
// orange to 0.85, red above", "countdown 3" (then "GO"), "gear 2, 118 km/h, 1ST, you 31%, rival 28%".
class SecondaryPlayLine final : public ITerminalLine {
public:
    // Assembles the text from separate parts: the gauge until the race is finished, the countdown,
    // the gear and progress once driving or finished, then the result and the pause. Parts after
    // the gauge start on a new indented row.
    std::string Line(const Platform::Component& component) const override {
        const auto& r = static_cast<const SecondaryPlayReadout&>(component);
        if (!r.race) return {};
        std::string line;
        if (!r.finished) {
            line = "gauge " + Fixed(r.gauge);
            if (r.bands) line += std::string(" ") + Zone(r.zone);
            line += r.bands ? " | band: orange " + Fixed(r.orangeFrom) + ", green " + Fixed(r.greenFrom) + "-" + Fixed(r.greenTo) +
                                  ", orange to " + Fixed(r.orangeTo) + ", red above"
                            : " | top gear: no band";
        }
        // A positive count shows its number, zero reads "GO" only until driving starts, and a
        // negative count shows neither.
        if (r.countDown > 0) line += "\n  countdown " + std::to_string(r.countDown);
        else if (r.countDown == 0 && !r.driving && !r.finished) line += "\n  GO";
        if (r.driving || r.finished) {
            // The gauge is absent once finished, so unless a countdown is showing, the gear row
            // comes first and must not begin with a line break.
            if (!line.empty()) line += "\n  ";
            line += "gear " + std::to_string(r.gear) + ", " + std::to_string(r.speed) + " km/h, " +
                    (r.place == 0 ? std::string("-") : std::to_string(r.place) + "ST") + ", you " + Percent(r.playerProgress) +
                    ", rival " + Percent(r.enemyProgress);
        }
        if (r.finished) line += r.won ? "\n  finished: you win" : "\n  finished: you lose";
        if (r.paused) line += "\n  paused until you shift";
        return line;
    }

private:
    static std::string Fixed(float v) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
        return text;
    }
    static std::string Percent(float v) { return std::to_string(std::lround(static_cast<double>(v) * 100)) + "%"; }
    static const char* Zone(ShiftType zone) {
        switch (zone) {
        case ShiftType::Orange: return "orange";
        case ShiftType::Green: return "green";
        case ShiftType::Red: return "red";
        default: return "below the band";
        }
    }
};

// A stage card's picture in words ("stars 6"); nothing while it is hidden.
class StageCardLineGiver final : public ITerminalLine {
public:
    // An empty text in facts counts as no line, so the search in TerminalLabels::Line moves on to
    // the node's next component.
    std::string Line(const Platform::Component& component) const override {
        const auto& facts = static_cast<const StageCardLine&>(component);
        return facts.GetNode().ActiveInHierarchy() ? facts.line : std::string();
    }
};

// "tap bar 40% (green)": the dialog's tap bar while it shows.
class TapProgressLine final : public ITerminalLine {
public:
    std::string Line(const Platform::Component& component) const override {
        const auto& mark = static_cast<const TapProgressReadout&>(component);
        if (!mark.GetNode().ActiveInHierarchy()) return {};
        return "tap bar " + std::to_string(mark.percent) + "% (" + mark.colour + ")";
    }
};

} // namespace

// One static instance of each giver serves its whole class, so the caller does not own the
// returned pointer. Matching is on the exact type: a class derived from one of these gets nullptr.
// A new giver needs its comparison here, paired with the class its Line casts to, because those
// casts are unchecked.
const ITerminalLine* TerminalLabels::LineGiver(std::type_index type) {
    static const SlotMachineLine slotMachine;
    static const InverseMaskLine inverseMask;
    static const FilledImageLine filledImage;
    static const LuckyTurntableLine luckyTurntable;
    static const TapProgressLine tapProgress;
    if (type == std::type_index(typeid(SlotMachine))) return &slotMachine;
    if (type == std::type_index(typeid(Platform::InverseMask))) return &inverseMask;
    if (type == std::type_index(typeid(Platform::Image))) return &filledImage;
    static const SecondaryPlayLine secondaryPlay;
    if (type == std::type_index(typeid(LuckyTurntableReadout))) return &luckyTurntable;
    if (type == std::type_index(typeid(SecondaryPlayReadout))) return &secondaryPlay;
    static const StageCardLineGiver stageCard;
    if (type == std::type_index(typeid(StageCardLine))) return &stageCard;
    if (type == std::type_index(typeid(TapProgressReadout))) return &tapProgress;
    return nullptr;
}

// Works in two passes: guide lines are gathered against offsets into body_, then inserted. It
// needs body_ and controls_ complete beforehand, and each windowEnds entry must hold the offset
// where that window's text ends in body_ as it stands now, or the lines land in the wrong place.
void TerminalScreen::AddGuideLines(TerminalScreen& screen, const Platform::PointerRouter& pointers, const WindowEnds& windowEnds) {
    std::map<size_t, std::string> lines; // by where they go in the body
    auto place = [&](const TerminalControl& c, const std::string& line) {
        // A control outside the windows gets its line at the end of the body. The loop does not
        // stop at a match, so with nested window roots the last one listed decides.
        size_t at = screen.body_.size();
        for (const auto& [root, end] : windowEnds)
            if (IsWithin(c.node.Get(), root)) at = end;
        lines[at] += "  " + line + "\n";
    };
    // A point no window's control holds lies over the world: its drop target is the car.
    auto worldDrop = [&]() -> const TerminalControl* {
        for (const TerminalControl& c : screen.controls_)
            if (!InWindow(c, windowEnds) && c.drop) return &c;
        return nullptr;
    };
    // A finger under another window (the dialog guide's panel over the board) points at nothing
    // a press reaches yet: no line until it is uncovered.
    for (Platform::Node* finger : BeginnerGuideFingerViewSystem::Shown())
        if (const TerminalControl* c = ControlAt(screen, pointers.ScreenPointOf(*finger), windowEnds); c != nullptr && !c->covered)
            place(*c, "guide: press " + Called(*c));
    for (const auto& [start, end] : BeginnerGuideArrowViewSystem::Shown()) {
        const TerminalControl* from = ControlAt(screen, pointers.ScreenPointOf(*start), windowEnds);
        // A covered start drops the whole arrow, while a start with no control is left to the
        // check below, which needs both ends.
        if (from != nullptr && from->covered) continue;
        const Platform::Vec2 at = pointers.ScreenPointOf(*end);
        const TerminalControl* to = ControlAt(screen, at, windowEnds);
        if (to == nullptr) to = worldDrop();
        if (from != nullptr && to != nullptr) place(*from, "guide: drag " + Called(*from) + " onto " + Called(*to));
    }
    // Inserted from the highest offset down, so the offsets still to be used stay valid. With
    // lines due at 40 and 100, putting a 20-character line in at 40 first would move the other's
    // place to 120.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) screen.body_.insert(it->first, it->second);
}

std::string TerminalLabels::Line(const Platform::Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const Platform::Component& c = *node.ComponentAt(i);
        // typeid on a reference to a polymorphic object gives its actual class, which is what
        // LineGiver compares.
        if (const ITerminalLine* giver = LineGiver(typeid(c))) {
            std::string line = giver->Line(c);
            if (!line.empty()) return line;
        }
    }
    return {};
}

} // namespace Quarvel
