/*
 * Plays the game through lines of text. A line becomes a command, which resolves its controls
 * against a freshly captured screen, acts through the pointer router or the debug console, runs
 * frames and shows the screen if it changed. A late frame hook prints what happens without a
 * command, such as windows changing and chase news. Output and screens share the record of what
 * was printed last, which decides whether a screen is worth printing again. A run waits for the
 * start-up, plays the script, then takes typed lines, or goes on silently when there is no input.
 */
#include "frontend/terminal/TerminalFrontEnd.h"
#include "platform/TestAdvert.h"

#include "escape/CarSliderControl.h"
#include "platform/RectTransform.h"

#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/Global.h"
#include "core/LoginHelper.h"
#include "core/SaveIOComponent.h"
#include "core/StartupMilestones.h"
#include "platform/Camera.h"
#include "platform/Console.h"
#include "platform/Host.h"
#include "platform/RatingPrompt.h"
#include "platform/Layout.h"
#include "platform/PointerEvents.h"
#include "platform/PointerRouter.h"
#include "ui/widget/ESWidgetHelper.h"
#include "frontend/terminal/TerminalInput.h"
#include "frontend/terminal/TerminalChaseLines.h"
#include "frontend/terminal/TerminalEscapeResultLines.h"
#include "frontend/terminal/TerminalResultLines.h"
#include "frontend/terminal/TerminalStatus.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace Quarvel {

namespace {

using Platform::Node;

// Frames a script waits for the start-up to end before it gives up (a minute of game time).
constexpr long MaxStartupFrames = 3600;
constexpr double MaxWaitSeconds = 86400;
constexpr double MaxHoldSeconds = 3600;
constexpr int DragSteps = 5;

// The result is a view into the caller's text, so it lasts only as long as that text.
std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Digits only: "-1" and "1.5" are not numbers here, and neither is "3 1".
bool IsNumber(std::string_view text) { return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos; }

// Also reads screen points and slider shares. The whole text must be used up, so "1.5s" and "+1"
// are refused. The finite test is needed because "inf" and "nan" parse without an error.
std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Words split at blanks; "..." keeps blanks inside one word.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        // The quotes stay on the word, for Unquote to take off once the words are joined again. A
        // quote that never closes takes the rest of the text. Only a quote at the start of a word
        // counts.
        if (text[i] == '"') {
            size_t close = text.find('"', i + 1);
            size_t end = close == std::string_view::npos ? text.size() : close + 1;
            word = std::string(text.substr(i, end - i));
            i = end;
        } else {
            size_t end = text.find_first_of(" \t", i);
            if (end == std::string_view::npos) end = text.size();
            word = std::string(text.substr(i, end - i));
            i = end;
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Joins the words from index "from" up to but not including "to", with one blank between them.
std::string Join(const std::vector<std::string>& words, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to; ++i) text += (i > from ? " " : "") + words[i];
    return text;
}

std::string Unquote(std::string_view text) {
    text = Trim(text);
    // Takes off one pair of quotes and leaves a single unmatched quote in place.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::string(text);
}

std::string Describe(const Platform::PressResult& result) {
    if (result.outcome != Platform::PressOutcome::Blocked) return Platform::PressOutcomeName(result.outcome);
    // The blocking node may be gone by now; the path kept in the result then names it.
    if (Node* blocker = result.blocker.Get()) return "blocked by " + TerminalScreen::PathOf(*blocker);
    return "blocked by " + (result.blockerPath.empty() ? std::string("nothing") : result.blockerPath);
}

// The numbers on screen, for a refusal of one that is not.
std::string Range(const std::vector<TerminalControl>& controls) {
    if (controls.empty()) return "none on screen";
    int low = controls.front().number, high = low;
    for (const TerminalControl& c : controls) {
        low = std::min(low, c.number);
        high = std::max(high, c.number);
    }
    if (controls.size() == 1) return std::to_string(low) + " is the only one on screen";
    // Only the ends of the range: a number between them may be free, since controls keep their
    // numbers while others leave.
    return std::to_string(low) + " to " + std::to_string(high) + " on screen";
}

double Money() {
    EntityScene* client = ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone);
    return client == nullptr ? 0 : NumericHelper::GetMoney(*client);
}

