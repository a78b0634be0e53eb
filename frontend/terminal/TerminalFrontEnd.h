#pragma once
// The game played from a terminal: it prints the screen (TerminalScreen) and runs one command a
// line on it.
//
// The screen is printed when a window is shown or hidden, after each command and on "look" or an
// empty line, but never twice the same in a row (the frame and the time aside). Commands:
//   N | press C   press a control: its number, its path from a window's root or its name (caption,
//                 label or node name, exactly; a name that fits several controls goes to the one
//                 a finger reaches, else it is refused). A control keeps its number for the session.
//   C             the same, for a name no console command has
//   hold C S      press and hold C for S seconds
//   drag A B      drag A onto B
//   tap X Y       tap a screen point, pixels from the bottom left
//   wait S        run S seconds of frames
//   look, help, quit (which saves, as the end of the input does)
// Any other line is a debug console command. After a command one frame runs, then the screen
// shows. A command that cannot be carried out says why and changes nothing; so does a press of a
// greyed button. A swap of two parts and a sale say what happened in a line.
#include "core/AEvent.h"
#include "frontend/terminal/TerminalNumbers.h"
#include "frontend/terminal/TerminalScreen.h"
#include "ui/window/UIWindowEvents.h"

#include <atomic>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Console;
class Host;
class Node;
} // namespace Platform

namespace Quarvel {

class TerminalFrontEnd {
public:
    // Takes over the console's output, so that all text goes through one writer.
    TerminalFrontEnd(Platform::Host& host, Platform::Console& console, std::ostream& out);
    ~TerminalFrontEnd();
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    // No more than `frames` further frames run: the host quits (and saves) after the last.
    void CapFrames(long frames);

    struct Result {
        bool ok = true;
        std::string why; // what went wrong, when not ok
    };
    // Runs one line. The reason of a refusal is returned, not printed.
    Result Execute(std::string_view line);
    // The screen now: its header and its body.
    std::string Screen();
    // Prints the screen unless the output shows it last already; `asked` says so when it does.
    void Show(bool asked = false);
    void Print(std::string_view text);
    // A "quit" ran.
    bool QuitAsked() const { return quitAsked_; }

    struct RunOptions {
        std::string scriptName;          // how failing lines name the script
        std::vector<std::string> script; // its lines, run without pauses once the start-up ended
        std::istream* input = nullptr;   // then lines from here in real time, until it ends
        bool realTime = true;            // without input left: frames in real time, else to the cap
    };
    // Runs the game with the script and the input. Returns 2 when a script line failed (the game
    // saved and quit), 0 otherwise; the run also ends at the cap, a quit or `stop`.
    int Run(const RunOptions& options, const std::atomic<bool>& stop);

    // A window was shown or hidden: the live front end prints the screen as it is now, so that a
    // window shown and closed within one frame (the loading screen) shows too.
    static void WindowsChanged();

    // The screen without its frame and time: what "the same screen" compares.
    static std::string Identity(const std::string& screen);

private:
    struct Target {
        Platform::Node* node = nullptr;
        std::string why;
        const TerminalControl* control = nullptr; // the control the node belongs to, if any
    };
    // How refusals name a node: by its control's words, else by its path.
    static std::string Called(const Target& target);
    Target Resolve(std::string_view text, const TerminalScreen& screen) const;
    // The line is a control's name on screen, not a console command.
    bool NamesControl(std::string_view text);
    TerminalScreen Capture();
    Result Press(std::string_view argument, double holdSeconds);
    Result Hold(std::string_view argument);
    Result Drag(std::string_view argument);
    Result DragOnto(const TerminalScreen& screen, const Target& from, const Target& to);
    // After a drop: the line that says what the drop did, when the screen alone does not.
    std::string DropOutcome(const TerminalControl& from, const TerminalControl& to, double paid);
    Result Tap(std::string_view argument);
    Result Slide(std::string_view argument);
    Result Wait(std::string_view argument);
    Result Console(std::string_view line);
    int RunLines(const RunOptions& options);
    void Help();
    void RunFrames(long frames);
    void RealTimeFrame();
    bool Live() const;
    void WatchWindows();

    static inline TerminalFrontEnd* live_ = nullptr;

    Platform::Host& host_;
    Platform::Console& console_;
    std::ostream& out_;
    std::vector<int> hooks_;
    const std::atomic<bool>* stop_ = nullptr;
    int64_t capEnd_ = -1;
    size_t ratingsShown_ = 0; // rating prompts already told of
    std::vector<int64_t> shownWindows_;
    TerminalNumbers numbers_;
    std::string lastScreen_; // identity of the screen printed last
    bool otherOutput_ = true; // something else was printed after it
    bool quiet_ = false;
    bool quitAsked_ = false;
    bool capturing_ = false;
    int saveFailureShown_ = 0; // the save failure told last (SaveIOComponent::saveFailureSerial)
    std::vector<std::string> captured_;
};

class ShowWindowEventTerminalShow final : public AEvent<ShowWindowEvent> {
protected:
    KivTask<> Run(EntityScene&, ShowWindowEvent) override;
};

class HideWindowEventTerminalShow final : public AEvent<HideWindowEvent> {
protected:
    KivTask<> Run(EntityScene&, HideWindowEvent) override;
};

} // namespace Quarvel
