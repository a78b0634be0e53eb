/*
 * Walks the node trees of the visible windows and builds two things side by side: the text body
 * and the list of numbered controls that later lookups by number, node or path search. Capture
 * sets the order of the sections: advert, windows, world, map, then the guide lines and the chase
 * section. A Walk handles one root and appends straight to the screen's body_ and controls_.
 * Several steps remember byte offsets into body_, so text ahead of a remembered offset must not
 * change length while that offset is still needed.
 */
#include "frontend/terminal/TerminalScreen.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/LoginHelper.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/PointerEvents.h"
#include "platform/PointerRouter.h"
#include "platform/ScrollRect.h"
#include "platform/TestAdvert.h"
#include "frontend/terminal/TerminalLabels.h"
#include "frontend/terminal/TerminalNumbers.h"
#include "frontend/terminal/TerminalReasons.h"
#include "frontend/terminal/TerminalEscapeResultLines.h"
#include "escape/CarSliderControl.h"
#include "frontend/terminal/TerminalChaseLines.h"
#include "frontend/terminal/TerminalResultLines.h"
#include "ui/window/UIComponent.h"
#include "cars/view/EquipmentComponentView.h"
#include "cars/GarageSpotComponent.h"
#include "cars/UnitHelper.h"
#include "core/CurrentScenesComponent.h"
#include "world/IdleInComeComponent.h"
#include "world/view/IdleInComeComponentView.h"
#include "world/WorldComponent.h"
#include "platform/Canvas.h"
#include "stages/MapHelper.h"
#include "stages/view/MapView.h"
#include "world/World.h"
#include "world/WorldEnvironmentComponent.h"

#include <algorithm>
#include <set>

