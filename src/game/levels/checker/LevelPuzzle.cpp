#include "game/levels/checker/LevelPuzzle.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "game/puzzle/Alphabet.h"

namespace jw::game {

namespace {

// Letters and digits are two ladders: a merge climbs one and never reaches the other.
int LadderOf(int grade) { return grade >= 100 ? 1 : 0; }

// Past this many the answer is "at least this many": a level that forgives more plays as freely.
constexpr int kMostForgivenCounted = 20;

// The arena in the merge-at-once model: how many letters of each grade lie there, which goal
// cells are open and which ice cubes are broken. Merges climb from the lowest grade so a cascade
// settles in one pass.
class Arena {
public:
    Arena(const LevelPuzzle& level, const LevelPuzzle::TemplateTest& hasTemplate)
        : _level(&level),
          _hasTemplate(&hasTemplate),
          _open(level.goalWord.size(), false),
          _broken(level.frozen.size(), false) {}

    void Place(int grade) {
        Offer(grade);
        ++_count[grade];
    }

    // A letter the player throws (it touches whatever it lands on), then the merges it sets off.
    void Throw(int grade) {
        ++_count[grade];
        BreakOne([](const LevelPuzzle::Frozen& f) { return f.hitReaches; });
        SettleAndBreak();
    }

    // Merges until none is left; each round of merges breaks one cube within a merge's reach,
    // whose letter may merge in turn.
    void SettleAndBreak() {
        while (Settle() && BreakOne([](const LevelPuzzle::Frozen& f) { return f.mergeReaches; })) {}
    }

    bool AllOpen() const {
        return std::all_of(_open.begin(), _open.end(), [](bool b) { return b; });
    }

    std::string Key() const {
        std::string key;
        for (const auto& [grade, n] : _count)
            if (n) key += std::to_string(grade) + ":" + std::to_string(n) + ",";
        key += '|';
        for (bool b : _open) key += b ? '1' : '0';
        key += '|';
        for (bool b : _broken) key += b ? '1' : '0';
        return key;
    }

private:
    void Offer(int grade) {
        const char16_t c = Alphabet::CharacterOf(grade);
        for (std::size_t i = 0; i < _level->goalWord.size(); ++i)
            if (_level->goalWord[i] == c) _open[i] = true;
    }

    template <class Can> bool BreakOne(Can can) {
        for (std::size_t i = 0; i < _broken.size(); ++i) {
            if (_broken[i] || !can(_level->frozen[i])) continue;
            _broken[i] = true;
            Place(_level->frozen[i].grade);
            return true;
        }
        return false;
    }

    // Returns whether any merge happened.
    bool Settle() {
        bool merged = false;
        for (auto it = _count.begin(); it != _count.end(); ++it) {
            const int grade = it->first;
            if (!(*_hasTemplate)(grade + 1)) continue;
            while (it->second >= 2) {
                it->second -= 2;
                ++_count[grade + 1];  // a later key: the loop reaches it in turn
                Offer(grade + 1);
                merged = true;
            }
        }
        return merged;
    }

