#include "game/bot/TapStrategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jw::game {

namespace {

constexpr float kBackWall = 14.0f;
constexpr float kHalfDepth = 0.55f;  // a letter lying down is about a metre deep
constexpr float kSideWall = 4.5f;    // the farthest a letter's centre gets to the side
// Letters closer than this sideways are in each other's lane.
constexpr float kLane = 0.8f;
// Short of this a throw is still coming down and bouncing.
constexpr float kLandingTo = 7.5f;
constexpr float kLaneStep = 0.05f;
// How much farther than its path a throw may slide.
constexpr float kOverrun = 1.0f;
// A path this close to a letter's middle runs into it rather than past it.
constexpr float kHit = 0.8f;
// Where a throw with no known way is taken to end: near the back, where most do.
constexpr float kUnknownReach = 12.4f;
// The letter a merge makes pops in small and lands a little short of the pair's midpoint: a
// letter this close to that midpoint is sure to be touched.
constexpr float kMergeTouches = 0.8f;
// A merge breaks the obstacles this close to it.
constexpr float kMergeBreaks = 3.5f;

float SolidAhead(const TapStrategy::Arena& arena, float x) {
    return arena.solidAhead ? arena.solidAhead(x) : kBackWall;
}

bool Beside(const TapStrategy::Arena& arena, glm::vec2 p, int grade) {
    for (const auto& other : arena.letters)
        if (other.grade == grade && glm::distance(other.at, p) < TapStrategy::kTouch + 0.3f) return true;
    return false;
}

bool NearIce(const TapStrategy::Arena& arena, glm::vec2 p) {
    for (const glm::vec2& ice : arena.ice)
        if (glm::distance(ice, p) < kMergeBreaks) return true;
    return false;
}

float DistanceToGrade(const TapStrategy::Arena& arena, glm::vec2 p, int grade) {
    float best = std::numeric_limits<float>::infinity();
    for (const auto& other : arena.letters)
        if (other.grade == grade) best = std::min(best, glm::distance(other.at, p));
    return best;
}

// Two letters that touch merge at their midpoint: how near the letter a throw running into
// `twin` at `contact` makes lies to the nearest letter of the grade after `grade`.
float MergeReach(const TapStrategy::Arena& arena, glm::vec2 twin, glm::vec2 contact, int grade) {
    return DistanceToGrade(arena, 0.5f * (twin + contact), grade + 1);
}

struct Reach {
    float distance = std::numeric_limits<float>::infinity();
    glm::vec2 at{0.0f};  // where that merge is made
};
// The nearest a later twin can bring the merge of a letter resting at `rest` to a letter of the
// next grade: the twin comes from the front and touches it anywhere on that side that no other
// letter covers. One lying beside the next grade lets a twin that slips in between make its
// merge against it; one lying in front of it merges half a letter short.
Reach BestMergeReach(const TapStrategy::Arena& arena, glm::vec2 rest, int grade) {
    constexpr int kSides = 8;  // contact points on each side of straight ahead
    constexpr float kQuarterTurn = 1.5707964f;
    // It stops on touching: a way seen in steps may end a little inside another letter.
    for (const auto& other : arena.letters) {
        const glm::vec2 away = rest - other.at;
        const float d = glm::length(away);
        if (d > 1e-3f && d < TapStrategy::kTouch) rest = other.at + away * (TapStrategy::kTouch / d);
    }
    Reach best;
    for (int k = -kSides; k <= kSides; ++k) {
        const float a = kQuarterTurn * static_cast<float>(k) / kSides;
        const glm::vec2 contact = rest + TapStrategy::kTouch * glm::vec2(std::sin(a), -std::cos(a));
        bool covered = false;
        for (const auto& other : arena.letters)
            covered = covered || glm::distance(other.at, contact) < TapStrategy::kTouch;
        if (covered) continue;
        const float d = MergeReach(arena, rest, contact, grade);
        if (d < best.distance) best = {d, 0.5f * (rest + contact)};
    }
    return best;
}

}  // namespace

