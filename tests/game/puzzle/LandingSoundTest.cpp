// The landing thud: heard once when a falling letter stops, louder the faster it came down, and
// never for a push that speeds the letter up or for a fall that has not ended.

#include "FeedbackFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/feedback/AudioManager.h"
#include "game/puzzle/LandingSound.h"

namespace jw::game::test {
namespace {

class LandingSoundTest : public FeedbackFixture {
protected:
    LandingSoundTest() {
        GameObject* go = scene.CreateGameObject("Audio");
        go->SetActive(false);
        manager = go->AddComponent<AudioManager>();
        manager->sounds.push_back(Sound{"land", Clip("land"), 0.6f, 1.0f, false, {}});
        go->SetActive(true);
        NewLetter();
    }
    void NewLetter() {
        letter = scene.CreateGameObject("Letter");
        letter->AddComponent<LandingSound>();
    }
    audio::AudioSource& Land() { return *manager->sounds.front().source; }

    // Moves the letter with velocity `v` (plus gravity when `falls`) for `seconds` in 60 fps frames.
    void Move(glm::vec3& v, float seconds, bool falls) {
        const float dt = 1.0f / 60.0f;
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            if (falls) v += physics::Physics::gravity() * dt;
            letter->transform().SetPosition(letter->transform().position() + v * dt);
            engine.Frame(dt);
        }
    }
    // Falls from rest until it comes down at `speed`, then stops dead on the ground and rests.
    void FallAndLand(float speed) {
        glm::vec3 v(0.0f);
        Move(v, speed / std::abs(physics::Physics::gravity().y), true);
        v = glm::vec3(0.0f);
        Move(v, 0.2f, false);
    }

    AudioManager* manager = nullptr;
    GameObject* letter = nullptr;
};

TEST_F(LandingSoundTest, AHarderLandingIsLouderUpToTheRegistryVolume) {
    struct Case {
        float speed;
        float volume;  // of the "land" source, which plays at 0.6 in the registry
    };
    const Case cases[] = {
        {2.5f, 0.6f * LandingSound::LoudnessFor(2.5f)}, {6.0f, 0.6f * LandingSound::LoudnessFor(6.0f)}, {20.0f, 0.6f}};
    float last = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Land().Stop();
        NewLetter();
        FallAndLand(c.speed);
        EXPECT_TRUE(Land().isPlaying());
        // The window sees nearly all of the stop, so the measured speed is the landing's.
        EXPECT_NEAR(Land().volume(), c.volume, 0.05f);
        EXPECT_GT(Land().volume(), last);
        last = Land().volume();
    }
}

TEST_F(LandingSoundTest, NoThudForALetterSetDownGentlyAFallStillGoingOrAPush) {
    FallAndLand(1.0f);
    EXPECT_FALSE(Land().isPlaying()) << "set down at 1 unit per second";
    glm::vec3 v(0.0f);
    Move(v, 0.6f, true);
    EXPECT_FALSE(Land().isPlaying()) << "still falling";
    v = glm::vec3(0.0f, 15.0f, 0.0f);  // a merge's hop sends it up again
    Move(v, 0.1f, false);
    EXPECT_FALSE(Land().isPlaying()) << "a push";
}

TEST_F(LandingSoundTest, OneLandingOneThudHoweverTheBodyRings) {
    FallAndLand(10.0f);
    ASSERT_TRUE(Land().isPlaying());
    Land().Stop();
    // The squash rings: for a fifth of a second the body bobs, each bob another stop.
    for (int i = 0; i < 3; ++i) {
        glm::vec3 v(0.0f, 2.5f, 0.0f);
        Move(v, 2.0f / 60.0f, false);
        v = glm::vec3(0.0f);
        Move(v, 2.0f / 60.0f, false);
    }
    EXPECT_FALSE(Land().isPlaying());
}

}  // namespace
}  // namespace jw::game::test
