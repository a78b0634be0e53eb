// The components that give the screen a line of their own.
#include "frontend/terminal/TerminalLabels.h"

#include "guides/TigerMachineHelper.h"
#include "platform/Graphics.h"
#include "guides/view/SlotMachine.h"
#include "tables/TableConfigComponent.h"

#include <cmath>
#include <typeindex>

namespace Quarvel {

namespace {

// "slot: race coins | blank | money, pair lit"; "(spinning)" while a reel moves.
class SlotMachineLine final : public ITerminalLine {
public:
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

// "progress 62%": how full a filled image is, in its node's words; nothing while it is hidden.
class FilledImageLine final : public ITerminalLine {
public:
    std::string Line(const Platform::Component& component) const override {
        const auto& image = static_cast<const Platform::Image&>(component);
        if (image.type != Platform::ImageType::Filled || !image.GetNode().ActiveInHierarchy()) return {};
        std::string words = TerminalLabels::Words(image.GetNode().Name());
        if (words.empty()) words = "fill";
        const long percent = std::lround(static_cast<double>(image.FillAmount()) * 100.0);
        return words + " " + std::to_string(percent) + "%";
    }
};

} // namespace

const ITerminalLine* TerminalLabels::LineGiver(std::type_index type) {
    static const SlotMachineLine slotMachine;
    static const FilledImageLine filledImage;
    if (type == std::type_index(typeid(SlotMachine))) return &slotMachine;
    if (type == std::type_index(typeid(Platform::Image))) return &filledImage;
    return nullptr;
}

std::string TerminalLabels::Line(const Platform::Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const Platform::Component& c = *node.ComponentAt(i);
        if (const ITerminalLine* giver = LineGiver(typeid(c))) {
            std::string line = giver->Line(c);
            if (!line.empty()) return line;
        }
    }
    return {};
}

} // namespace Quarvel
