// The side-bar boost buttons of the main screen: what each state shows, the marks of a paid take,
// and what a press sends.
#include "SideBarFixture.h"

#include "ads/ADSdkWrapper.h"
#include "ads/AdComponent.h"
#include "ads/AdTicketComponent.h"
#include "ads/view/ESSideBarAd.h"
#include "platform/Adverts.h"
#include "platform/Analytics.h"
#include "world/window/UIMain.h"

using namespace Quarvel;
using namespace SideBarTest;
using S = SideBarAdSystem;
using Type = ESideBarAdType;

namespace {

// All the flags start as false, so an empty Shown stands for a hidden widget. The comparison
// covers every flag, so a test states the whole picture and not only the part that changed.
struct Shown {
    bool widget = false, button = false, countDown = false, advert = false, ticket = false;
    bool operator==(const Shown&) const = default;
};

// GoogleTest prints a failed comparison through this operator, which names each flag where it
// would otherwise dump raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "widget " << s.widget << " button " << s.button << " count-down " << s.countDown << " advert " << s.advert
               << " ticket " << s.ticket;
}

class SideBarWidgetTest : public SideBarFixture {
public:
    // Fetched anew on each use. A missing main screen or view ends in an exception with a message,
    // not in a null dereference.
    ESSideBarAd& Widget() {
        UIMain* main = UIMainSystem::Find(Client());
        if (main == nullptr || main->View() == nullptr) throw std::logic_error("no main screen");
        return *main->View()->SideBarAdDoubleMoney();
    }
    // Binds the widget to the scene's new boost, as the main screen's first show does.
    void Bind() {
        // Takes the address of the boost that exists now, so Bind has to come after Fresh; a
        // widget bound earlier would hold a boost that Fresh has removed.
        ESSideBarAdSystem::ShowWindowAsync(Widget(), &Entry(Type::DoubleIncome)).Coroutine();
        ESSideBarAdSystem::RegisterUIEvent(Widget());
    }
    // Refreshes first, so the answer is the state of this moment and not of the last refresh. A
    // hidden widget returns at once with every flag false, whatever its parts say. For a visible
    // one each part's own switch is read, so a mark can be reported on a button that is itself
    // hidden.
    Shown Now() {
        ESSideBarAd& w = Widget();
        ESSideBarAdSystem::Refresh(w);
        if (!w.uiTransform->ActiveSelf()) return {};
        ESSideBarAdViewComponent& v = *ESSideBarAdSystem::View(w);
        return {w.uiTransform->ActiveSelf(), v.E_SideBarAdButtonImage()->GetNode().ActiveSelf(),
                v.EG_SideBarCountDown()->GetNode().ActiveSelf(), v.E_AdIconImage()->GetNode().ActiveSelf(),
                v.E_AdTicketIconImage()->GetNode().ActiveSelf()};
    }
    void Press() { ESSideBarAdSystem::View(Widget())->E_SideBarAdButtonButton()->onClick.Invoke(); }
    static size_t Sent(const std::string& name) {
        size_t n = 0;
        // Recorded names carry the wrapper's prefix, so the plain name is prefixed the same way
        // before the comparison.
        for (const auto& e : Platform::Analytics::Instance().Events()) n += e.name == ADSdkWrapper::Prefixed(name) ? 1 : 0;
        return n;
    }
};