bool StartupFailed() {
    Global* global = Global::Instance();
    return global != nullptr && global->StartupFailed();
}

} // namespace

TerminalFrontEnd::TerminalFrontEnd(Platform::Host& host, Platform::Console& console, std::ostream& out)
    : host_(host), console_(console), out_(out) {
    // The latest front end becomes the one that the static window handlers reach.
    live_ = this;
    // Prompts asked before this point are counted as shown, so only later ones print a line.
    ratingsShown_ = Platform::RatingPrompt::Instance().Openings().size();
    // While a console command runs, its output is held back, because Console does not know until
    // the end whether it is an answer or the reason for a refusal.
    console_.SetOutput([this](std::string_view line) {
        if (capturing_)
            captured_.emplace_back(line);
        else
            Print(line);
    });
    // Windows are checked before the chase news, so a screen that has just appeared prints ahead
    // of the news of the same frame.
    hooks_.push_back(host_.AddFrameHook(Platform::FramePhase::LateFrame, [this] {
        WatchWindows();
        for (const std::string& line : TerminalChaseLines::News()) Print(line);
        // One line at the first failed save (and at each new reason), not at every autosave.
        if (SaveIOComponent::saveFailureSerial != saveFailureShown_) {
            saveFailureShown_ = SaveIOComponent::saveFailureSerial;
            if (const std::string notice = SaveIOComponentSystem::FailureNotice(); !notice.empty()) Print(notice);
        }
        // The device's rating prompt has no screen here: a line says it was asked.
        if (Platform::RatingPrompt::Instance().Openings().size() > ratingsShown_) {
            ratingsShown_ = Platform::RatingPrompt::Instance().Openings().size();
            Print("the rating prompt was asked");
        }
        // A negative end means no cap.
        if (capEnd_ >= 0 && host_.FrameCount() >= capEnd_) host_.Quit();
    }));
}

TerminalFrontEnd::~TerminalFrontEnd() {
    // A newer front end may have taken the place, and then it keeps it.
    if (live_ == this) live_ = nullptr;
    // The hooks and the console's output function hold this object's address, so both must go
    // before the object does.
    for (int hook : hooks_) host_.RemoveFrameHook(hook);
    console_.SetOutput(nullptr);
}

void TerminalFrontEnd::CapFrames(long frames) {
    capEnd_ = host_.FrameCount() + std::max(0L, frames);
    // With nothing left to run it quits here, since the hook would see the cap only after one more
    // frame.
    if (frames <= 0 && !host_.HasQuit()) host_.Quit();
}

void TerminalFrontEnd::Print(std::string_view text) {
    out_ << text << '\n';
    out_.flush();
    // Marks that something now stands below the last screen, so the next Show prints the screen
    // again even if it is unchanged.
    otherOutput_ = true;
}

// ---- the screen

TerminalScreen TerminalFrontEnd::Capture() {
    // Pending layout changes are applied first; otherwise the capture would read positions that
    // are out of date.
    Platform::LayoutRebuilder::RebuildAll();
    return TerminalScreen::Capture(host_.Pointers(), numbers_);
}

std::string TerminalFrontEnd::Screen() {
    TerminalScreen screen = Capture();
    char head[160];
    const Platform::Vec2 size = Platform::Screen::Size();
    // What changes with every frame must stay in front of ", screen ", because Identity cuts
    // there. A changing value placed after it would make each screen look new.
    std::snprintf(head, sizeof head, "== frame %lld, time %.2f s, screen %.0fx%.0f", static_cast<long long>(host_.FrameCount()),
                  host_.Time(), size.x, size.y);
    std::string text = head;
    for (const auto& [name, value] : TerminalStatus::Values()) text += ", " + name + " " + value;
    if (TerminalScreen::TimeRunsOnlyWithCommands()) text += ", time runs only with commands";
    return text + "\n" + screen.Body();
}

std::string TerminalFrontEnd::Identity(const std::string& screen) {
    // For "== frame 120, time 2.00 s, screen 1080x1920, ..." it keeps the text from ", screen "
    // on, so two screens that differ only in frame and time compare equal.
    size_t at = screen.find(", screen ");
    return at == std::string::npos ? screen : screen.substr(at);
}