TapStrategy::Path TapStrategy::StraightPath(const TapFlight& flight, float reach) {
    Path path;
    const float ground = 0.4f;
    for (float z = 0.0f; z < reach; z += 0.25f) path.push_back({0.0f, std::max(flight.HeightAfter(z), ground), z});
    path.push_back({0.0f, ground, reach});
    return path;
}

TapStrategy::Stop TapStrategy::ThrowDown(const Arena& arena, float lane, const Path& path) {
    const float solid = SolidAhead(arena, lane);
    Stop stop;
    glm::vec2 last{lane, 0.0f};
    for (const glm::vec3& p : path) {
        const glm::vec2 here{std::clamp(lane + p.x, -kSideWall, kSideWall), p.z};
        // Up against something solid straight ahead: the rest of the way is not its own.
        if (here.y > solid - kHalfDepth && std::abs(here.x - lane) < kLane) break;
        last = here;
        if (p.y > kAirborne) continue;
        for (const Letter& l : arena.letters) {
            const float d = glm::distance(l.at, here);
            if (d < kTouch && (!stop.met || d < glm::distance(stop.met->at, here))) stop.met = &l;
            else if (d >= kTouch) stop.clearance = std::min(stop.clearance, d);
        }
        if (stop.met) break;
    }
    stop.at = last;
    // A throw may slide a little farther than the one its path was learnt from: a letter just
    // beyond the end is met too.
    if (!stop.met && last.y < solid - kHalfDepth - kOverrun)
        for (const Letter& l : arena.letters) {
            const glm::vec2 beyond{last.x, std::min(l.at.y, last.y + kOverrun)};
            if (l.at.y > last.y && glm::distance(l.at, beyond) < kTouch && (!stop.met || l.at.y < stop.met->at.y))
                stop.met = &l;
        }
    if (stop.met) {
        // How close it would come to the letter's middle had it not stopped at its edge.
        stop.miss = std::numeric_limits<float>::infinity();
        for (const glm::vec3& p : path)
            stop.miss = std::min(stop.miss, glm::distance(stop.met->at, glm::vec2(lane + p.x, p.z)));
        stop.miss =
            std::min(stop.miss, std::abs(stop.met->at.x - last.x) + std::max(0.0f, stop.met->at.y - last.y - kOverrun));
    }
    return stop;
}