namespace Quarvel {

namespace {

using Platform::Node;

// Null until the client scene and its UIComponent exist; the callers test for that and then report
// nothing.
UIComponent* WindowManager() {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    return client == nullptr ? nullptr : client->GetComponent<UIComponent>();
}

struct Layer {
    const char* name;
    Node* root;
};

// The layers the screen shows, in draw order.
std::vector<Layer> ShownLayers(const UIComponent& ui) {
    // UnderRoot is left out, so its windows are not listed, though IsLayerRoot knows it and PathOf
    // still ends a path there.
    return {{"Normal", ui.NormalRoot.Get()}, {"Fixed", ui.FixedRoot.Get()}, {"PopUp", ui.PopUpRoot.Get()}, {"Other", ui.OtherRoot.Get()}};
}

bool IsLayerRoot(const Node* node) {
    const UIComponent* ui = WindowManager();
    if (ui == nullptr || node == nullptr) return false;
    for (const Node* root : {ui->UnderRoot.Get(), ui->NormalRoot.Get(), ui->FixedRoot.Get(), ui->PopUpRoot.Get(), ui->OtherRoot.Get()})
        if (root == node) return true;
    return false;
}

template <class H>
Platform::Component* HandlerOn(const Node& node) {
    // Finds the handler even when it is switched off: a disabled control must still be listed, and
    // whether it receives events is asked separately.
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (Platform::Component* c = node.ComponentAt(i); Platform::ComponentCast<H>(c) != nullptr) return c;
    return nullptr;
}

template <class H>
Node* Receiver(Node* hit) {
    return TerminalScreen::Receiver<H>(hit);
}

bool Receives(const Platform::Component& c) { return TerminalScreen::Receives(c); }

bool IsControl(const Node& node) {
    return HandlerOn<Platform::PointerClickHandler>(node) || HandlerOn<Platform::PointerDownHandler>(node) ||
           HandlerOn<Platform::BeginDragHandler>(node) || HandlerOn<Platform::DropHandler>(node);
}

std::string OneLine(std::string text) {
    // Body lines are told apart by their newlines, so a text may not bring its own: "Pay\n20"
    // becomes "Pay / 20". The replacement holds no newline, which lets the loop end.
    for (size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, " / ");
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A unit alone ("km/h"), shown after the number it belongs to.
bool IsUnit(std::string_view text) {
    // "km/h" passes; "1/3" does not because of its digits, nor does a capitalised word, so
    // progress counts and ordinary texts keep their own lines.
    return !text.empty() && text.size() <= 8 && text.find('/') != std::string_view::npos &&
           text.find_first_not_of("abcdefghijklmnopqrstuvwxyz/") == std::string_view::npos;
}

// A part's own button while the part is dragged (equipment): the part's line stands for it.
bool Folded(const TerminalControl& c, const Node& node) {
    // Only a disabled control that does nothing but take presses is folded; an enabled button
    // inside a draggable part keeps its own line.
    if (!c.press || c.drag || c.drop || !c.disabled) return false;
    for (const Node* n = node.Parent(); n != nullptr; n = n->Parent())
        if (HandlerOn<Platform::BeginDragHandler>(*n)) return true;
    return false;
}

// The label's text as shown, on one line; empty when it shows none.
std::string ShownText(const Node& node, const Platform::TextLabel*& label) {
    label = node.GetComponent<Platform::TextLabel>();
    if (label == nullptr || !label->IsActiveAndEnabled()) return {};
    return OneLine(label->VisibleText());
}

// The first label with text under the control (itself included) that no nested control owns.
const Platform::TextLabel* Caption(const Node& node, bool top, std::string& text) {
    // The search is depth first in child order and leaves out hidden branches. The flag top lets
    // the starting node past the nested control test, which it would otherwise fail itself.
    if (!node.ActiveSelf() || (!top && IsControl(node))) return nullptr;
    const Platform::TextLabel* label = nullptr;
    text = ShownText(node, label);
    if (!text.empty()) return label;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (const Platform::TextLabel* found = Caption(*node.Child(i), false, text)) return found;
    text.clear();
    return nullptr;
}

int CountControls(const Node& node) {
    if (!node.ActiveSelf()) return 0;
    int n = IsControl(node) ? 1 : 0;
    for (size_t i = 0; i < node.ChildCount(); ++i) n += CountControls(*node.Child(i));
    return n;
}

// A widget's button may carry no label of its own, its caption lying beside it ("Claim" over
// E_GetButton): then the first label under its parent, when the parent holds no other control
// and is not the window's root (whose labels are the window's own).
const Platform::TextLabel* SiblingCaption(const Node& node, const Node& windowRoot, std::string& text) {
    const Node* parent = node.Parent();
    // The count includes the node itself, so 1 means it is alone. With two buttons under one
    // parent the count is 2 and neither borrows a text that might belong to the other. A parent
    // that is itself a control also makes it 2.
    if (parent == nullptr || parent == &windowRoot || CountControls(*parent) != 1) return nullptr;
    return Caption(*parent, true, text);
}

// The handler that decides whether the control can be used: a press first, then drag, then drop.
Platform::Component* PrimaryHandler(const TerminalControl& c, const Node& node) {
    if (Platform::Component* click = HandlerOn<Platform::PointerClickHandler>(node)) return click;
    if (c.press) return HandlerOn<Platform::PointerDownHandler>(node);
    if (c.drag) return HandlerOn<Platform::BeginDragHandler>(node);
    return HandlerOn<Platform::DropHandler>(node);
}

bool Disabled(const Platform::Component* handler) {
    // A Selectable can be enabled and still refuse input, so its own interactable state decides.
    // Other handlers are judged by whether they receive events, and no handler at all counts as
    // disabled.
    if (auto* selectable = Platform::ComponentCast<Platform::Selectable>(handler)) return !selectable->IsInteractable();
    return handler == nullptr || !Receives(*handler);
}

// A tap at the centre goes to another node than the control (or to none).
bool Covered(const TerminalControl& c, Node& node, const Platform::PointerRouter& pointers) {
    // The hit is usually a child such as an image or text, so Receiver climbs from it to the node
    // that would get the event. When nothing is hit it returns null, which also counts as covered.
    // The branch must match the kind of event, since a node above the control may take drags but
    // not clicks.
    Node* hit = pointers.TopmostAt(pointers.ScreenPointOf(node));
    Node* receiver = nullptr;
    if (c.cell)
        receiver = Receiver<Platform::DropHandler>(hit); // through its part, which lies over it
    else if (HandlerOn<Platform::PointerClickHandler>(node))
        receiver = Receiver<Platform::PointerClickHandler>(hit);
    else if (c.press)
        receiver = Receiver<Platform::PointerDownHandler>(hit);
    else if (c.drag)
        receiver = Receiver<Platform::DragHandler>(hit);
    else
        receiver = Receiver<Platform::DropHandler>(hit);
    return receiver != &node;
}

// The faces of a cost button (pay, grey, advert) take turns on one spot: their common parent
// stands for them, so the spot keeps its number as the faces change.
const Node& Anchor(const Node& node) {
    static const char* const faces[] = {"ES_MoneyBtn", "ES_MoneyGrayBtn", "ES_AdGetBtn", "ES_GemBtn",
                                        "ES_GemGrayBtn", "ES_GetBtn", "ES_GetGrayBtn"};
    // The node's own name is tested first, then its ancestors. A control in ES_MoneyBtn and one in
    // ES_MoneyGrayBtn under the same parent both give that parent, whose instance id then stands
    // for the spot in Number. A control within no such face stands for itself.
    for (const Node* n = &node; n != nullptr; n = n->Parent())
        for (const char* face : faces)
            if (n->Name() == face) return n->Parent() != nullptr ? *n->Parent() : node;
    return node;
}

// The widget a text belongs to: its nearest node named as one ("ES_incomeUpgrade").
const Node* WidgetOf(const Node& node) {
    // Starts at the parent, so a label that is itself named this way belongs to the widget around
    // it.
    for (const Node* n = node.Parent(); n != nullptr; n = n->Parent())
        if (n->Name().starts_with("ES_")) return n;
    return nullptr;
}

bool IsWithin(const Node& node, const Node& ancestor) {
    // A node counts as within itself, so a control that is the widget's own node also matches.
    for (const Node* n = &node; n != nullptr; n = n->Parent())
        if (n == &ancestor) return true;
    return false;
}

} // namespace

bool TerminalScreen::Receives(const Platform::Component& c) {
    auto* b = Platform::ComponentCast<Platform::Behaviour>(&c);
    // A component that is no Behaviour has no enabled state, so being alive is enough.
    return c.IsAlive() && (b == nullptr || b->IsActiveAndEnabled());
}

std::string TerminalControl::Line() const {
    // The handle may have emptied since the capture; the line then still reads, with "?" as the
    // last resort for a name.
    const std::string name = node ? node->Name() : std::string("?");
    std::string line = std::to_string(number) + ") ";
    if (cell)
        ; // a cell takes drops, and "(drag)" after its part says it can be dragged
    else if (slide)
        line += "slide: ";
    else if (drag && drop)
        line += "drag/drop: ";
    else if (drag)
        line += "drag: ";
    else if (drop)
        line += "drop: ";
    line += !label.empty() ? label : caption.empty() ? name : caption;
    if (cell && drag) line += " (drag)";
    if (cell && press) line += " (press)";
    if (toggle >= 0) line += toggle ? " [on]" : " [off]";
    if (disabled) line += reason.empty() ? " (disabled)" : " (disabled: " + reason + ")";
    if (covered && !windowCovered) line += " (covered)";
    return line;
}

std::string TerminalControl::Name() const {
    const std::string& words = !label.empty() ? label : !caption.empty() ? caption : node ? node->Name() : label;
    // npos is the largest value, so the smaller of the two finds is the first separator, or the
    // whole text when there is none. "draw a part: $ 20" is cut at 11 and gives "draw a part".
    return words.substr(0, std::min(words.find(": "), words.find(" (")));
}

bool TerminalControl::Named(std::string_view name) const {
    if ((!caption.empty() && caption == name) || (!label.empty() && label == name) || (node && node->Name() == name)) return true;
    if (!partName.empty() && partName == name) return true;
    // A label that goes on with a price or a note ("draw a part: $ 20", "bin (sells ...)") also
    // answers to what comes before it, which does not change as the price does.
    const size_t end = std::min(label.find(": "), label.find(" ("));
    // Only a label with a separator gets here with a usable end. The empty name is refused so that
    // a label starting with a separator cannot answer to it.
    return !name.empty() && end != std::string::npos && std::string_view(label).substr(0, end) == name;
}

// One window's walk: its lines and controls, in draw order.
struct TerminalScreen::Walk {
    const Platform::PointerRouter& pointers;
    TerminalNumbers& numbers;
    TerminalScreen& screen;
    const Node& windowRoot;
    std::set<int>& numbered; // the numbers on screen so far
    // Labels already read into a control's line. They are compared by pointer, so another label
    // with an equal text is not dropped on their account.
    std::vector<const Platform::TextLabel*> captions;
    std::vector<std::pair<size_t, size_t>> lines; // each control line: where it starts, its control
    std::string lastText; // shadows repeat the text they stand under: shown once
    const Node* lastParent = nullptr; // a shadow is a sibling; equal texts elsewhere all show
    const Node* lastControl = nullptr; // a widget may repeat its control's caption beside it
    size_t numberEnd = std::string::npos; // the end of the body when its last line is a number