void TerminalFrontEnd::Show(bool asked) {
    if (quiet_) return;
    std::string screen = Screen();
    std::string identity = Identity(screen);
    // The same screen is printed again only if other output has come since; "look" then gets a
    // note in place of a repeat.
    if (identity == lastScreen_ && !otherOutput_) {
        // A note, not the screen again; it leaves the screen the last thing worth repeating.
        if (asked) out_ << "(no change since the screen above)\n" << std::flush;
        return;
    }
    out_ << screen << std::flush;
    // Set after the print: from here the screen is the last thing on the terminal.
    lastScreen_ = std::move(identity);
    otherOutput_ = false;
}

void TerminalFrontEnd::WatchWindows() {
    std::vector<int64_t> shown;
    for (const TerminalScreen::ShownWindow& window : TerminalScreen::VisibleWindows()) shown.push_back(window.root->GetInstanceID());
    // Compares the windows' ids in order, so a new order counts as a change too. Both the frame
    // hook and the window events come here, and whichever is second finds no difference and prints
    // nothing.
    if (shown == shownWindows_) return;
    shownWindows_ = std::move(shown);
    Show();
}

void TerminalFrontEnd::WindowsChanged() {
    // With no front end alive the event passes without effect.
    if (live_ != nullptr) live_->WatchWindows();
}

KivTask<> ShowWindowEventTerminalShow::Run(EntityScene&, ShowWindowEvent) {
    TerminalFrontEnd::WindowsChanged();
    co_return;
}

KivTask<> HideWindowEventTerminalShow::Run(EntityScene&, HideWindowEvent) {
    TerminalFrontEnd::WindowsChanged();
    co_return;
}

// ---- naming controls

TerminalFrontEnd::Target TerminalFrontEnd::Resolve(std::string_view text, const TerminalScreen& screen) const {
    // Tries a number, then a path, then a name, and stops at the first form that the text has. A
    // failure leaves the node null and says why; the control is null when a path leads to a node
    // that is no control.
    const std::string name = Unquote(text);
    const auto& controls = screen.Controls();
    if (name.empty()) return {nullptr, "no control named: give its number, path or name"};
    if (IsNumber(name)) {
        // Nine digits fit an int, the largest being 999999999. A longer number would make stoi
        // throw, so it is looked up as 0.
        const int number = name.size() > 9 ? 0 : std::stoi(name);
        if (const TerminalControl* c = screen.WithNumber(number)) return {c->node.Get(), {}, c};
        // A number is never handed on: the one typed from an older screen names what went.
        if (std::string gone = numbers_.LastLine(number); !gone.empty())
            return {nullptr, "control " + name + " (" + gone + ") is no longer on screen"};
        return {nullptr, "no control " + name + ": " + Range(controls)};
    }
    // Any slash makes the text a path, so a control with a slash in its caption has to be given by
    // number or path.
    if (name.find('/') != std::string::npos) {
        if (Node* node = screen.FindPath(name)) return {node, {}, screen.ControlOf(node)};
        return {nullptr, "no node " + name + " in the visible windows"};
    }
    std::vector<const TerminalControl*> fits;
    for (const TerminalControl& c : controls)
        if (c.Named(name)) fits.push_back(&c);
    // Of several alike, the one a finger reaches: a window over the others hides theirs.
    std::vector<const TerminalControl*> reached;
    for (const TerminalControl* c : fits)
        if (!c->covered) reached.push_back(c);
    // Narrows the choice only when exactly one fit is uncovered. With none or several, the full
    // list stays, and the refusal below names them all.
    if (fits.size() > 1 && reached.size() == 1) fits = reached;
    if (fits.size() == 1) return {fits.front()->node.Get(), {}, fits.front()};
    if (fits.empty()) return {nullptr, "no control named \"" + name + "\" on screen"};
    std::string why = "\"" + name + "\" fits " + std::to_string(fits.size()) + " controls:";
    for (size_t i = 0; i < fits.size(); ++i)
        why += (i > 0 ? ", " : " ") + std::to_string(fits[i]->number) + ") " + fits[i]->path;
    return {nullptr, why + "; name one by its number or path"};
}

