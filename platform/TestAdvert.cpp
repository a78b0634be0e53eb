/*
 * Plays a pretend advert by registering as the player of Adverts: a panel with a countdown and a
 * Close button, which ends as Watched or Skipped. A frame hook drives it in two stages: Finish
 * tells the outcome and hides the panel, and once Adverts is no longer playing, Frame calls End to
 * destroy it. Player and hook both capture this, so the destructor has to take them back.
 */
#include "platform/TestAdvert.h"

#include "platform/Adverts.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

RectTransform* RectOf(Node& node) {
    auto* rect = node.GetComponent<RectTransform>();
    return rect != nullptr ? rect : node.AddComponent<RectTransform>();
}

RectTransform* Place(Node& node, Vec2 min, Vec2 max, Vec2 position, Vec2 size) {
    RectTransform* rect = RectOf(node);
    rect->SetAnchors(min, max);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// Placed by fractions of the screen, so that the panel fits any screen.
TextLabel* Label(Node& parent, const char* name, const char* text, Vec2 at, float fontSize) {
    Node* node = parent.AddChild(name);
    Place(*node, at, at, {0, 0}, {600, 120});
    auto* label = node->AddComponent<TextLabel>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->alignment = TextAlignment::Center;
    label->raycastTarget = false;
    return label;
}

} // namespace

TestAdvert::TestAdvert(Host& host, Adverts& adverts) : host_(host), adverts_(adverts) {
    live_ = this;
    adverts_.SetPlayer([this](AdKind, const std::string&) { Play(); });
    hookId_ = host_.AddFrameHook(FramePhase::Input, [this] { Frame(); });
}

TestAdvert::~TestAdvert() {
    // A newer instance may have taken over live_, and must then keep it.
    if (live_ == this) live_ = nullptr;
    adverts_.SetPlayer({});
    host_.RemoveFrameHook(hookId_);
    if (Node* panel = panel_.Get()) host_.Destroy(panel);
}

int TestAdvert::SecondsLeft() const {
    if (!panel_ || finished_) return 0;
    // Rounded up, so 0.2 s left still shows 1. The 1e-9 keeps a rounding remainder such as
    // 2.0000000001 from showing as 3.
    return static_cast<int>(std::ceil(std::max(0.0, Seconds - (host_.Time() - start_)) - 1e-9));
}

std::string TestAdvert::Heading() const {
    return "advert playing (" + std::to_string(SecondsLeft()) + " s): press Close to skip";
}

void TestAdvert::Play() {
    // A panel still waiting for End is replaced, so there is one at most.
    if (Node* old = panel_.Get()) host_.Destroy(old);
    start_ = host_.Time();
    finished_ = false;
    Node* root = host_.CreateNode("TestAdvert");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = SortingOrder;
    RectOf(*root);
    Node* backdrop = root->AddChild("Backdrop");
    Place(*backdrop, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop->AddComponent<Image>()->color = {0, 0, 0, 0.85f};
    Label(*root, "Title", "Advert", {0.5f, 0.65f}, 72);
    seconds_ = Label(*root, "Seconds", "3", {0.5f, 0.5f}, 96);
    Node* close = root->AddChild("Close");
    Place(*close, {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {320, 110});
    close->AddComponent<Image>()->color = {0.25f, 0.27f, 0.33f, 1};
    close->AddComponent<Button>()->onClick.AddListener([this] { Close(); });
    Node& text = Label(*close, "Text", "Close", {0.5f, 0.5f}, 48)->GetNode();
    // The text is stretched to the button's corners in place of the fixed box that Label gave it.
    RectOf(text)->SetAnchors({0, 0}, {1, 1});
    RectOf(text)->sizeDelta = {0, 0};
    panel_ = root;
    // Puts the countdown up at once instead of waiting for the hook. Frame ends the advert when
    // Adverts is not playing, so that state must be set before the player is called.
    Frame();
}

void TestAdvert::Frame() {
    if (!panel_) return;
    if (!adverts_.Playing()) return End();
    // finished_ keeps the outcome from being told again in the frames between Finish and End.
    if (!finished_ && host_.Time() - start_ >= Seconds - 1e-9) return Finish(AdOutcome::Watched);
    if (TextLabel* seconds = seconds_.Get()) seconds->SetText(std::to_string(SecondsLeft()));
}

void TestAdvert::Close() {
    // A click after the time has run out changes nothing.
    if (!finished_) Finish(AdOutcome::Skipped);
}

void TestAdvert::Finish(AdOutcome outcome) {
    // Set before the outcome is told, so that a call coming back into Close or Frame meanwhile
    // cannot report a second one.
    finished_ = true;
    adverts_.Finish(outcome);
    // Gone from the screen at once; the node goes once the outcome has been told.
    if (Node* panel = panel_.Get()) panel->SetActive(false);
}

void TestAdvert::End() {
    if (Node* panel = panel_.Get()) host_.Destroy(panel);
    panel_ = nullptr;
    seconds_ = nullptr;
}

} // namespace Platform
