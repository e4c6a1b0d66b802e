// The contact handler's report rules, fed reports written by hand: each body below is one particle
// of one simplex, owned by the named object (or by nothing). What counts is which pair merges, and
// the merge permissions afterwards.

#include <map>

#include <gtest/gtest.h>

#include "LetterRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectApi.h"
#include "game/puzzle/obstacles/Box.h"

namespace jw::game::test {
namespace {

struct Contact {
    std::string a;  // owner of body A ("" = no owner)
    std::string b;
    float distance = 0.0f;
};

struct Case {
    const char* what;
    std::vector<std::pair<std::string, char>> letters;  // name, character
    std::vector<Contact> contacts;
    std::string merged;    // "X+Y": first and second letter of the one merge request, "" for none
    std::string disabled;  // letters whose permission is cleared afterwards, in name order
};

class Reports : public ::testing::Test {
protected:
    Reports() : rig(Options()) { rig.StartLevel(); }
    static RigOptions Options() {
        RigOptions o;
        o.gravity = {0, 0, 0};
        o.mechanics = Mechanic::Sling;
        o.levelChildren = {LetterRig::Obstacle("Box", "Crate", {20, 0, 20})};
        return o;
    }

    // Feeds one report whose bodies are single particles owned by the named objects, then lets
    // the merge it asked for run to completion. With `actorTable` the report also says which
    // actor owns each particle (one per name), as the solver's do; the handler may then ask for
    // each actor's owner once, and `asked` counts how often it asked more than that.
    void Feed(const std::vector<Contact>& contacts, bool actorTable = false) {
        std::vector<GameObject*> owners;
        std::vector<std::int32_t> actorOf;
        std::map<std::string, std::int32_t> actors;
        std::vector<softbody::ParticleContact> list;
        auto particle = [&](const std::string& name) {
            owners.push_back(name.empty() ? nullptr : objects.at(name).Get());
            actorOf.push_back(
                name.empty() ? -1 : actors.try_emplace(name, static_cast<std::int32_t>(actors.size())).first->second);
            return static_cast<std::int32_t>(owners.size() - 1);
        };
        for (const Contact& c : contacts) {
            softbody::ParticleContact pc;
            pc.bodyA = particle(c.a);
            pc.bodyB = particle(c.b);
            pc.distance = c.distance;
            list.push_back(pc);
        }
        std::vector<std::int32_t> start(owners.size()), count(owners.size(), 1), simplices(owners.size());
        for (std::size_t i = 0; i < owners.size(); ++i) start[i] = simplices[i] = static_cast<std::int32_t>(i);
        const softbody::ContactReport report{
            list,
            start,
            count,
            simplices,
            actorTable ? std::span<const std::int32_t>(actorOf) : std::span<const std::int32_t>{},
            {}};
        std::map<std::int32_t, int> askedFor;
        rig.handler().HandleReport(report, [&](std::int32_t p) {
            ++askedFor[actorOf.at(static_cast<std::size_t>(p))];
            return owners.at(static_cast<std::size_t>(p));
        });
        repeatedAsks = 0;
        for (const auto& [actor, n] : askedFor)
            if (actor >= 0) repeatedAsks += n - 1;
    }

    void Place(const std::vector<std::pair<std::string, char>>& letters) {
        float x = -8.0f;
        for (const auto& [name, c] : letters) {
            JellyLetter& l = rig.Spawn(c, {x, 20.0f, 30.0f});
            l.gameObject().SetName(name);
            objects[name] = &l.gameObject();
            x += 2.5f;
        }
    }

    // Which pair merged, by the letters that are gone once the merge has completed.
    std::string Merged() {
        rig.Run(0.14f);
        std::string gone;
        for (const auto& [name, go] : objects)
            if (!go && name != "Crate") gone += (gone.empty() ? "" : "+") + name;
        return gone;
    }