    // Tests run from narrow to wide: a shadow beside the last text, then a widget repeating its
    // control's caption, then a unit to join to a number. Only what passes all three gets a line
    // of its own.
    void Text(const std::string& text, const Node& node) {
        if (text == lastText && node.Parent() == lastParent) return;
        const Node* widget = WidgetOf(node);
        if (text == lastText && lastControl != nullptr && widget != nullptr && IsWithin(*lastControl, *widget)) return;
        lastParent = node.Parent();
        lastText = text;
        // numberEnd equals the body's size only while the number is still the last line. The unit
        // goes in before that line's newline, so "  120" followed by "km/h" reads "  120 km/h".
        // Clearing numberEnd keeps a second unit from joining as well.
        if (IsUnit(text) && numberEnd == screen.body_.size()) {
            screen.body_.insert(screen.body_.size() - 1, " " + text);
            numberEnd = std::string::npos;
            return;
        }
        screen.body_ += "  " + TerminalLabels::Text(node, text) + "\n";
        numberEnd = TerminalLabels::IsBareNumber(text) ? screen.body_.size() : std::string::npos;
    }

    // Gathers a control's facts in the order they depend on each other: the caption feeds the
    // label, the label feeds the number, and the line needs all of them together with the reason
    // and the toggle state.
    void Control(Node& node, const std::string& path) {
        TerminalControl c;
        c.node = &node;
        c.path = path;
        c.press = HandlerOn<Platform::PointerClickHandler>(node) || HandlerOn<Platform::PointerDownHandler>(node);
        c.drag = HandlerOn<Platform::BeginDragHandler>(node) != nullptr;
        c.drop = HandlerOn<Platform::DropHandler>(node) != nullptr;
        c.cell = TerminalLabels::IsCell(node);
        c.slide = node.GetComponent<CarSliderControl>() != nullptr;
        const Platform::TextLabel* label = nullptr;
        if (c.cell) {
            Node* part = TerminalLabels::CellPart(node);
            c.part = part;
            c.partName = part == nullptr ? std::string() : TerminalLabels::Part(*part);
            // For a cell the drag belongs to the part, so this replaces what was found on the
            // cell's own node. An empty cell, or a part whose handler is off, cannot be dragged.
            const Platform::Component* drag = part == nullptr ? nullptr : HandlerOn<Platform::BeginDragHandler>(*part);
            c.drag = drag != nullptr && Receives(*drag);
            // A part that is not equipment (a reward) is tapped: its own button takes the press.
            Node* tap = part == nullptr ? nullptr : part->Find("EG_BaseItem/E_Item");
            auto* button = tap == nullptr ? nullptr : tap->GetComponent<Platform::Button>();
            // A cell can be pressed only through a part's button that would act now; c.press is
            // then set from this handle, so the two always agree.
            if (button != nullptr && button->IsInteractable() && Receives(*button)) c.button = tap;
            c.press = c.button.Get() != nullptr;
        } else if (node.GetComponent<Platform::ScrollRect>() == nullptr) {
            // A list's labels are its entries': they show as its lines, not as its caption.
            label = Caption(node, true, c.caption);
            if (label == nullptr) label = SiblingCaption(node, windowRoot, c.caption);
        }
        if (label != nullptr) captions.push_back(label);
        // A cell is judged by its drop handler alone, so an empty cell that takes drops is not
        // shown as disabled.
        c.disabled = Disabled(c.cell ? HandlerOn<Platform::DropHandler>(node) : PrimaryHandler(c, node));
        // Makes the caption the last text shown, so that its shadow or a repeat in the same widget
        // is skipped by Text. This is done before the Folded test: a folded button must not leave
        // its caption behind as a loose line.
        lastText = c.caption;
        lastParent = label != nullptr ? label->GetNode().Parent() : nullptr;
        lastControl = &node;
        numberEnd = std::string::npos;
        if (Folded(c, node)) return;
        c.covered = Covered(c, node, pointers);
        c.label = TerminalLabels::Control(node, c.caption);
        c.reason = TerminalReasons::WhyGreyed(node);
        // A known reason outranks the handler: a grey face may hold a button that still takes
        // presses, yet the line should say it does nothing.
        if (!c.reason.empty()) c.disabled = true;
        if (auto* toggle = node.GetComponent<Platform::Toggle>()) c.toggle = toggle->IsOn() ? 1 : 0;
        Number(c);
        // Both positions are taken before anything is appended: the start of the line about to be
        // written and the index the control is about to get. MarkCovered relies on this pairing.
        lines.push_back({screen.body_.size(), screen.controls_.size()});
        screen.body_ += "  " + c.Line() + "\n";
        screen.controls_.push_back(std::move(c));
    }