TEST_F(SideBarWidgetTest, EachStateShowsItsPartsAndAPaidTakeItsMark) {
    // Two takes a day, the first of them free: 10 s free, 10 s cool-down, 20 s paid. The waits
    // below are each half a second longer than the span they have to outlast.
    Fresh({Row(Type::DoubleIncome, 2, 1, 10, 10, 20)});
    Bind();
    AdTicketComponent& tickets = *AdTicketComponentSystem::Current();
    // With no tickets held, a paid take is marked as an advert until the test hands one out.
    AdTicketComponentSystem::SetAdTicket(tickets, 0);
    EXPECT_EQ(Now(), (Shown{false, false, false, false, false})) << "gate closed";
    // Unlock would run straight through the gate's wait; activating by hand leaves room to look at
    // the widget while it cools.
    S::Activate(Entry(Type::DoubleIncome), 100);
    EXPECT_EQ(Now(), (Shown{true, false, false, false, false})) << "cooling after the gate opened";
    Seconds(5.1);
    EXPECT_EQ(Now(), (Shown{true, true, false, false, false})) << "ready, free";

    // Cleared here, so the count of sent events starts with the first press.
    Platform::Analytics::Instance().Clear();
    Press();
    EXPECT_EQ(Now(), (Shown{true, false, true, false, false})) << "running";
    EXPECT_EQ(Sent("sidebar_ad"), 0u) << "a free take sends nothing";
    Seconds(10.5);
    EXPECT_EQ(Now(), (Shown{true, false, false, true, false})) << "cooling, the next take paid";
    Seconds(10.5);
    EXPECT_EQ(Now(), (Shown{true, true, false, true, false})) << "ready, by advert";
    AdTicketComponentSystem::SetAdTicket(tickets, 1);
    EXPECT_EQ(Now(), (Shown{true, true, false, false, true})) << "ready, by ticket";

    Press(); // the day's last take, paid with the ticket
    Seconds(0.1);
    EXPECT_EQ(tickets.count, 0);
    EXPECT_TRUE(S::HasAction(Entry(Type::DoubleIncome)));
    ASSERT_EQ(Sent("sidebar_ad"), 1u);
    EXPECT_EQ(Platform::Analytics::Instance().Events().back().parameters, (std::vector<std::string>{"1", "1"}));
    // The advert mark stands on the hidden button: the next take is paid again.
    EXPECT_EQ(Now(), (Shown{true, false, true, true, false})) << "the last take shows its count-down";
    // The paid 20 s are over and both daily takes are used, so the whole widget goes, where after
    // the first take it had stayed to show the cool-down.
    Seconds(20.5);
    EXPECT_EQ(Now(), (Shown{false, false, false, false, false})) << "no uses left";
    Midnight();
    // The button is back without a cool-down, but with the advert mark: midnight returns the day's
    // uses and not the free take.
    EXPECT_EQ(Now(), (Shown{true, true, false, true, false})) << "the next refresh after midnight";
}

TEST_F(SideBarWidgetTest, WithAdvertsRemovedAPaidTakeShowsNoMarkAndStartsWithoutAnAdvert) {
    // No free takes at all, so the very first one has to be paid for and shows its mark.
    Fresh({Row(Type::DoubleIncome, 2, 0, 10, 10, 20)});
    Bind();
    AdTicketComponent& tickets = *AdTicketComponentSystem::Current();
    S::Activate(Entry(Type::DoubleIncome), 100);
    Seconds(5.1);
    // Each pass switches the removal off before it switches it on, since the pass before left it
    // on. With 0 tickets the mark is the advert, with 1 it is the ticket, and the removal hides
    // either. The last pass leaves one ticket and the removal on, which is the state the press
    // below starts from.
    for (int32_t held : {0, 1}) {
        SCOPED_TRACE(held);
        AdTicketComponentSystem::SetAdTicket(tickets, held);
        AdComponent::Instance->isRemoveAll = false;
        EXPECT_EQ(Now(), (Shown{true, true, false, held == 0, held == 1})) << "ready, paid";
        AdComponent::Instance->isRemoveAll = true;
        EXPECT_EQ(Now(), (Shown{true, true, false, false, false})) << "adverts removed: nothing to pay with";
    }
    Platform::Analytics::Instance().Clear();
    Press();
    EXPECT_TRUE(S::HasAction(Entry(Type::DoubleIncome))) << "at once";
    EXPECT_EQ(Platform::Adverts::Instance().Count("ShowRewarded"), 0u);
    EXPECT_EQ(tickets.count, 1) << "no ticket spent";
    EXPECT_EQ(Sent("sidebar_ad"), 1u) << "still a paid take";
    EXPECT_EQ(Now(), (Shown{true, false, true, false, false}));
}

} // namespace