std::string TerminalFrontEnd::Called(const Target& target) {
    // The control's name is preferred; a node that is no control goes by its path.
    if (target.control != nullptr) return target.control->Name();
    return target.node == nullptr ? std::string("nothing") : TerminalScreen::PathOf(*target.node);
}

// ---- commands

TerminalFrontEnd::Result TerminalFrontEnd::Execute(std::string_view line) {
    std::string_view text = Trim(line);
    if (text.empty() || text == "look") {
        Show(true);
        return {};
    }
    if (text.front() == '#') return {};
    // A bare number is tested before the verbs and presses at once.
    if (IsNumber(text)) return Press(text, 0);
    size_t split = text.find_first_of(" \t");
    std::string_view verb = text.substr(0, split);
    std::string_view rest = split == std::string_view::npos ? std::string_view{} : Trim(text.substr(split));
    // The verbs win over controls and console commands of the same name: a button called "help"
    // needs "press help".
    if (verb == "press") return Press(rest, 0);
    if (verb == "hold") return Hold(rest);
    if (verb == "drag") return Drag(rest);
    if (verb == "tap") return Tap(rest);
    if (verb == "slide") return Slide(rest);
    if (verb == "wait") return Wait(rest);
    if (verb == "help") {
        Help();
        return {};
    }
    if (verb == "quit") {
        // Kept apart from the host's own quit, so that RunLines can end right after this command.
        quitAsked_ = true;
        if (!host_.HasQuit()) host_.Quit();
        return {};
    }
    // Comes after the verbs and before the console, to which everything unmatched goes.
    if (NamesControl(text)) return Press(text, 0);
    return Console(text);
}

bool TerminalFrontEnd::NamesControl(std::string_view text) {
    // The console's commands keep their names; a caption alone presses (or lists the ones it fits).
    const std::string verb(text.substr(0, text.find_first_of(" \t")));
    // Only the first word is compared: if the console has a command "money", then "money shop"
    // goes to the console even when a control has that name.
    for (const Platform::Console::Command& command : console_.Commands())
        if (command.name == verb) return false;
    const std::string name = Unquote(text);
    const TerminalScreen screen = Capture();
    return std::any_of(screen.Controls().begin(), screen.Controls().end(), [&](const TerminalControl& c) { return c.Named(name); });
}

TerminalFrontEnd::Result TerminalFrontEnd::Press(std::string_view argument, double holdSeconds) {
    // A hold time of 0 means a plain press; anything above it is a long press. Hold reaches this
    // method too, so the messages need the right verb.
    const char* verb = holdSeconds > 0 ? "hold" : "press";
    if (Trim(argument).empty()) return {false, std::string(verb) + " needs a control: its number, path or name"};
    const TerminalScreen screen = Capture();
    Target target = Resolve(argument, screen);
    if (target.node == nullptr) return {false, target.why};
    const TerminalControl* control = target.control;
    // The game would take the tap and do nothing: the terminal says why instead.
    if (control != nullptr && !control->reason.empty()) return {false, control->Name() + " is disabled: " + control->reason};
    Node* pressed = target.node;
    if (control != nullptr && control->cell) {
        // A press on a cell goes to the button inside it, not to the cell. Without a button there
        // is nothing to press, and the answer says what the cell does take, depending on whether
        // it holds a part.
        pressed = control->button.Get();
        if (pressed == nullptr)
            return {false, std::string(verb) + " " + control->Name() + ": a cell takes no " + verb + "; " +
                               (control->part ? "drag its part onto another cell, the car or the bin" : "drag a part onto it")};
    }
    Platform::PointerRouter& pointers = host_.Pointers();
    Platform::PressResult result = holdSeconds > 0 ? pointers.LongPress(pressed, holdSeconds) : pointers.Press(pressed);
    if (!result.Clicked()) return {false, std::string(verb) + " " + Unquote(argument) + ": " + Describe(result)};
    // One frame lets the game react, so that the screen shown next has the effect of the press.
    RunFrames(1);
    Show();
    return {};
}

