#pragma once
// The rooms of the tower, one class each, from the top floor down.
#include "games/puzzle/doors/DoorsRoom.h"

namespace doors {

// A tap on the door opens it.
class Room100 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    void began(engine::Vec2 p) override;
};

// Shaking the phone seven times drops a key; carried to the door, it opens it.
class Room99 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    int itemsNeeded() const override { return 3; }
    void setup() override;
    void accelerate(const engine::Acceleration& a) override;
    void began(engine::Vec2 p) override;
    void moved(engine::Vec2 p) override;
    void ended(engine::Vec2 p) override;
    bool wantsSecondTip() const override;
};

// Jolts knock eight things off a plank; tilting then slides the plank off the door.
class Room98 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    int itemsNeeded() const override { return 9; }
    void setup() override;
    void accelerate(const engine::Acceleration& a) override;
    void began(engine::Vec2 p) override;

private:
    void slidePlank(float x);
};

// Two switches light two lamps; with both lit the door opens.
class Room97 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    int itemsNeeded() const override { return 8; }
    void setup() override;
    void began(engine::Vec2 p) override;
};

// Two fingers push the two halves of the door apart.
class Room96 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    int itemsNeeded() const override { return 2; }
    void setup() override;
    bool usesMultiTouch() const override { return true; }
    void multiBegan(TouchSlot& slot, engine::Vec2 p) override;
    void multiMoved(TouchSlot& slot, engine::Vec2 p) override;
    void afterTouch(int touches) override;
    void began(engine::Vec2 p) override;
    DoorMotion doorMotion() const override { return DoorMotion::Halves; }
};

// Tilting forward sinks the block that hides the key, tilting sideways pushes it off; the key opens the door.
class Room95 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    int itemsNeeded() const override { return 4; }
    void setup() override;
    void accelerate(const engine::Acceleration& a) override;
    void began(engine::Vec2 p) override;
    void moved(engine::Vec2 p) override;
    void ended(engine::Vec2 p) override;
    DoorMotion doorMotion() const override { return DoorMotion::SlideUp; }

private:
    float b1_ = 0, b2_ = 0;
};

// Holding the bell long enough rolls the green shutter up.
class Room94 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    static constexpr int kBellTag = 546;
    int itemsNeeded() const override { return 3; }
    void setup() override;
    void began(engine::Vec2 p) override;
    void ended(engine::Vec2 p) override;
    int swingsWithDoor() const override { return 0; }
    int hiddenWhenOpen() const override { return 1; }
    void openGreenDoor();
    void resetGreenDoor();
};

}  // namespace doors

namespace doors {

// Three fingers in turn: the main button, then the left button, then the right one, the phone held upright.
class Room93 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    int itemsNeeded() const override { return 5; }
    void setup() override;
    bool usesMultiTouch() const override { return true; }
    void multiBegan(TouchSlot& slot, engine::Vec2 p) override;
    bool releasesAnyFinger() const override { return true; }
    void multiReleased(TouchSlot* slot) override;
    void began(engine::Vec2 p) override;

private:
    void stopEffects();
    int first_ = 0, second_ = 0;
    bool ignoredEvent_ = false;
};

// Eight buttons in a zigzag, each touched while a finger still holds the one before it.
class Room92 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    static constexpr int kButtons = 8;
    int itemsNeeded() const override { return 20; }
    void setup() override;
    bool usesMultiTouch() const override { return true; }
    void multiBegan(TouchSlot& slot, engine::Vec2 p) override;
    bool releasesAnyFinger() const override { return true; }
    bool liftClearsFlags() const override { return false; }
    void multiReleased(TouchSlot* slot) override;
    void began(engine::Vec2 p) override;
    DoorMotion doorMotion() const override { return DoorMotion::SlideUp; }

private:
    void hideLitButtons();
};

// Hold the device's button and leave the app within moments; coming back opens the door.
class Room91 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    int itemsNeeded() const override { return 4; }
    void setup() override;
    void began(engine::Vec2 p) override;
    void moved(engine::Vec2 p) override;
    void ended(engine::Vec2 p) override;
    void enterBackground() override;
    void enterForeground() override;
    void checkLevel() override;
};

// Nine presses of the signalling key, each within a moment of the last, then a pause.
class Room90 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    static constexpr int kResetTag = 146;
    int itemsNeeded() const override { return 2; }
    void setup() override;
    void began(engine::Vec2 p) override;
    void ended(engine::Vec2 p) override;
    void resetProgress() override;
};

