/*
 * Drives an edit box with taps and with runtime::typeText, whose result tells whether an open box
 * took the text. The tests follow a box from closed to open and back, and check the text, what its
 * label shows and what the return handler reports.
 */
#include "engine/core/Runtime.h"
#include "engine/text/EditBox.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace ui_testing;

namespace {
const Vec2 kCentre(kWidth / 2.f, kHeight / 2.f);

class EditBoxTest : public UiTest {
protected:
    EditBox* addBox() {
        EditBox* box = EditBox::create({200, 40}, Color4B(40, 40, 40));
        box->setPosition(kCentre);
        layer_->addChild(box);
        step();
        return box;
    }
};
}  // namespace

TEST_F(EditBoxTest, ATapOpensItAndReturnReportsTheTypedText) {
    EditBox* box = addBox();
    box->setPlaceholder("Your name");
    EXPECT_EQ(box->label()->string(), "Your name");
    std::vector<std::string> reported;
    box->setOnReturn([&](EditBox* b) { reported.push_back(b->text()); });

    // Nothing is open yet, so the text is refused.
    EXPECT_FALSE(runtime::typeText("early"));
    tap({5, 5});  // beside it
    EXPECT_FALSE(box->isOpen());
    tap(kCentre);
    ASSERT_TRUE(box->isOpen());
    EXPECT_TRUE(runtime::typeText("Marlin"));
    // One typeText call enters the text and also ends the input: the handler has run and the box
    // is closed again.
    EXPECT_EQ(reported, std::vector<std::string>{"Marlin"});
    EXPECT_EQ(box->label()->string(), "Marlin");
    EXPECT_FALSE(box->isOpen());
    EXPECT_FALSE(runtime::typeText("late"));

    // Opened again, typing goes on after what is there.
    tap(kCentre);
    EXPECT_TRUE(runtime::typeText(" Bay"));
    EXPECT_EQ(reported.back(), "Marlin Bay");
}

TEST_F(EditBoxTest, ItKeepsToItsLengthAndHidesAPassword) {
    EditBox* box = addBox();
    box->setMaxLength(4);
    box->setInputFlag(EditBox::InputFlag::Password);
    box->open();
    runtime::typeText("Kayé5x");
    // A limit counted in bytes would cut inside the two-byte é. The label likewise shows one star
    // per character, not five.
    EXPECT_EQ(box->text(), "Kayé");  // four characters, five bytes
    EXPECT_EQ(box->label()->string(), "****");
}

TEST_F(EditBoxTest, ABoxThatGoesAwayTakesNoMoreText) {
    EditBox* box = addBox();
    // The box is removed from inside its own handler, so it must outlast that call.
    box->setOnReturn([](EditBox* b) { b->removeFromParent(); });
    box->open();
    EXPECT_TRUE(runtime::typeText("one"));
    step();
    EXPECT_EQ(layer_->childCount(), 0u);

    EditBox* other = addBox();
    other->open();
    // Here the box goes while still open and must give up the typing as it leaves.
    other->removeFromParent();
    step();
    EXPECT_FALSE(runtime::typeText("two"));
}