TerminalFrontEnd::Result TerminalFrontEnd::Hold(std::string_view argument) {
    std::vector<std::string> words = Words(argument);
    // The last word is the time and all before it the control: "hold Engine level 1 1.5" holds
    // "Engine level 1" for 1.5 seconds. With the time left out, "hold Engine level 1" would hold
    // "Engine level" for 1 second.
    std::optional<double> seconds = words.size() >= 2 ? ParseSeconds(words.back()) : std::nullopt;
    if (!seconds || *seconds <= 0 || *seconds > MaxHoldSeconds)
        return {false, "hold needs a control and the seconds to hold it, more than 0 and at most 3600 (hold 3 1.5)"};
    return Press(Join(words, 0, words.size() - 1), *seconds);
}

TerminalFrontEnd::Result TerminalFrontEnd::Drag(std::string_view argument) {
    std::vector<std::string> words = Words(argument);
    if (words.size() < 2) return {false, "drag needs two controls: drag A B (quote a name with blanks: \"Engine level 1\")"};
    // Both targets point into this capture's controls, so it has to live until DragOnto returns.
    TerminalScreen screen = Capture();
    // Unquoted names may hold blanks: the first split at which both sides name a node.
    Target from, to;
    for (size_t split = 1; split < words.size(); ++split) {
        // For "Engine level 1 bin" the splits tried are "Engine" with "level 1 bin", "Engine
        // level" with "1 bin", then "Engine level 1" with "bin". The first one that resolves on
        // both sides wins.
        from = Resolve(Join(words, 0, split), screen);
        to = Resolve(Join(words, split, words.size()), screen);
        if (from.node != nullptr && to.node != nullptr) break;
        if (words.size() == 2) break;
    }
    if (from.node == nullptr || to.node == nullptr) {
        // With two words there is one split and its reason is exact. With more, the reason would
        // come from the last split tried and could name something nobody meant, so a general one
        // is given.
        if (words.size() == 2) return {false, from.node == nullptr ? from.why : to.why};
        return {false, "drag needs two controls on screen: drag A B (quote a name with blanks: \"Engine level 1\")"};
    }
    return DragOnto(screen, from, to);
}

TerminalFrontEnd::Result TerminalFrontEnd::DragOnto(const TerminalScreen& screen, const Target& from, const Target& to) {
    Platform::PointerRouter& pointers = host_.Pointers();
    const TerminalControl* cell = from.control != nullptr && from.control->cell ? from.control : nullptr;
    // A cell's drag moves its part.
    Node* grabbed = cell != nullptr ? cell->part.Get() : from.node;
    // The handler may sit on another node than the one named, so the checks below compare the
    // receivers and not the named nodes.
    Node* source = TerminalScreen::Receiver<Platform::DragHandler>(grabbed);
    Node* target = TerminalScreen::Receiver<Platform::DropHandler>(to.node);
    const std::string fromName = Called(from);
    // The label is taken to be the name, two characters and the cell's state: "cell 3: empty"
    // leaves "empty" for the message. The min keeps substr from throwing on a label shorter than
    // that.
    if (cell != nullptr && grabbed == nullptr)
        return {false, "drag: " + fromName + " is " + cell->label.substr(std::min(cell->label.size(), fromName.size() + 2)) + ": nothing to drag"};
    if (source == nullptr) return {false, "drag: " + fromName + " cannot be dragged"};
    if (target == nullptr) return {false, "drag: " + Called(to) + " takes no drop"};
    // The drag starts at whatever lies on top at that point. If this were not the expected source,
    // something else would be dragged.
    Node* hit = pointers.TopmostAt(pointers.ScreenPointOf(*grabbed));
    if (TerminalScreen::Receiver<Platform::DragHandler>(hit) != source)
        return {false, "drag: " + fromName + " is covered by " + Called({hit, {}, screen.ControlOf(hit)})};
    const std::string targetName = Called(to);
    const double money = Money();
    Platform::DragResult result = pointers.DragNode(grabbed, to.node, DragSteps);
    if (!result.began) return {false, "drag: the drag of " + fromName + " did not begin"};
    Node* dropped = result.dropTarget.Get();
    // The drag has already happened and may have moved things, so the screen is shown before the
    // failure is reported.
    if (dropped != target) {
        Show();
        return {false, "drag: the drop reached " + (dropped ? Called({dropped, {}, screen.ControlOf(dropped)}) : std::string("no target")) +
                           ", not " + targetName};
    }
    // A sale pays at the drop, before any frame adds income.
    const double paid = Money() - money;
    RunFrames(1);
    // Outcomes are told by control numbers, so both ends must be controls.
    if (from.control != nullptr && to.control != nullptr)
        if (std::string said = DropOutcome(*from.control, *to.control, paid); !said.empty()) Print(said);
    Show();
    return {};
}