// The two halves of the screen held in a sequence: left, right, none, both.
class Room89 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    static constexpr int kShutterTag = 146;
    int itemsNeeded() const override { return 6; }
    void setup() override;
    bool usesMultiTouch() const override { return true; }
    void multiBegan(TouchSlot& slot, engine::Vec2 p) override;
    bool liftClearsFlags() const override { return false; }
    void afterTouch(int touches) override;
    void checkLevel() override;
    void resetProgress() override;
    int swingsWithDoor() const override { return 4; }
    int hiddenWhenOpen() const override { return 5; }

private:
    void runTo(float x);
    void step(int progress, float shutterScale);
    void shutterTo(float scaleFactor);
};

// Thirty switches; the door opens on the pattern the picture shows.
class Room88 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    static constexpr int kSwitches = 30;
    int itemsNeeded() const override { return 60; }
    void setup() override;
    void began(engine::Vec2 p) override;
    // Whether the lamps show the opening pattern.
    static bool isPattern(const std::vector<bool>& lit);
};

// Lie the phone flat and keep it still for a while.
class Room87 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    static constexpr int kSlideTag = 321, kCountdownTag = 146;
    int itemsNeeded() const override { return 2; }
    void setup() override;
    void accelerate(const engine::Acceleration& a) override;
    void began(engine::Vec2 p) override;
};

}  // namespace doors

namespace doors {

// Hold the parcel until it has grown with the phone tilted to the right, then carry it to the sign.
class Room86 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    static constexpr int kGrowTag = 146;
    int itemsNeeded() const override { return 2; }
    void setup() override;
    void began(engine::Vec2 p) override;
    void moved(engine::Vec2 p) override;
    void ended(engine::Vec2 p) override;
    void checkLevel() override;

private:
    void shrinkBack();
};

// Two fingers pull both bolts down while a third pushes the door up.
class Room85 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    int itemsNeeded() const override { return 4; }
    void setup() override;
    bool usesMultiTouch() const override { return true; }
    void multiBegan(TouchSlot& slot, engine::Vec2 p) override;
    void multiMoved(TouchSlot& slot, engine::Vec2 p) override;
    void multiReleased(TouchSlot* slot) override;
    void afterTouch(int touches) override;
    DoorMotion doorMotion() const override { return DoorMotion::None; }

private:
    engine::Node* grabbed(int object) const;
    int moves_[4]{};
};

// Three dials turned by the tilt of the phone; all upright, the door opens.
class Room84 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    int itemsNeeded() const override { return 9; }
    void setup() override;
    void accelerate(const engine::Acceleration& a) override;
    void began(engine::Vec2 p) override;
    // The dial angle of a reading: whole half-degrees per g, wrapped into 0 to 359.
    static int angleOf(double value);
};

// Planks boarding the wall: even ones pushed fully left, odd ones fully right.
class Room83 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    static constexpr int kPlanks = 21, kHeldTag = 1;
    int itemsNeeded() const override { return 22; }
    void setup() override;
    void began(engine::Vec2 p) override;
    void moved(engine::Vec2 p) override;
    void ended(engine::Vec2 p) override;
    void checkLevel() override;
};

// Eight chimes with shuffled notes, struck from the lowest to the highest.
class Room82 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    static constexpr int kChimes = 8;
    int itemsNeeded() const override { return 24; }
    void setup() override;
    void began(engine::Vec2 p) override;
};

// Ten times: lie face-down, then tip the top up, each time within three seconds of the last.
class Room81 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    static constexpr int kResetTag = 147;
    int itemsNeeded() const override { return 8; }
    void setup() override;
    void accelerate(const engine::Acceleration& a) override;
    void resetProgress() override;
    void began(engine::Vec2 p) override;
    int swingsWithDoor() const override { return 6; }
    int hiddenWhenOpen() const override { return 7; }

private:
    void barTo(float factor);
};

// The last room: three cables cut by the clock at three times of day.
class Room80 : public DoorsRoom {
public:
    using DoorsRoom::DoorsRoom;
    int itemsNeeded() const override { return 12; }
    void setup() override;
    void checkLevel() override;
    void enterForeground() override;
    void began(engine::Vec2 p) override;
    DoorMotion doorMotion() const override { return DoorMotion::SlideLeft; }

private:
    void cut(int end, int cable, int light);
};

}  // namespace doors
