#pragma once
// The test advert a front end plays in place of a real one: while an advert of either kind plays,
// a root canvas above every layer (a dim backdrop that takes every touch, "Advert", the seconds
// left and a Close button) counts down on the host's time, which runs on while the game's clocks
// stand still. At 0 the advert ends as watched; Close before that skips it.
#include "platform/Adverts.h"
#include "platform/Object.h"

#include <string>

namespace Platform {

class Host;
class Node;
class TextLabel;

class TestAdvert {
public:
    static constexpr double Seconds = 3;
    // Above the layers of every window (their canvas sorts at 0).
    static constexpr int SortingOrder = 1000;

    // Plays the adverts of `adverts` on `host` until destroyed.
    TestAdvert(Host& host, Adverts& adverts);
    ~TestAdvert();
    TestAdvert(const TestAdvert&) = delete;
    TestAdvert& operator=(const TestAdvert&) = delete;

    // The one a front end plays with, or nullptr.
    static TestAdvert* Live() { return live_; }
    // The panel's root while an advert plays, else nullptr (inactive once it ended).
    Node* Panel() const { return panel_.Get(); }
    // Whole seconds left, rounded up; 0 once it ended.
    int SecondsLeft() const;
    // The line a front end heads the screen with while it plays.
    std::string Heading() const;

private:
    void Play();
    void Frame();
    void Close();
    void Finish(AdOutcome outcome);
    void End();

    static inline TestAdvert* live_ = nullptr;

    Host& host_;
    Adverts& adverts_;
    Handle<Node> panel_;
    Handle<TextLabel> seconds_;
    double start_ = 0;
    bool finished_ = false;
    int hookId_ = 0;
};

} // namespace Platform
