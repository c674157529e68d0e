// Every room solved as a player would, and a near miss beside each solution that leaves its door shut.
#include <functional>
#include <ostream>

#include "engine/scene/Sprite.h"
#include "tests/games/doors/DoorsFixture.h"

using namespace engine;
using doors::bottom;
using doors::height;
using doors::left;
using doors::right;
using doors::top;
using doors::width;

// Declared ahead because the types lean on each other in a ring: Play takes a DoorsRooms by
// reference, RoomCase holds a Play, and DoorsRooms needs RoomCase as its parameter type.
class DoorsRooms;

namespace {

using Play = std::function<void(DoorsRooms&, LayerGameDoors&)>;

// One row of the table below. The test enters floor, runs play as the player's moves, and expects
// isSolved() to equal opens. GoogleTest makes name part of the test's name, so it must be unique
// and hold only letters, digits or underscores.
struct RoomCase {
    const char* name;
    int floor;
    Play play;
    bool opens;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as RoomCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RoomCase& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace

// The lambdas in kRooms are not members of the fixture, so the using-declarations republish its
// helpers under public access for them to call through t.
class DoorsRooms : public DoorsFixture, public ::testing::WithParamInterface<RoomCase> {
public:
    using DoorsFixture::at;
    using DoorsFixture::down;
    using DoorsFixture::downAll;
    using DoorsFixture::drag;
    using DoorsFixture::move;
    using DoorsFixture::moveAll;
    using DoorsFixture::seconds;
    using DoorsFixture::tap;
    using DoorsFixture::tilt;
    using DoorsFixture::up;