    LetterRig rig;
    std::map<std::string, Ref<GameObject>> objects;
    int repeatedAsks = 0;  // of the last report, over once per actor
};

TEST_F(Reports, FollowTheOrderRules) {
    const std::vector<Case> cases = {
        {"a contact at exactly 0.01 is ignored", {{"X", 'C'}, {"Y", 'C'}}, {{"X", "Y", 0.01f}}, "", ""},
        {"below 0.01 it is handled", {{"X", 'C'}, {"Y", 'C'}}, {{"X", "Y", 0.0099f}}, "X+Y", "XY"},
        {"overlapping particles count too", {{"X", 'C'}, {"Y", 'C'}}, {{"X", "Y", -0.2f}}, "X+Y", "XY"},
        {"one letter touching itself never merges", {{"X", 'C'}}, {{"X", "X", 0.0f}}, "", ""},
        {"different grades do not merge and keep their permission",
         {{"X", 'C'}, {"Y", 'D'}},
         {{"X", "Y", 0.0f}},
         "",
         ""},
        {"only the first request of a report is made",
         {{"X", 'C'}, {"Y", 'C'}, {"U", 'E'}, {"V", 'E'}},
         {{"X", "Y", 0.0f}, {"U", "V", 0.0f}},
         "X+Y",
         "XY"},
        {"letters are kept across the contacts of a report",
         {{"X", 'B'}, {"Y", 'E'}, {"Z", 'E'}},
         {{"X", "Y", 0.0f}, {"Z", "", 0.0f}},
         "Y+Z",
         "YZ"},
        {"a pair that cannot merge keeps its permission and does not end the report",
         {{"Y", 'Z'}, {"Z", 'Z'}, {"U", 'E'}, {"V", 'E'}},
         {{"Y", "Z", 0.0f}, {"U", "V", 0.0f}},
         "U+V",
         "UV"},
        {"a side without a letter keeps the earlier one, far contacts change nothing",
         {{"X", 'F'}, {"Y", 'F'}, {"Z", 'G'}},
         {{"X", "", 0.0f}, {"Z", "Z", 0.5f}, {"", "Y", 0.0f}},
         "X+Y",
         "XY"},
    };
    // Reports with the actor table (as the solver's) follow the same rules, asking once per body.
    for (const bool table : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (table ? ", with the actor table" : ""));
            objects.clear();
            Place(c.letters);
            Feed(c.contacts, table);
            if (table) EXPECT_EQ(repeatedAsks, 0);
            std::string disabled;
            for (const auto& [name, go] : objects)
                if (auto* l = go ? go->GetComponent<JellyLetter>() : nullptr; l && !l->IsEnablrToCollide())
                    disabled += name;
            std::sort(disabled.begin(), disabled.end());
            std::string expected = c.disabled;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(disabled, expected);
            // "X+Y" names the pair; the completed merge removes both, so the names of the gone ones
            // sorted must match.
            std::string want = c.merged, got = Merged();
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want);
            for (JellyLetter* l : rig.LettersInScene()) Destroy(&l->gameObject());
            rig.Run(0.02f);
        }
}

TEST_F(Reports, TheMergeRequestCarriesTheASideLetterFirst) {
    // The new letter takes the first letter's rotation; only the A side's turn shows it.
    Place({{"X", 'C'}, {"Y", 'C'}});
    const glm::quat turned = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1));
    objects["Y"]->transform().SetRotation(turned);
    Feed({{"Y", "X", 0.0f}});
    rig.Run(0.14f);
    JellyLetter* made = nullptr;
    for (JellyLetter* l : rig.LettersInScene())
        if (l->ID() == 3) made = l;
    ASSERT_NE(made, nullptr);
    EXPECT_GT(std::abs(glm::dot(made->transform().rotation(), turned)), 0.99f);
}

// Letters that have lain in the arena longer than their first second: no timer gives a permission
// back to them, so one lost by mistake would be lost for good.
TEST_F(Reports, AToucherOfAMergingLetterKeepsItsPermissionAndMergesLater) {
    Place({{"X", 'C'}, {"Y", 'C'}, {"T", 'C'}, {"U", 'C'}});
    rig.Run(1.2f);
    Feed({{"X", "Y", 0.0f}});
    Feed({{"T", "Y", 0.0f}});
    Feed({{"U", "X", 0.0f}, {"T", "", 0.0f}});
    auto& toucher = *objects["T"]->GetComponent<JellyLetter>();
    EXPECT_TRUE(toucher.IsEnablrToCollide()) << "its touch started no merge";
    EXPECT_TRUE(objects["U"]->GetComponent<JellyLetter>()->IsEnablrToCollide());
    EXPECT_EQ(Merged(), "X+Y");
    Feed({{"T", "U", 0.0f}});
    EXPECT_EQ(Merged(), "T+U+X+Y") << "the two that touched the merging pair merge with each other";
}

TEST_F(Reports, ABreakableParticleCountsOnTheBSideOnly) {
    GameObject& crate = rig.Find("Level/Crate");
    objects["Crate"] = &rig.Find("Level/Crate/Unbroken");
    Place({{"X", 'C'}});
    rig.Run(0.02f);  // the obstacle starts and learns its mechanic
    Feed({{"Crate", "X", 0.0f}});
    EXPECT_TRUE(rig.Find("Level/Crate/Unbroken").activeSelf()) << "side A: nothing";
    Feed({{"", "Crate", 0.0f}});
    EXPECT_FALSE(rig.Find("Level/Crate/Unbroken").activeSelf()) << "side B breaks it, with no letter on side A";
    EXPECT_TRUE(rig.Find("Level/Crate/Broken").activeSelf());
    EXPECT_NE(crate.GetComponent<Box>(), nullptr);
}

TEST(ReportsFirstMechanic, ParticleContactsNeverBreakObstacles) {
    RigOptions o;
    o.gravity = {0, 0, 0};
    o.levelChildren = {LetterRig::Obstacle("Glass", "Pane", {20, 0, 20})};
    LetterRig rig(o);
    rig.StartLevel();
    rig.Run(0.02f);
    GameObject* pane = &rig.Find("Level/Pane/Unbroken");
    const std::vector<GameObject*> owners{nullptr, pane};
    const std::vector<softbody::ParticleContact> list{{0, 1, 0.0f, {}}};
    const std::vector<std::int32_t> start{0, 1}, count{1, 1}, simplices{0, 1};
    rig.handler().HandleReport({list, start, count, simplices, {}, {}},
                               [&](std::int32_t p) { return owners.at(static_cast<std::size_t>(p)); });
    EXPECT_TRUE(pane->activeSelf());
}

}  // namespace
}  // namespace jw::game::test