// "from" and "to" describe the board before the drop. The same numbers are looked up in a new
// capture, which works because a control keeps its number while it is on screen.
std::string TerminalFrontEnd::DropOutcome(const TerminalControl& from, const TerminalControl& to, double paid) {
    if (!from.cell || from.partName.empty() || from.number == to.number) return {};
    const TerminalScreen now = Capture();
    const TerminalControl* source = now.WithNumber(from.number);
    const TerminalControl* target = now.WithNumber(to.number);
    if (source == nullptr) return {};
    // The bin's pay came at the drop (nothing, for a part that cost nothing).
    if (to.Name() == "bin")
        return source->part && paid <= 0 ? std::string() : "sold " + from.partName + " for $ " + ESWidgetHelper::CostAmount(std::max(0.0, paid));
    // A merge shows on the board by itself; two parts that only changed places say so.
    if (!to.cell || target == nullptr || to.partName.empty() || from.partName == to.partName) return {};
    // A swap needs both names to have crossed. If cell 1 held A and cell 2 held B, then cell 1
    // must now hold B and cell 2 A; the line reads "swapped: cell 2 holds A now, cell 1 B".
    if (source->partName != to.partName || target->partName != from.partName) return {};
    return "swapped: " + to.Name() + " holds " + from.partName + " now, " + from.Name() + " " + to.partName;
}

TerminalFrontEnd::Result TerminalFrontEnd::Tap(std::string_view argument) {
    std::vector<std::string> words = Words(argument);
    std::optional<double> x = words.size() == 2 ? ParseSeconds(words[0]) : std::nullopt;
    std::optional<double> y = words.size() == 2 ? ParseSeconds(words[1]) : std::nullopt;
    const Platform::Vec2 size = Platform::Screen::Size();
    // The edges of the screen are allowed, and anything but two plain numbers is refused.
    if (!x || !y || *x < 0 || *y < 0 || *x > size.x || *y > size.y) {
        char why[160];
        std::snprintf(why, sizeof why, "tap needs a point on the screen: X from 0 to %.0f, Y from 0 to %.0f (from the bottom left)",
                      size.x, size.y);
        return {false, why};
    }
    host_.Pointers().TapAt({static_cast<float>(*x), static_cast<float>(*y)});
    RunFrames(1);
    Show();
    return {};
}

// A lane slider's handle dragged to a share of its track's travel, over a few frames.
TerminalFrontEnd::Result TerminalFrontEnd::Slide(std::string_view argument) {
    std::vector<std::string> words = Words(argument);
    std::optional<double> share = words.size() >= 2 ? ParseSeconds(words.back()) : std::nullopt;
    if (!share || *share < 0 || *share > 1) return {false, "slide needs a slider and a share of its track: slide C F (F from 0 left to 1 right)"};
    TerminalScreen screen = Capture();
    Target target = Resolve(Join(words, 0, words.size() - 1), screen);
    if (target.node == nullptr) return {false, target.why};
    Node* holder = TerminalScreen::Receiver<Platform::DragHandler>(target.node);
    CarSliderControl* slider = holder == nullptr ? nullptr : holder->GetComponent<CarSliderControl>();
    // The name may stand for a node around the slider, so the children are searched when the drag
    // receiver has no slider.
    if (slider == nullptr) slider = target.node->GetComponentInChildren<CarSliderControl>();
    Node* handle = slider == nullptr ? nullptr : slider->handle.Get();
    Node* track = slider == nullptr ? nullptr : slider->track.Get();
    if (handle == nullptr || track == nullptr || track->Rect() == nullptr) return {false, "slide: " + Called(target) + " is no slider"};
    Platform::Vec3 corners[4];
    track->Rect()->GetWorldCorners(corners);
    const float localWidth = track->Rect()->GetRect().width;
    // Turns the track's local units into those of the pointer: a track 400 wide that spans 200
    // gives 0.5.
    const float scale = localWidth > 0 ? (corners[2].x - corners[1].x) / localWidth : 0;
    const float handleWidth = handle->Rect() != nullptr ? handle->Rect()->GetRect().width : 0;
    // The same travel that TerminalChaseLines::SliderLabel reads, worked the other way, so the
    // share asked for is the one the label shows. The two must change together.
    const float half = std::max(0.0f, (localWidth - handleWidth - 2 * slider->offset) * 0.5f);
    const float goal = (static_cast<float>(*share) * 2 - 1) * half;
    Platform::PointerRouter& pointers = host_.Pointers();
    const Platform::Vec2 from = pointers.ScreenPointOf(*handle);
    // Moves by the difference from where the handle stands. With half 150 and scale 0.5, a share
    // of 0.75 has its goal at 75; a handle at 0 is dragged 37.5 to the right.
    const Platform::Vec2 to{from.x + (goal - handle->LocalPosition().x) * scale, from.y};
    Platform::DragResult result = pointers.Drag(from, to, DragSteps);
    if (!result.began) return {false, "slide: the drag of " + Called(target) + " did not begin"};
    RunFrames(1);
    Show();
    return {};
}