    const LevelPuzzle* _level;
    const LevelPuzzle::TemplateTest* _hasTemplate;
    std::vector<bool> _open;
    std::vector<bool> _broken;
    std::map<int, int> _count;
};

Arena Opening(const LevelPuzzle& level, const LevelPuzzle::TemplateTest& hasTemplate) {
    Arena arena(level, hasTemplate);
    for (int g : level.placedGrades) arena.Place(g);
    arena.SettleAndBreak();
    return arena;
}

}  // namespace

std::optional<int> LevelPuzzle::FewestWithout(const TemplateTest& hasTemplate, char16_t skipped, int limit) const {
    Arena arena = Opening(*this, hasTemplate);
    if (arena.AllOpen()) return 0;
    if (spawnSequence.empty()) return std::nullopt;
    for (int t = 1; t <= limit; ++t) {
        const char16_t c = spawnSequence[static_cast<std::size_t>(t - 1) % spawnSequence.size()];
        const int grade = Alphabet::GradeByScan(c);
        if (!hasTemplate(grade)) return std::nullopt;  // the spawner cannot make it
        if (c != skipped || skipped == u'\0') arena.Throw(grade);
        if (arena.AllOpen()) return t;
    }
    return std::nullopt;
}

std::optional<int> LevelPuzzle::FewestThrows(const TemplateTest& hasTemplate, int limit) const {
    return FewestWithout(hasTemplate, u'\0', limit);
}

std::optional<int> LevelPuzzle::ForgivenWaste(const TemplateTest& hasTemplate) const {
    const std::optional<int> fewest = FewestThrows(hasTemplate, std::max(moveCount, 0));
    if (!fewest) return std::nullopt;
    if (*fewest == 0 || spawnSequence.empty()) return std::min(moveCount, kMostForgivenCounted);

    // Whether the word opens by the last move from this arena before throw t, however `waste`
    // more throws are lost: the waste falls wherever it hurts most.
    std::unordered_map<std::string, bool> known;
    std::function<bool(int, int, const Arena&)> wins = [&](int t, int waste, const Arena& arena) -> bool {
        if (arena.AllOpen()) return true;
        if (t > moveCount) return false;
        const std::string key = std::to_string(t) + "/" + std::to_string(waste) + "/" + arena.Key();
        if (auto it = known.find(key); it != known.end()) return it->second;
        const int grade = Alphabet::GradeByScan(spawnSequence[static_cast<std::size_t>(t - 1) % spawnSequence.size()]);
        Arena next = arena;
        next.Throw(grade);
        bool won = hasTemplate(grade) && wins(t + 1, waste, next);
        if (won && waste > 0) won = wins(t + 1, waste - 1, arena);
        known.emplace(key, won);
        return won;
    };
    const Arena opening = Opening(*this, hasTemplate);
    int forgiven = 0;
    const int most = std::min(moveCount - *fewest, kMostForgivenCounted);
    while (forgiven < most && wins(1, forgiven + 1, opening)) ++forgiven;
    return forgiven;
}

int LevelPuzzle::ChainLength(const TemplateTest& hasTemplate) const {
    std::vector<int> given(placedGrades);
    for (const Frozen& f : frozen) given.push_back(f.grade);
    std::vector<int> sources(given);
    for (char16_t c : spawnSequence) sources.push_back(Alphabet::GradeByScan(c));

    int longest = 0;
    for (char16_t c : goalWord) {
        if (!Alphabet::Contains(c)) continue;
        const int target = Alphabet::GradeByKey(c);
        if (std::find(given.begin(), given.end(), target) != given.end()) continue;
        int shortest = -1;
        for (int s : sources) {
            if (s >= target || LadderOf(s) != LadderOf(target)) continue;
            bool climbs = true;
            for (int g = s + 1; g <= target && climbs; ++g) climbs = hasTemplate(g);
            if (climbs && (shortest < 0 || target - s < shortest)) shortest = target - s;
        }
        longest = std::max(longest, shortest);
    }
    return longest;
}

std::u16string LevelPuzzle::Decoys(const TemplateTest& hasTemplate) const {
    std::u16string decoys;
    const std::optional<int> fewest = FewestThrows(hasTemplate, std::max(moveCount, 0));
    if (!fewest) return decoys;
    for (char16_t c : spawnSequence) {
        if (decoys.find(c) != std::u16string::npos) continue;
        if (FewestWithout(hasTemplate, c, std::max(moveCount, 0)) == fewest) decoys.push_back(c);
    }
    return decoys;
}

std::u16string LevelPuzzle::UnreachableCharacters(const TemplateTest& hasTemplate) const {
    // Grades present without any merge, and the sources a merge can climb from.
    std::vector<int> given(placedGrades);
    for (const Frozen& f : frozen) given.push_back(f.grade);
    std::vector<int> sources(given);
    for (char16_t c : spawnSequence) sources.push_back(Alphabet::GradeByScan(c));

    std::u16string unreachable;
    for (char16_t c : goalWord) {
        if (!Alphabet::Contains(c) || unreachable.find(c) != std::u16string::npos) continue;
        const int target = Alphabet::GradeByKey(c);
        if (std::find(given.begin(), given.end(), target) != given.end()) continue;
        bool climbable = false;
        for (int s : sources) {
            if (s >= target || LadderOf(s) != LadderOf(target)) continue;
            bool chain = true;
            for (int g = s + 1; g <= target && chain; ++g) chain = hasTemplate(g);
            if (chain) climbable = true;
        }
        if (!climbable) unreachable.push_back(c);
    }
    return unreachable;
}

std::optional<double> LevelPuzzle::Difficulty(const TemplateTest& hasTemplate) const {
    const std::optional<int> fewest = FewestThrows(hasTemplate, std::max(moveCount, 0));
    const std::optional<int> forgiven = ForgivenWaste(hasTemplate);
    if (!fewest || !forgiven) return std::nullopt;
    const double f = *fewest;
    double d = f + 2.0 * *forgiven > 0.0 ? 10.0 * f / (f + 2.0 * *forgiven) : 0.0;
    d += std::max(0, ChainLength(hasTemplate) - 1);
    d += 0.5 * static_cast<double>(Decoys(hasTemplate).size());
    // Ice the word needs: a cube to break first, where the player must send a merge or a throw.
    for (const Frozen& cube : frozen) {
        const char16_t c = Alphabet::CharacterOf(cube.grade);
        if (goalWord.find(c) != std::u16string::npos &&
            std::find(placedGrades.begin(), placedGrades.end(), cube.grade) == placedGrades.end())
            d += 1.0;
    }
    return std::round(d * 10.0) / 10.0;
}

}  // namespace jw::game