    // Sends n readings that swing between (1, 1, 0) and (-1, -1, 0), starting with the positive
    // one. Seven calls therefore end on the positive side and six on the negative.
    void shakes(int n) {
        for (int i = 0; i < n; ++i) tilt(i % 2 ? -1 : 1, i % 2 ? -1 : 1, 0);
    }
    // Chimes of room 82 by their hidden notes.
    static Sprite* chime(LayerGameDoors& g, int note) {
        // The note is kept in the tag of each of the first eight items, so a chime is searched for
        // by tag and not by its index. A note that no tag carries gives null, which strike()
        // passes on unchecked: its lists must hold existing notes only.
        for (int i = 0; i < 8; ++i)
            if (g.item(i)->tag() == note) return g.item(i);
        return nullptr;
    }
    void strike(LayerGameDoors& g, std::initializer_list<int> notes) {
        for (int n : notes) tap(at(chime(g, n)));
    }
    // Room 83: every plank on screen pushed its way (or one the wrong way).
    void pushPlanks(LayerGameDoors& g, int wrong = -1) {
        // Even planks go left and odd ones right; the != works as an exclusive or that flips the
        // one whose index is wrong. With wrong = 4, plank 4 is even but goes right. The default of
        // -1 matches no index, so nothing is flipped.
        const float w = g.window().width;
        for (int j = 0; j < 21; ++j) {
            Sprite* plank = g.item(j);
            // A plank whose top reaches the window's upper edge or lies beyond it is left alone,
            // since a finger works only with what is on screen.
            if (top(plank) >= g.window().height) continue;
            const bool toLeft = (j % 2 == 0) != (j == wrong);
            // The finger starts at 0.15 of the width at the plank's own height. A push to the
            // right ends at 0.75 of the width, one to the left at -0.45, beyond the edge of the
            // window.
            const Vec2 from(0.15f * w, plank->position().y);
            drag(from, from + Vec2(toLeft ? -0.6f * w : 0.6f * w, 0), 6);
        }
    }
    // Taps in list order, and an index may be repeated: {0, 0, 2} taps item 0 twice before item 2.
    void toggle(LayerGameDoors& g, std::initializer_list<int> switches) {
        for (int j : switches) tap(at(g.item(j)));
    }
    // Fifteen taps on different items: 4 and 10, then 15 to 29 without 19 and 25. No item is
    // tapped twice, so the near miss can spoil the pattern with a single tap on item 0.
    void pattern88(LayerGameDoors& g) {
        toggle(g, {4, 10});
        for (int j = 15; j < 30; ++j)
            if (j != 19 && j != 25) tap(at(g.item(j)));
    }
    // The eight buttons are the items 4, 6, 8 and so on up to 18. Two fingers take turns along
    // them; with skipSecond item 6 is left out and the chain goes from 4 straight to 8.
    void chain92(LayerGameDoors& g, bool skipSecond) {
        auto button = [&](int k) { return at(g.item(4 + 2 * k)); };
        down(0, button(0));
        int held = 0;
        for (int k = 1; k < 8; ++k) {
            if (skipSecond && k == 1) continue;
            const int finger = 1 - held;
            // The next button goes down before the last one is let go, so some finger is on a
            // button from the first press until the final up. Swapping these two calls would leave
            // a gap at every step.
            down(finger, button(k));
            up(held);
            held = finger;
        }
        up(held);
    }
};

// Each case gets a fresh fixture. The room is checked twice: by its own solved flag right after
// the play, then by what a tap on the doorway does to the saved floor.
TEST_P(DoorsRooms, OpensOnlyOnItsRule) {
    const RoomCase& c = GetParam();
    use();
    LayerGameDoors* g = room(c.floor);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->room(), nullptr) << "every room from 100 to 80 has its rule";
    c.play(*this, *g);
    EXPECT_EQ(g->isSolved(), c.opens);
    // A shut door's doorway leads nowhere; an open one leads a floor down, but the last floor only knocks.
    const int floor = g->currentFloor();
    tap(at(g->doorBack(0)));
    seconds(0.1f);
    // A solved room 99 must save 98, an unsolved one 99. The last floor keeps its own number even
    // when solved.
    const int expected = c.opens && c.floor != g->lastFloor() ? c.floor - 1 : c.floor;
    // The fallback of 0 equals no expected floor in the table, so a key that was not saved fails
    // the check.
    EXPECT_EQ(data().getIntegerForKey("ZUBDRSCURRENT", 0), expected);
    EXPECT_EQ(floor, c.floor);
}

namespace {

// Gives the door's position at the moment of the call. A play that moves the door and needs the
// starting point has to store it first, as the cases of room 85 do.
Vec2 doorAt(LayerGameDoors& g) {
    return g.door()->position();
}

// Every floor from 100 to 80 has at least one case that opens and one that does not. A near miss
// stays as close to its solution as it can, so a rule that became too lax shows up there.
const RoomCase kRooms[] = {
    {"Room100Tap", 100, [](DoorsRooms& t, LayerGameDoors& g) { t.tap(doorAt(g)); }, true},
    {"Room100TapBeside", 100,
     [](DoorsRooms& t, LayerGameDoors&) {
         t.tap({60, 500});
     },
     false},
    {"Room99SevenShakesAndTheKey", 99,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.shakes(7);
         t.seconds(1.5f);
         t.drag(t.at(g.item(0)), doorAt(g));
         t.seconds(0.5f);
     },
     true},
    {"Room99SixShakes", 99,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.shakes(6);
         t.seconds(1.5f);
         // After six shakes the key is still hidden, so the drag below starts from fixed
         // coordinates.
         EXPECT_FALSE(g.item(0)->isVisible());
         t.drag({320, 192}, doorAt(g));
     },
     false},
    {"Room99KeyDroppedBeside", 99,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.shakes(7);
         t.seconds(1.5f);
         t.drag(t.at(g.item(0)), {60, 800});
         t.seconds(0.6f);
         // A key let go away from the door is expected back at a fifth of the window's height,
         // within the 0.6 seconds waited above.
         EXPECT_FLOAT_EQ(g.item(0)->position().y, 0.2f * g.window().height);
     },
     false},
    {"Room98KnockedOffAndSlid", 98,
     [](DoorsRooms& t, LayerGameDoors& g) {
         for (int i = 0; i < 17; ++i) t.tilt(0, 1.5, 0);
         t.seconds(1);
         t.tilt(-0.8, 0, 0);
         t.seconds(1.2f);
         t.tap(doorAt(g));
     },
     true},
    {"Room98SlidWhileThingsRemain", 98,
     [](DoorsRooms& t, LayerGameDoors& g) {
         // Three tilts fewer than in the solution, so something is still in the way when the slide
         // is tried.
         for (int i = 0; i < 14; ++i) t.tilt(0, 1.5, 0);
         t.tilt(-0.8, 0, 0);
         t.seconds(1.2f);
         t.tap(doorAt(g));
     },
     false},
    {"Room97BothLamps", 97,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.toggle(g, {0, 2});
         t.tap(doorAt(g));
     },
     true},
    {"Room97FirstSwitchTwice", 97,
     [](DoorsRooms& t, LayerGameDoors& g) {
         // The second tap on item 0 has to undo or spoil the first; otherwise this case would end
         // like {0, 2}.
         t.toggle(g, {0, 0, 2});
         t.tap(doorAt(g));
     },
     false},
    {"Room96TwoFingersApart", 96,
     [](DoorsRooms& t, LayerGameDoors& g) {
         // Both positions are stored before the fingers go down, so the moves are measured from
         // fixed points even if the items follow the fingers. Twelve steps of 3 carry each finger
         // 36 units outward.
         const Vec2 a = t.at(g.item(0)), b = t.at(g.item(1));
         t.downAll({{0, a}, {1, b}});
         for (int i = 1; i <= 12; ++i) t.moveAll({{0, a - Vec2(3.f * i, 0)}, {1, b + Vec2(3.f * i, 0)}});
     },
     true},
    {"Room96OneFingerAcrossBoth", 96,
     [](DoorsRooms& t, LayerGameDoors& g) {
         const Vec2 a = t.at(g.item(0)), b = t.at(g.item(1));
         t.down(0, a);
         // One finger glides from the first item to the second in twelfths and touches both in
         // turn, but never two at once, which is what the room must tell apart.
         for (int i = 1; i <= 12; ++i) t.move(0, a + (b - a) * (i / 12.f));
         t.up(0);
     },
     false},
    {"Room95ForwardThenLeftThenTheKey", 95,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.tilt(0, 0, 0.7);
         t.seconds(1.2f);
         t.tilt(-0.7, 0, 0);
         t.seconds(1.2f);
         // The item's position is asked for only now, after the tilts and waits, so the drag
         // starts from where it has come to lie.
         t.drag(t.at(g.item(2)), doorAt(g));
     },
     true},
    {"Room95LeftOnly", 95,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.tilt(-0.7, 0, 0);
         t.seconds(1.2f);
         t.drag(t.at(g.item(2)), doorAt(g));
     },
     false},
    {"Room94BellHeld", 94,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.down(0, t.at(g.item(2)));
         t.seconds(6);
         t.up(0);
     },
     true},
    {"Room94BellLetGo", 94,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.down(0, t.at(g.item(2)));
         t.seconds(3);
         t.up(0);
         // Three seconds held and four released add up to more than the six of the solution, so
         // elapsed time alone must not open the door.
         t.seconds(4);
     },
     false},
    {"Room93ThreeFingersUpright", 93,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.tilt(0, 0.9, 0);
         t.down(0, t.at(g.item(0)));
         t.seconds(1.1f);
         t.down(1, t.at(g.item(3)));
         t.seconds(1.1f);
         t.down(2, t.at(g.item(4)));
     },
     true},
    {"Room93LyingBack", 93,
     [](DoorsRooms& t, LayerGameDoors& g) {
         // The fingers and waits are those of the solution; only the tilt differs, so the tilt
         // alone has to keep the door shut.
         t.tilt(0, 0.5, -0.8);
         t.down(0, t.at(g.item(0)));
         t.seconds(1.1f);
         t.down(1, t.at(g.item(3)));
         t.seconds(1.1f);
         t.down(2, t.at(g.item(4)));
     },
     false},
    {"Room93SecondFingerLifted", 93,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.tilt(0, 0.9, 0);
         t.down(0, t.at(g.item(0)));
         t.seconds(1.1f);
         t.down(1, t.at(g.item(3)));
         t.seconds(1.1f);
         // Finger 1 leaves just before finger 2 lands: three items are touched in order, but no
         // more than two at the same time.
         t.up(1);
         t.down(2, t.at(g.item(4)));
     },
     false},
    {"Room92Chain", 92, [](DoorsRooms& t, LayerGameDoors& g) { t.chain92(g, false); }, true},
    {"Room92ChainBroken", 92, [](DoorsRooms& t, LayerGameDoors& g) { t.chain92(g, true); }, false},
    {"Room91HoldAndLeave", 91,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.tap(t.at(g.item(2)));
         t.seconds(1);
         g.applicationDidEnterBackground();
         g.applicationWillEnterForeground();
         t.seconds(1.2f);
     },
     true},
    {"Room91LeftTooLate", 91,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.tap(t.at(g.item(2)));
         // Leaving after 3 seconds must fail where leaving after 1 works, so the room's time limit
         // lies between the two.
         t.seconds(3);
         g.applicationDidEnterBackground();
         g.applicationWillEnterForeground();
         t.seconds(1.2f);
     },
     false},
    {"Room90NinePresses", 90,
     [](DoorsRooms& t, LayerGameDoors& g) {
         for (int i = 0; i < 9; ++i) {
             t.tap(t.at(g.item(1)));
             t.seconds(0.3f);
         }
         t.seconds(1);
     },
     true},
    {"Room90TenPresses", 90,
     [](DoorsRooms& t, LayerGameDoors& g) {
         // The tenth press comes 0.3 seconds after the ninth, so the room must not settle on nine
         // within that gap. The solution waits another second after its last press.
         for (int i = 0; i < 10; ++i) {
             t.tap(t.at(g.item(1)));
             t.seconds(0.3f);
         }
         t.seconds(2);
     },
     false},
    {"Room89LeftRightNoneBoth", 89,
     [](DoorsRooms& t, LayerGameDoors& g) {
         const float w = g.window().width;
         t.down(0, {0.2f * w, 300});
         t.seconds(1.2f);
         t.up(0);
         // A short moment with no finger down while changing sides; the rule has to put up with
         // it, as it does further down where the left finger is alone for 0.2 seconds before the
         // right one joins.
         t.seconds(0.2f);
         t.down(1, {0.8f * w, 300});
         t.seconds(1.2f);
         t.up(1);
         t.seconds(1.2f);
         t.down(0, {0.2f * w, 300});
         t.seconds(0.2f);
         t.down(1, {0.8f * w, 300});
         t.seconds(1.2f);
     },
     true},
    {"Room89BothFromTheStart", 89,
     [](DoorsRooms& t, LayerGameDoors& g) {
         const float w = g.window().width;
         t.downAll({{0, {0.2f * w, 300}}, {1, {0.8f * w, 300}}});
         t.seconds(3);
     },
     false},
    {"Room88Pattern", 88,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.pattern88(g);
         t.tap(doorAt(g));
     },
     true},
    {"Room88PatternAndOneMore", 88,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.pattern88(g);
         t.toggle(g, {0});
         t.tap(doorAt(g));
     },
     false},
    {"Room87LyingFlat", 87,
     [](DoorsRooms& t, LayerGameDoors&) {
         t.tilt(0, 0, -1);
         t.seconds(8.3f);
     },
     true},
    {"Room87LiftedDuringTheWait", 87,
     [](DoorsRooms& t, LayerGameDoors&) {
         t.tilt(0, 0, -1);
         t.seconds(4);
         t.tilt(0, 0.5, -0.8);
         t.tilt(0, 0, -1);
         // Four and five seconds flat add up to more than the 8.3 of the solution, but the lift
         // between them means that neither stretch is long enough.
         t.seconds(5);
     },
     false},
    {"Room86GrownTiltedAndCarried", 86,
     [](DoorsRooms& t, LayerGameDoors& g) {
         const Vec2 parcel = t.at(g.item(0)), sign = t.at(g.item(1));
         t.tilt(0.8, 0, 0);
         t.down(0, parcel);
         t.seconds(2.6f);
         for (int i = 1; i <= 10; ++i) t.move(0, parcel + (sign - parcel) * (i / 10.f));
         t.up(0);
         t.seconds(1.2f);
     },
     true},
    {"Room86GrownFlat", 86,
     [](DoorsRooms& t, LayerGameDoors& g) {
         // Same hold and same path as the solution, only without the tilt of 0.8 beforehand.
         const Vec2 parcel = t.at(g.item(0)), sign = t.at(g.item(1));
         t.down(0, parcel);
         t.seconds(2.6f);
         for (int i = 1; i <= 10; ++i) t.move(0, parcel + (sign - parcel) * (i / 10.f));
         t.up(0);
         t.seconds(1.2f);
     },
     false},
    {"Room85BoltsDownDoorUp", 85,
     [](DoorsRooms& t, LayerGameDoors& g) {
         const Vec2 r = t.at(g.item(0)), l = t.at(g.item(1)), d = doorAt(g);
         t.downAll({{0, r}, {1, l}, {2, d}});
         // The bolts travel 12 x 30 = 360 units down before the door's finger moves 250 up, and
         // fingers 0 and 1 stay down meanwhile.
         for (int i = 1; i <= 12; ++i) t.moveAll({{0, r - Vec2(0, 30.f * i)}, {1, l - Vec2(0, 30.f * i)}});
         for (int i = 1; i <= 10; ++i) t.move(2, d + Vec2(0, 25.f * i));
     },
     true},
    {"Room85OneBoltDown", 85,
     [](DoorsRooms& t, LayerGameDoors& g) {
         const Vec2 r = t.at(g.item(0)), d = doorAt(g);
         t.downAll({{0, r}, {2, d}});
         for (int i = 1; i <= 12; ++i) t.move(0, r - Vec2(0, 30.f * i));
         for (int i = 1; i <= 10; ++i) t.move(2, d + Vec2(0, 25.f * i));
         // With one bolt still in place the door must not have followed its finger at all.
         EXPECT_FLOAT_EQ(g.door()->position().y, g.window().height / 2);
     },
     false},
    {"Room84DialsUpright", 84,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.tilt(0.8, 0.5, -0.3);
         t.tap(doorAt(g));
     },
     true},
    {"Room84FirstDialOff", 84,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.tilt(0.6, 0.5, -0.3);
         t.tap(doorAt(g));
     },
     false},
    {"Room83PlanksPushedApart", 83,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.pushPlanks(g);
         t.seconds(2.2f);
     },
     true},
    {"Room83OnePlankTheWrongWay", 83,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.pushPlanks(g, 4);
         t.seconds(2.2f);
     },
     false},
    {"Room82LowToHigh", 82,
     [](DoorsRooms& t, LayerGameDoors& g) {
         t.strike(g, {1, 2, 3, 4, 5, 6, 7, 8});
     },
     true},
    {"Room82OneSkipped", 82,
     [](DoorsRooms& t, LayerGameDoors& g) {
         // Still rising, but the step from 3 to 5 leaves out a note.
         t.strike(g, {1, 2, 3, 5, 6, 7, 8});
     },
     false},
    {"Room81TenCycles", 81,
     [](DoorsRooms& t, LayerGameDoors&) {
         for (int i = 0; i < 10; ++i) {
             t.tilt(0, 0, 0.95);
             t.seconds(0.5f);
             t.tilt(0, -0.4, 0.85);
             t.seconds(0.5f);
         }
     },
     true},
    {"Room81PauseTooLong", 81,
     [](DoorsRooms& t, LayerGameDoors&) {
         for (int i = 0; i < 10; ++i) {
             t.tilt(0, 0, 0.95);
             // The sixth cycle holds its first position for 3.5 seconds. Ten cycles are played all
             // the same, so the long pause must cost the earlier ones.
             t.seconds(i == 5 ? 3.5f : 0.5f);
             t.tilt(0, -0.4, 0.85);
             t.seconds(0.5f);
         }
     },
     false},
    {"Room80ThreeTimesOfDay", 80,
     [](DoorsRooms& t, LayerGameDoors& g) {
         // Only the first pair names its type; it fixes the element type of the list, so the
         // others can be bare braces.
         for (auto [h, m] : {std::pair{13, 30}, {0, 0}, {23, 45}}) {
             // The clock is set before the app leaves and returns, so the new time is already
             // there when the room hears of the return.
             Clock::setLocal(2026, 1, 5, h, m);
             g.applicationDidEnterBackground();
             g.applicationWillEnterForeground();
             t.seconds(1.2f);
         }
         t.seconds(5);
     },
     true},
    {"Room80TwoTimesOfDay", 80,
     [](DoorsRooms& t, LayerGameDoors& g) {
         // On a twelve-hour dial 1:30 and 12:00 look like 13:30 and 0:00, but 11:44 is one minute
         // short of 23:45.
         for (auto [h, m] : {std::pair{1, 30}, {12, 0}, {11, 44}}) {
             Clock::setLocal(2026, 1, 5, h, m);
             g.applicationWillEnterForeground();
             t.seconds(1.2f);
         }
         t.seconds(5);
     },
     false},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Rooms, DoorsRooms, ::testing::ValuesIn(kRooms),
                         [](const auto& info) { return std::string(info.param.name); });