TerminalFrontEnd::Result TerminalFrontEnd::Wait(std::string_view argument) {
    std::optional<double> seconds = ParseSeconds(Trim(argument));
    if (!seconds || *seconds < 0 || *seconds > MaxWaitSeconds) return {false, "wait needs the seconds to run, from 0 to 86400"};
    // A frame length of 0 would divide by zero below, so a 60th of a second stands in.
    const double dt = host_.FrameDelta() > 0 ? host_.FrameDelta() : 1.0 / 60;
    // A started frame counts whole: at 60 frames a second, 0.11 s is 6.6 and runs 7. The small
    // subtraction keeps a quotient a hair above a whole number from costing one frame more. A wait
    // of 0 runs none and just shows the screen.
    RunFrames(static_cast<long>(std::ceil(*seconds / dt - 1e-9)));
    Show();
    return {};
}

TerminalFrontEnd::Result TerminalFrontEnd::Console(std::string_view line) {
    captured_.clear();
    capturing_ = true;
    bool ran = console_.Execute(line);
    // Must be off again before the frame below runs, or the console's later output would be held
    // back and not printed.
    capturing_ = false;
    std::vector<std::string> said;
    said.swap(captured_);
    if (!ran) {
        std::string why;
        // On a refusal the console's own lines become the reason, joined by "; ".
        for (const std::string& text : said) why += (why.empty() ? "" : "; ") + text;
        return {false, why.empty() ? "the console refused " + std::string(line) : why};
    }
    for (const std::string& text : said) Print(text);
    RunFrames(1);
    Show();
    return {};
}

void TerminalFrontEnd::Help() {
    static const char* const lines[] = {
        "commands, one a line:",
        "  N, press C    press control C: its number (kept while it is on screen), its path from the window",
        "                (UI_Setting/Panel/E_Button) or its name",
        "  C             press the control named C, when no console command has that name (Close, draw a part)",
        "  hold C S      hold control C down for S seconds",
        "  drag A B      drag control A onto control B; a cell drags its part (quote a name with blanks: \"cell 3\")",
        "  tap X Y       tap the screen point X, Y (pixels from the bottom left)",
        "  slide C F     drag slider C's handle to share F of its track (0 left, 1 right) and let go",
        "  wait S        run S seconds of frames",
        "  look          show the screen again (so does an empty line)",
        "  help          this text",
        "  quit          save and quit (so does the end of the input)",
        "any other line is a debug console command:",
    };
    for (const char* line : lines) Print(line);
    for (const Platform::Console::Command& command : console_.Commands())
        if (command.name != "help" && command.name != "quit") Print("  " + command.name + " - " + command.description);
    Print("in the window, F2 is a five-finger touch (it shows or hides the console's log window) and F1 shows the node under the pointer and the debug outlines");
}

// ---- running

bool TerminalFrontEnd::Live() const { return !host_.HasQuit() && !(stop_ != nullptr && *stop_) && !StartupFailed(); }

void TerminalFrontEnd::RunFrames(long frames) {
    // In steps, so that a stop request ends a long wait.
    while (frames > 0 && Live()) {
        // A wait of 150 frames runs as 60, 60 and 30, with the end conditions checked before each
        // step.
        int step = static_cast<int>(std::min<long>(frames, 60));
        host_.RunFrames(step);
        frames -= step;
    }
}

