#include "game/levels/checker/LevelPuzzle.h"

#include <algorithm>
#include <map>

#include "game/core/Alphabet.h"

namespace jw::game {

namespace {

// Letters and digits are two ladders: a merge climbs one and never reaches the other.
int LadderOf(int grade) { return grade >= 100 ? 1 : 0; }

// The arena in the merge-at-once model: how many letters of each grade lie there, and which goal
// cells are open. Merges climb from the lowest grade so a cascade settles in one pass.
class Arena {
public:
    Arena(const std::u16string& goal, const LevelPuzzle::TemplateTest& hasTemplate)
        : _goal(goal), _open(goal.size(), false), _hasTemplate(hasTemplate) {}

    void Offer(int grade) {
        const char16_t c = Alphabet::CharacterOf(grade);
        for (std::size_t i = 0; i < _goal.size(); ++i)
            if (_goal[i] == c) _open[i] = true;
    }
    void Add(int grade) { ++_count[grade]; }

    // Returns whether any merge happened.
    bool Settle() {
        bool merged = false;
        for (auto it = _count.begin(); it != _count.end(); ++it) {
            const int grade = it->first;
            if (!_hasTemplate(grade + 1)) continue;
            while (it->second >= 2) {
                it->second -= 2;
                ++_count[grade + 1];  // a later key: the loop reaches it in turn
                Offer(grade + 1);
                merged = true;
            }
        }
        return merged;
    }

    bool AllOpen() const { return std::all_of(_open.begin(), _open.end(), [](bool b) { return b; }); }

private:
    const std::u16string& _goal;
    std::vector<bool> _open;
    std::map<int, int> _count;
    const LevelPuzzle::TemplateTest& _hasTemplate;
};

}  // namespace

std::optional<int> LevelPuzzle::FewestThrows(const TemplateTest& hasTemplate, int limit) const {
    Arena arena(goalWord, hasTemplate);
    bool frozenFree = frozenGrades.empty();
    auto settle = [&] {
        // The first merge breaks the ice (its trigger reaches across the arena); the freed
        // letters open their cells and may merge in turn.
        while (arena.Settle() && !frozenFree) {
            frozenFree = true;
            for (int g : frozenGrades) {
                arena.Offer(g);
                arena.Add(g);
            }
        }
    };
    for (int g : placedGrades) {
        arena.Offer(g);
        arena.Add(g);
    }
    settle();
    if (arena.AllOpen()) return 0;
    if (spawnSequence.empty()) return std::nullopt;
    for (int t = 1; t <= limit; ++t) {
        const char16_t c = spawnSequence[static_cast<std::size_t>(t - 1) % spawnSequence.size()];
        const int grade = Alphabet::GradeByScan(c);
        if (!hasTemplate(grade)) return std::nullopt;  // the spawner cannot make it
        arena.Add(grade);
        settle();
        if (arena.AllOpen()) return t;
    }
    return std::nullopt;
}

std::u16string LevelPuzzle::UnreachableCharacters(const TemplateTest& hasTemplate) const {
    // Grades present without any merge, and the sources a merge can climb from.
    std::vector<int> given(placedGrades);
    given.insert(given.end(), frozenGrades.begin(), frozenGrades.end());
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

}  // namespace jw::game