    void Number(TerminalControl& c) {
        // The anchor's id comes first and the node's own id second, so the faces of one cost
        // button are presented as the same spot. Name and label must already be filled in.
        c.number = numbers.Take(Anchor(*c.node).GetInstanceID(), c.node->GetInstanceID(), c.Name(), c.label, numbered);
    }

    // Every control of the window is covered (a window over it): the heading says so once.
    void MarkCovered(size_t heading) {
        if (lines.empty()) return;
        // One control that can be reached is enough to leave the window as it is, with the covered
        // ones marked on their own lines.
        for (const auto& [at, control] : lines)
            if (!screen.controls_[control].covered) return;
        // The saved offsets refer to the old body, so a new string is built from it piece by
        // piece. "PopUp: A" over "1) OK (covered)" becomes "PopUp: A (covered)" over "1) OK".
        std::string body = screen.body_.substr(0, heading) + " (covered)";
        size_t from = heading;
        for (const auto& [at, control] : lines) {
            TerminalControl& c = screen.controls_[control];
            body += screen.body_.substr(from, at - from);
            const size_t end = screen.body_.find('\n', at);
            c.windowCovered = true;
            body += "  " + c.Line();
            // Stops at the newline, not after it, so the next piece copied brings the line's
            // ending along.
            from = end;
        }
        screen.body_ = body + screen.body_.substr(from);
    }