void TerminalFrontEnd::RealTimeFrame() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // A target rate of 0 or less would break the divisions below, so 60 is used.
    const int fps = host_.TargetFrameRate() > 0 ? host_.TargetFrameRate() : 60;
    // A result holds the clock for its reader, but not an advert played over it: that counts down.
    const Platform::TestAdvert* advert = Platform::TestAdvert::Live();
    const bool advertPlays = advert != nullptr && advert->Panel() != nullptr && advert->Panel()->ActiveInHierarchy();
    if (advertPlays || (!TerminalResultLines::HoldsTime() && !TerminalEscapeResultLines::HoldsTime())) host_.RunFrames(1, 1.0 / fps);
    // Sleeps out the rest of the frame, even when the clock is held, so the calling loop does not
    // spin. At 60 a second a frame lasts 16666 microseconds; one that takes longer is not made up
    // for by shorter ones after it.
    std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000 / fps));
}

int TerminalFrontEnd::Run(const RunOptions& options, const std::atomic<bool>& stop) {
    // Live reads the flag through this pointer, so it has to be set before the first frame of the
    // run.
    stop_ = &stop;
    const int status = RunLines(options);
    // The flag is the caller's and may go: commands after the run do not read it.
    stop_ = nullptr;
    return status;
}

int TerminalFrontEnd::RunLines(const RunOptions& options) {
    std::unique_ptr<TerminalInput> input;
    if (options.input != nullptr) input = std::make_unique<TerminalInput>(*options.input);
    // Commands wait for the start-up; typed lines wait in the input meanwhile.
    for (long waited = 0; Live() && !StartupMilestones::Finished(); ++waited) {
        // With input the start-up runs at the pace of real time; a script alone runs its frames as
        // fast as they go.
        if (input) {
            RealTimeFrame();
        } else {
            if (waited >= MaxStartupFrames) return 0;
            host_.RunFrames(1);
        }
    }
    // The loop above also ends on a quit, a stop request or a failed start-up, and then no command
    // may run.
    if (!Live()) return 0;
    for (size_t i = 0; i < options.script.size(); ++i) {
        std::string_view text = Trim(options.script[i]);
        // Blank lines do nothing in a script, whereas a typed empty line shows the screen.
        if (text.empty() || text.front() == '#') continue;
        if (!Live()) return 0;
        // The echo stands for the typing, which leaves the screen above the last output.
        out_ << "> " << text << '\n' << std::flush;
        Result result = Execute(text);
        if (!result.ok) {
            // Lines count from 1 with the blank ones and notes included, so the number matches the
            // script as written.
            Print(options.scriptName + ":" + std::to_string(i + 1) + ": " + result.why);
            if (!host_.HasQuit()) host_.Quit();
            // A script ends at its first failed line with status 2. The other ways out of this
            // method give 0.
            return 2;
        }
        if (quitAsked_) return 0;
    }
    if (input) {
        while (Live()) {
            if (std::optional<TerminalInput::Line> line = input->Take()) {
                if (line->tooLong) {
                    Print("a line longer than " + std::to_string(TerminalInput::MaxLineBytes) + " bytes was ignored");
                    continue;
                }
                Result result = Execute(line->text);
                // A typed line that fails only prints its reason, and the next line is read.
                if (!result.ok) Print(result.why);
                if (quitAsked_) return 0;
            } else if (input->Ended()) {
                return 0;
            } else if (TerminalScreen::TimeRunsOnlyWithCommands()) {
                // The game stands until the next command; the player reads the gauge meanwhile.
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                RealTimeFrame();
            }
        }
        return 0;
    }
    // No more lines: the run goes on without the terminal.
    quiet_ = true;
    // At full speed and without a cap the loop below would have no set end, so the run stops here.
    if (!options.realTime && capEnd_ < 0) return 0;
    // A cap ends this loop through the frame hook, which quits the host and so makes Live false.
    while (Live()) {
        if (options.realTime)
            RealTimeFrame();
        else
            RunFrames(1000);
    }
    return 0;
}

} // namespace Quarvel