TapStrategy::Plan TapStrategy::Choose(const Arena& arena, int grade, bool needed) {
    std::vector<float> lanes;
    for (float x = arena.left; x <= arena.right + 1e-3f; x += kLaneStep) lanes.push_back(x);
    const std::vector<Path> straight{StraightPath({}, kUnknownReach)};
    const std::vector<Path>& paths = arena.paths.empty() ? straight : arena.paths;
    // stops[k][i]: along path k down lane i. The latest path stands for where a letter ends.
    std::vector<std::vector<Stop>> ways(paths.size());
    for (std::size_t k = 0; k < paths.size(); ++k)
        for (float x : lanes) ways[k].push_back(ThrowDown(arena, x, paths[k]));
    const std::vector<Stop>& stops = ways.front();

    // A twin some lane's path runs into first, from the middle of the widest run of lanes that
    // all lead to it: a roll that goes a little wider or narrower still ends there. Climbing, only
    // the lanes whose merge is made touching a letter of the next grade count.
    auto twinPlan = [&](float hitWithin, bool byMost, bool climbing) {
        Plan best;
        float bestScore = -std::numeric_limits<float>::infinity();
        for (const Letter& l : arena.letters) {
            if (l.grade != grade) continue;
            // Letters merge on touching, not on coming near: the path has to run into it.
            auto hits = [&](std::size_t i) {
                std::size_t n = 0;
                for (const auto& way : ways)
                    n += way[i].met == &l && way[i].miss <= hitWithin &&
                                 (!climbing || MergeReach(arena, l.at, way[i].at, grade) < kMergeTouches)
                             ? 1
                             : 0;
                return byMost ? 2 * n > ways.size() : n > 0;
            };
            std::size_t runFrom = 0, runTo = 0, from = 0;
            bool found = false;
            for (std::size_t i = 0; i < lanes.size(); ++i) {
                if (!hits(i)) continue;
                if (i == 0 || !hits(i - 1)) from = i;
                if (!found || i - from > runTo - runFrom) {
                    runFrom = from;
                    runTo = i;
                    found = true;
                }
            }
            if (!found) continue;
            const std::size_t mid = (runFrom + runTo) / 2;
            const float width = static_cast<float>(runTo - runFrom + 1) * kLaneStep;
            const float room = std::min(stops[mid].clearance - kTouch, 0.5f);
            // Climbing merges first, then a hit that does not hang on the exact roll nor brush others.
            const float score = (climbing || Beside(arena, l.at, grade + 1) ? 10.0f : 0.0f) + (l.needed ? 2.0f : 0.0f) +
                                (NearIce(arena, l.at) ? 3.0f : 0.0f) + 2.0f * std::min(width, 1.0f) + 2.0f * room -
                                stops[mid].miss;
            if (score > bestScore) {
                bestScore = score;
                best = {lanes[mid], &l, l.at, climbing};
            }
        }
        return best;
    };
    // A sure hit whose merge goes on climbing first, then any sure hit; a glancing one, or one
    // only some rolls allow, rather than a throw that only waits.
    Plan best = twinPlan(kHit, true, true);
    if (!best.twin) best = twinPlan(kHit, true, false);
    if (!best.twin) best = twinPlan(kTouch, true, false);
    if (!best.twin) best = twinPlan(kTouch, false, false);
    if (best.twin) return best;

    float bestScore = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < lanes.size(); i += 5) {  // every quarter metre
        const Stop& stop = stops[i];
        const glm::vec2 rest = stop.at;
        // Where its twin can make their merge, as near the next grade as it gets.
        const Reach reach = needed ? BestMergeReach(arena, rest, grade) : Reach{};
        float score = 0.0f;
        // Ending in front of a letter that still waits for its twin closes that letter's lane;
        // so does ending beside one, half in its lane. Not so for the letter its own merge is
        // to touch: that one waits for the letter the merge makes.
        for (const Letter& l : arena.letters) {
            if (!l.needed || l.at.y <= rest.y) continue;
            if (l.grade == grade + 1 && glm::distance(l.at, reach.at) < kTouch) continue;
            const float side = std::abs(l.at.x - rest.x);
            if (side < kLane) score += 4.0f;
            else if (side < kLane + 0.4f) score += 1.0f;
        }
        // Short of the back, where throws come down, it is hit by luck and stands in everyone's way;
        // against a crate it bounces off anywhere.
        if (rest.y < kLandingTo) score += 2.0f;
        if (SolidAhead(arena, lanes[i]) < kBackWall - 0.5f) score += 2.0f;
        if (needed) {
            // Deep, where nothing lies in front of it, about one touch from the next grade, so its
            // own merge runs on.
            const float toNext = DistanceToGrade(arena, rest, grade + 1);
            // Resting against a letter of the grade its merge makes is where it should be: the
            // merged letter then touches that one and merges on. Not one it runs into squarely:
            // that one is shoved back out of reach.
            const bool againstNext = stop.met && stop.met->grade == grade + 1 && stop.miss >= kHit;
            // A merge its twin cannot make touching the next grade only waits for another. Near
            // an ice cube its merge will break the cube and free the letter inside.
            score += (stop.met && !againstNext ? 1.5f : 0.0f) +
                     (std::isfinite(toNext) ? 0.5f * std::abs(toNext - kTouch) : 0.0f) +
                     (std::isfinite(reach.distance) ? 2.0f * std::max(reach.distance - kTouch, 0.0f) : 0.0f) +
                     0.1f * std::abs(rest.x) - (NearIce(arena, rest) ? 2.0f : 0.0f);
        } else {
            // Out of the way: in front of other spent letters, towards the side.
            score += (stop.met && !stop.met->needed ? 0.0f : 0.8f) + 0.2f * (kSideWall - std::abs(rest.x));
        }
        if (score < bestScore) {
            bestScore = score;
            best = {lanes[i], nullptr, rest};
        }
    }
    return best;
}

}  // namespace jw::game
