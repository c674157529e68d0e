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
