/*
 * Checks an on-screen joystick, first its direction formula alone and then the whole control under
 * a finger. The fixture lays the stick over a press area that stays selected, with a reader
 * component on it that samples the direction each frame and at the release. The tests rely on the
 * order within a frame: the stick follows the finger before the reader samples it, and lets go
 * only after the release was handled.
 */
#include "UiFixture.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"

namespace jw::ui::test {
namespace {

TEST(JoystickDirection, IsTheOffsetOverTheRadiusZeroInsideTheDeadZoneAndAtMostOneLong) {
    struct Case {
        glm::vec2 offset;
        float radius, deadZone;
        glm::vec2 direction;
    };
    // The offset is divided by the radius and cut to length 1: {300, 400} over 100 is {3, 4}, five
    // long, so it becomes {0.6, 0.8}. The dead zone is a share of the radius, here 20 units. Past
    // it the value is not rescaled: {30, -40} still gives {0.3, -0.4}.
    const Case cases[] = {
        {{0, 0}, 100, 0, {0, 0}},
        {{50, 0}, 100, 0, {0.5f, 0}},
        {{0, -100}, 100, 0, {0, -1}},  // pulling down is negative y
        {{-30, 40}, 100, 0, {-0.3f, 0.4f}},
        {{300, 400}, 100, 0, {0.6f, 0.8f}},  // beyond the rim: same way, length 1
        {{10, 0}, 100, 0.2f, {0, 0}},        // inside the dead zone
        {{20, 0}, 100, 0.2f, {0, 0}},        // its edge counts as inside
        {{30, -40}, 100, 0.2f, {0.3f, -0.4f}},
        {{50, 0}, 0, 0, {0, 0}},  // a base with no size has no direction
    };
    for (const Case& c : cases) {
        const glm::vec2 d = Joystick::DirectionFor(c.offset, c.radius, c.deadZone);
        EXPECT_NEAR(d.x, c.direction.x, 1e-6f)
            << c.offset.x << "," << c.offset.y << " r" << c.radius << " dz" << c.deadZone;
        EXPECT_NEAR(d.y, c.direction.y, 1e-6f)
            << c.offset.x << "," << c.offset.y << " r" << c.radius << " dz" << c.deadZone;
    }
}

// Reads the stick the way a throwing mechanic does: on every selected frame and at the release.
struct StickReader : Component, IPointerUpHandler, IUpdateSelectedHandler {
    JW_COMPONENT(StickReader)
public:
    Ref<Joystick> stick;
    // No direction is longer than 1, so a 9 left in either field means that its handler never ran.
    glm::vec2 lastFrame{9.0f};
    glm::vec2 atRelease{9.0f};
    void OnUpdateSelected(const PointerEventData&) override { lastFrame = stick->Direction(); }
    void OnPointerUp(const PointerEventData&) override { atRelease = stick->Direction(); }
};

// A press area over the lower half, and over it a joystick whose zone is that half: a 300-unit
// base (radius 150 units = 75 pixels) with a handle, neither catching the pointer.
class JoystickTest : public UiFixture {
protected:
    JoystickTest() {
        GameObject* area = Target("PressArea", {0, 0}, {1, 0.5f});
        area->AddComponent<Selectable>();
        reader = area->AddComponent<StickReader>();
        // A plain panel without a graphic, created after the press area: it marks the zone, while
        // the presses go on to the area beneath.
        GameObject* root = Panel("Joystick", {0, 0}, {1, 0.5f});
        stick = root->AddComponent<Joystick>();
        // Both anchors sit at the centre of the zone, so the offsets alone set the size. The
        // handle is a child of the base and moves along with it.
        GameObject* base = Panel("Base", {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, -150}, {150, 150}, root);
        base->AddComponent<Image>()->SetRaycastTarget(false);
        GameObject* handle = Panel("Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -50}, {50, 50}, base);
        handle->AddComponent<Image>()->SetRaycastTarget(false);
        stick->SetBase(base->GetComponent<RectTransform>());
        stick->SetHandle(handle->GetComponent<RectTransform>());
        reader->stick = stick;
        Frame();
    }
    // In screen pixels, so the centres can be compared directly with the finger positions.
    glm::vec2 BaseCentre() const { return stick->base()->screenRect().center(); }
    glm::vec2 HandleCentre() const { return stick->handle()->screenRect().center(); }

    Joystick* stick;
    StickReader* reader;
};

// Allows a small rounding error, since positions pass through the canvas scale on their way to
// pixels.
void ExpectNear(glm::vec2 a, glm::vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

TEST_F(JoystickTest, FollowsThePressAreasFingerAndLetsGoOnlyAfterTheReleaseWasHandled) {
    Press({200, 300});
    EXPECT_TRUE(stick->following());
    ExpectNear(BaseCentre(), {200, 300}, "the base floats to the press");

    // 37.5 pixels to the right of the base, out of a radius of 75, gives 0.5.
    Move({237.5f, 300});
    ExpectNear(stick->Direction(), {0.5f, 0}, "half a radius right");
    ExpectNear(reader->lastFrame, {0.5f, 0}, "selected-frame handlers read this frame's direction");
    ExpectNear(HandleCentre(), {237.5f, 300}, "the handle under the finger");

    // 150 pixels down is twice the radius. The direction stops at length 1 and the handle at 300 -
    // 75 = 225.
    Move({200, 150});
    ExpectNear(stick->Direction(), {0, -1}, "two radii down: length 1");
    ExpectNear(HandleCentre(), {200, 225}, "the handle stops at the rim");

    // Reset takes the finger's present place as the new centre without ending the press, so the
    // following move of 75 pixels right reads as a full {1, 0}.
    stick->Reset();
    ExpectNear(stick->Direction(), {0, 0}, "reset");
    ExpectNear(BaseCentre(), {200, 150}, "reset moves the base under the finger");
    ExpectNear(HandleCentre(), {200, 150}, "and centres the handle");

    Move({275, 150});
    ExpectNear(stick->Direction(), {1, 0}, "measured from where the finger was at the reset");

    Release({275, 150});
    // A throw reads its aim at this moment, so clearing the direction before the release handlers
    // ran would always give it zero.
    ExpectNear(reader->atRelease, {1, 0}, "the release handler still reads the direction");
    EXPECT_FALSE(stick->following());
    ExpectNear(stick->Direction(), {0, 0}, "then the stick lets go");
    ExpectNear(HandleCentre(), BaseCentre(), "with the handle centred");
}

TEST_F(JoystickTest, AFloatingStickIsDrawnOnlyWhileAFingerIsOnIt) {
    // The stick is hidden by disabling its two images; the objects stay active and can go on
    // following a finger.
    Image* base = stick->base()->GetComponent<Image>();
    Image* handle = stick->handle()->GetComponent<Image>();
    EXPECT_FALSE(base->enabled() || handle->enabled()) << "nothing under a finger yet";
    Press({200, 300});
    EXPECT_TRUE(base->enabled() && handle->enabled());
    Release({220, 280});
    EXPECT_FALSE(base->enabled() || handle->enabled()) << "not left lying where the finger lifted";

    // Takes effect at once, with no frame or press in between.
    stick->SetFloating(false);
    EXPECT_TRUE(base->enabled() && handle->enabled()) << "a fixed stick stays in view";
}

TEST_F(JoystickTest, IgnoresPressesOutsideItsZoneOrCaughtByWhatIsDrawnOverIt) {
    Press({270, 700});
    EXPECT_FALSE(stick->following()) << "above its zone";
    // Each press is released before the next one, so that the new finger can become the pointer
    // again.
    Release({270, 700});

    // Covers 0 to 108 pixels across and 384 to 480 up, so the press at {50, 450} lands on it
    // although it is also inside the zone.
    Target("PauseButton", {0, 0.4f}, {0.2f, 0.5f});  // drawn after the joystick, inside its zone
    Press({50, 450});
    EXPECT_FALSE(stick->following()) << "the button over it caught the press";
    Release({50, 450});

    Press({300, 100});
    EXPECT_TRUE(stick->following()) << "the press area under it does not keep it from following";
}

TEST_F(JoystickTest, HidingTheStickMidPressDropsItsDirection) {
    Press({200, 300});
    Move({275, 300});
    ASSERT_EQ(stick->Direction(), glm::vec2(1, 0));
    // No frame runs before the checks, so hiding the stick must clear its state right away.
    stick->gameObject().SetActive(false);
    EXPECT_EQ(stick->Direction(), glm::vec2(0, 0));
    EXPECT_FALSE(stick->following());
    Release({275, 300});
    // The press area is a separate object and still hears the release. Zero in place of the
    // initial 9 proves that its handler ran and found no direction.
    EXPECT_EQ(reader->atRelease, glm::vec2(0, 0));
}

}  // namespace
}  // namespace jw::ui::test