    void Visit(Node& node, const std::string& path) {
        // ActiveSelf is enough here, because the callers check the root's place in the hierarchy
        // or its parent, and the walk never goes below an inactive node.
        if (!node.ActiveSelf()) return;
        // Result lines are tried before anything else, since a node read this way is finished: its
        // children are not visited and would otherwise repeat the same texts.
        std::string read = TerminalResultLines::Line(node);
        if (read.empty()) read = TerminalEscapeResultLines::Line(node);
        if (std::string line = std::move(read); !line.empty()) {
            screen.body_ += "  " + line + "\n"; // its texts, none a control, are read into the line
            return;
        }
        if (IsControl(node)) Control(node, path);
        // Comes after Control, which has to see the cell first. Going on would list the part
        // inside as a second control.
        if (TerminalLabels::IsCell(node)) return; // its part's texts are the cell's line
        const std::string line = TerminalLabels::Line(node);
        if (!line.empty()) {
            screen.body_ += "  " + line + "\n";
            numberEnd = std::string::npos;
        }
        // A node with a line of its own says its text there.
        const Platform::TextLabel* label = nullptr;
        std::string text = line.empty() ? ShownText(node, label) : std::string();
        if (!text.empty() && std::find(captions.begin(), captions.end(), label) == captions.end()) Text(text, node);
        // Children are visited in sibling order, which is the order they are drawn in, and the
        // path grows by one name at each level.
        for (Node* child : node.Children()) Visit(*child, path + "/" + child->Name());
    }
};

std::vector<TerminalScreen::ShownWindow> TerminalScreen::VisibleWindows() {
    std::vector<ShownWindow> shown;
    const UIComponent* ui = WindowManager();
    if (ui == nullptr) return shown;
    for (const Layer& layer : ShownLayers(*ui)) {
        if (layer.root == nullptr) continue;
        for (size_t i = 0; i < layer.root->ChildCount(); ++i) {
            Node* root = layer.root->Child(i);
            if (!root->ActiveInHierarchy()) continue;
            // The manager keeps windows and the layer keeps nodes, so the two are matched by root.
            // Walking the layer's children, not the manager's entries, is what gives the draw
            // order.
            bool visible = std::any_of(ui->visibleWindowsDic.begin(), ui->visibleWindowsDic.end(),
                                       [&](const auto& entry) { return entry.second && entry.second->UITransform() == root; });
            // A window whose opening runs for a while (a countdown) is on screen meanwhile.
            visible = visible || std::any_of(ui->allWindows.begin(), ui->allWindows.end(), [&](const auto& entry) {
                          return entry.second && entry.second->isShowing && entry.second->UITransform() == root;
                      });
            if (visible) shown.push_back({layer.name, root});
        }
    }
    return shown;
}

bool TerminalScreen::TimeRunsOnlyWithCommands() {
    const UIComponent* ui = WindowManager();
    if (ui == nullptr) return false;
    // Looks only at the visible set, so a window that is still opening does not hold the clock
    // yet.
    return std::any_of(ui->visibleWindowsDic.begin(), ui->visibleWindowsDic.end(),
                       [](const auto& entry) { return entry.second && entry.second->timeRunsOnlyWithCommands; });
}

TerminalScreen TerminalScreen::Capture(const Platform::PointerRouter& pointers, TerminalNumbers& numbers) {
    TerminalScreen screen;
    CaptureAdvert(screen, pointers, numbers);
    std::set<int> numbered;
    // The advert's Close already has its number, so it is entered before the windows are walked.
    for (const TerminalControl& c : screen.controls_) numbered.insert(c.number);
    std::vector<std::pair<const Node*, size_t>> windowEnds;
    for (const ShownWindow& window : VisibleWindows()) {
        screen.windows_.emplace_back(window.root);
        screen.body_ += std::string(window.layer) + ": " + window.root->Name();
        // Taken before the newline, so that MarkCovered can add its note to the end of the
        // heading.
        const size_t heading = screen.body_.size();
        screen.body_ += "\n";
        // A new Walk for each window keeps captions and the last shown text from hiding an equal
        // text in the next one; only the set of numbers is shared.
        Walk walk{pointers, numbers, screen, *window.root, numbered, {}, {}, {}};
        walk.Visit(*window.root, window.root->Name());
        walk.MarkCovered(heading);
        // Read after MarkCovered, which changes the body's length. The world and map sections
        // change only what follows the windows, so these ends still hold when AddGuideLines uses
        // them.
        windowEnds.emplace_back(window.root, screen.body_.size());
    }
    CaptureWorld(screen, pointers, numbers);
    CaptureMap(screen, pointers, numbers);
    AddGuideLines(screen, pointers, windowEnds);
    // windows_ also holds the advert's panel and the world and map roots, so this appears only
    // when none of the sections found a root. The chase section is added afterwards and therefore
    // survives the replacement.
    if (screen.windows_.empty()) screen.body_ = "(no window shown)\n";
    screen.body_ += TerminalChaseLines::Section();
    return screen;
}

void TerminalScreen::CaptureAdvert(TerminalScreen& screen, const Platform::PointerRouter& pointers, TerminalNumbers& numbers) {
    const Platform::TestAdvert* advert = Platform::TestAdvert::Live();
    Node* panel = advert == nullptr ? nullptr : advert->Panel();
    Node* close = panel == nullptr || !panel->ActiveInHierarchy() ? nullptr : panel->Find("Close");
    if (close == nullptr) return;
    screen.body_ += advert->Heading() + "\n";
    screen.windows_.emplace_back(panel);
    std::set<int> numbered;
    // The panel is passed as the window's root while only Close is visited. A Close directly under
    // it therefore cannot borrow one of the panel's own texts as its caption.
    Walk walk{pointers, numbers, screen, *panel, numbered, {}, {}, {}};
    walk.Visit(*close, panel->Name() + "/" + close->Name());
}

// Each step towards the world may be missing while scenes load, so a null is carried down to one
// test. The income label and the car's widget are found separately, and either can be listed
// without the other.
void TerminalScreen::CaptureWorld(TerminalScreen& screen, const Platform::PointerRouter& pointers, TerminalNumbers& numbers) {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    WorldComponent* worlds = current == nullptr ? nullptr : WorldComponentSystem::Of(*current);
    World* world = worlds == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*worlds);
    if (world == nullptr || !world->isShow) return;
    std::vector<Node*> roots;
    IdleInComeComponent* income = WorldComponentSystem::GetInCome(*worlds);
    auto* label = income == nullptr ? nullptr : income->GetComponent<IdleInComeComponentView>();
    if (label != nullptr && label->templateObjTransform) roots.push_back(label->templateObjTransform.Get());
    Unit* player = UnitHelper::GetMyUnit(*client);
    auto* spots = player == nullptr ? nullptr : player->GetComponent<GarageSpotComponent>();
    ESEquipment* widget = spots == nullptr ? nullptr : EquipmentComponentViewSystem::GetWidget(GarageSpotComponentSystem::GetUnit(*spots));
    ESEquipmentViewComponent* widgetView = widget == nullptr ? nullptr : widget->GetComponent<ESEquipmentViewComponent>();
    if (widgetView != nullptr && widgetView->uiTransform) roots.push_back(widgetView->uiTransform.Get());
    if (roots.empty()) return;
    screen.body_ += "World:\n";
    const size_t listed = screen.body_.size();
    std::set<int> numbered;
    // Numbers of the advert and the windows are collected again from the controls, because the set
    // used in Capture is not passed in.
    for (const TerminalControl& c : screen.controls_) numbered.insert(c.number);
    for (Node* root : roots) {
        if (!root->ActiveInHierarchy()) continue;
        screen.windows_.emplace_back(root);
        Walk walk{pointers, numbers, screen, *root, numbered, {}, {}, {}};
        walk.Visit(*root, root->Name());
    }
    // Only the text below the heading is folded. This shortens the body, which is harmless here
    // because these walks' saved offsets are no longer used; the controls themselves are
    // untouched.
    screen.body_.replace(listed, std::string::npos, CountRepeats(std::string_view(screen.body_).substr(listed)));
}

// Income pop-ups fly several at a time: "+$2" four times reads as "+$2 (x4)".
std::string TerminalScreen::CountRepeats(std::string_view lines) {
    // Only neighbours are merged: the lines a, a, b, a give "a (x2)", "b", "a". The view last
    // points into the caller's text, which therefore has to stay unchanged during the call.
    std::string out;
    std::string_view last;
    int repeats = 0;
    auto flush = [&] {
        if (repeats == 0) return;
        out += last;
        if (repeats > 1) out += " (x" + std::to_string(repeats) + ")";
        out += '\n';
    };
    while (!lines.empty()) {
        const size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        // A last line without a newline uses up the rest, so the loop ends; flush still gives it
        // one.
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        if (repeats > 0 && line == last) {
            ++repeats;
            continue;
        }
        flush();
        last = line;
        repeats = 1;
    }
    // The loop writes a run only when a different line follows, so the final run is written here.
    // With no input repeats is 0 and nothing is added.
    flush();
    return out;
}

void TerminalScreen::CaptureMap(TerminalScreen& screen, const Platform::PointerRouter& pointers, TerminalNumbers& numbers) {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    EntityScene* current = client == nullptr ? nullptr : CurrentScenesComponentSystem::CurrentScene(*client);
    World* world = current == nullptr ? nullptr : WorldComponentSystem::GetCurrent(*current);
    // While the idle world is shown this stays null, so the map section and the world section do
    // not both appear.
    Node* map = current == nullptr || (world != nullptr && world->isShow) ? nullptr : MapViewSystem::GetCurrentObject(*current);
    if (map == nullptr || !map->ActiveInHierarchy()) return;
    // The idle world's own map is the world's section.
    WorldEnvironmentComponent* env = world == nullptr ? nullptr : WorldSystem::GetEnvironment(*world);
    const Map* shown = MapHelper::GetCurrent(*current);
    // Even with the world hidden, a current map that is the world's own is passed over; both ids
    // must be known for the comparison.
    if (env != nullptr && shown != nullptr && WorldEnvironmentComponentSystem::GetCurrentMapId(*env) == shown->configId) return;
    std::vector<Node*> roots;
    for (Platform::Canvas* canvas : map->GetComponentsInChildren<Platform::Canvas>(false))
        if (canvas->renderMode == Platform::RenderMode::WorldSpace) roots.push_back(&canvas->GetNode());
    if (roots.empty()) return;
    const size_t heading = screen.body_.size();
    screen.body_ += "Map:\n";
    const size_t listed = screen.body_.size();
    std::set<int> numbered;
    for (const TerminalControl& c : screen.controls_) numbered.insert(c.number);
    for (Node* root : roots) {
        screen.windows_.emplace_back(root);
        Walk walk{pointers, numbers, screen, *root, numbered, {}, {}, {}};
        walk.Visit(*root, root->Parent() == nullptr ? root->Name() : root->Parent()->Name() + "/" + root->Name());
    }
    // Whether the canvases hold anything is known only after walking them. If no line was added,
    // the body is cut back to where the heading began.
    if (screen.body_.size() == listed) screen.body_.resize(heading);
}

std::vector<Platform::Node*> TerminalScreen::Windows() const {
    std::vector<Node*> roots;
    // Handles whose nodes were destroyed since the capture are skipped, so the result can be
    // shorter than windows_ but holds no null.
    for (const auto& root : windows_)
        if (root) roots.push_back(root.Get());
    return roots;
}

const TerminalControl* TerminalScreen::WithNumber(int number) const {
    // The returned pointer leads into controls_, so it is valid only as long as this screen is.
    for (const TerminalControl& c : controls_)
        if (c.number == number) return &c;
    return nullptr;
}

const TerminalControl* TerminalScreen::ControlOf(const Platform::Node* node) const {
    // The outer loop climbs the tree, so the nearest control wins: a node in a button inside a
    // draggable panel gives the button. A node inside a held part gives its cell.
    for (const Node* n = node; n != nullptr; n = n->Parent())
        for (const TerminalControl& c : controls_)
            if (c.node.Get() == n || (c.part && c.part.Get() == n)) return &c;
    return nullptr;
}

Platform::Node* TerminalScreen::FindPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view window = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Node* root : Windows()) {
        // Several roots may share a name. One that lacks the node, or has it inactive, does not
        // end the search, so a later root can still answer. A path without a slash means the root
        // itself.
        if (root->Name() != window) continue;
        Node* node = rest.empty() ? root : root->Find(rest);
        if (node != nullptr && node->ActiveInHierarchy()) return node;
    }
    return nullptr;
}

std::string TerminalScreen::PathOf(const Platform::Node& node) {
    std::string path = node.Name();
    for (const Node* n = &node; n->Parent() != nullptr; n = n->Parent()) {
        // The name below the layer root is the window's, so the path stops there, in the form
        // FindPath takes: "UI_Setting/Panel". A node under no layer root climbs to the top and
        // gets its full path instead.
        if (IsLayerRoot(n->Parent())) return path;
        path = n->Parent()->Name() + "/" + path;
    }
    return node.Path();
}

} // namespace Quarvel
