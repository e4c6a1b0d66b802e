/*
 * Validates a level and collects its problems as formatted text, so one pass can report several;
 * an empty list means the level passed. Problems fills one location, whose file comes from
 * SourceOf, and changes its field name as it moves from goal word to spawn sequence to move count.
 */
#include "game/levels/LevelCheck.h"

#include "engine/assets/LoadError.h"
#include "engine/assets/SceneFile.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/TextCase.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/LetterSpawner.h"

namespace jw::game {

std::string LevelCheck::SourceOf(const Level& level) {
    const GameObject& root = level.gameObject();
    // The template's file is used only when an engine exists and its library knows this root;
    // otherwise the scene is the source.
    if (Engine::Exists()) {
        if (auto* library = Engine::Get().FindService<assets::TemplateLibrary>()) {
            if (auto name = library->NameOf(root))
                return assets::SceneFile::DisplayName(library->directory() / (*name + ".json"));
        }
    }
    const std::string& scenePath = root.scene().path();
    return scenePath.empty() ? "scene '" + root.scene().name() + "'" : assets::SceneFile::DisplayName(scenePath);
}

std::vector<std::string> LevelCheck::Problems(const Level& level, const LetterSpawner* spawner) {
    std::vector<std::string> problems;
    assets::LoadLocation where{SourceOf(level), level.gameObject().Path(), LevelSettings::kTypeName, {}};
    const LevelSettings* settings = level.gameObject().GetComponent<LevelSettings>();
    // Without settings there are no values to check, so this is the one early return. The location
    // names Level, the component that is present.
    if (!settings) {
        where.component = Level::kTypeName;
        problems.push_back(assets::LoadError::Format(where, "expected a LevelSettings beside the Level on the root"));
        return problems;
    }

    where.field = "_goalWord";
    const std::u16string goal = settings->GetGoalWord();
    // With no cell to open, the first merge would already complete the word.
    if (goal.empty())
        problems.push_back(
            assets::LoadError::Format(where, "expected at least one letter, got \"" + settings->goalWordText() + "\""));
    // Positions count in the normalized word, while the quoted text is as typed: "a b-c" becomes
    // "AB-C", so its hyphen has index 2, not 3.
    for (std::size_t i = 0; i < goal.size(); ++i) {
        const std::string shown = "'" + TextCase::ToUtf8(goal.substr(i, 1)) + "' at " + std::to_string(i) + " of \"" +
                                  settings->goalWordText() + "\"";
        // Contains comes first, so GradeByKey is asked only about characters in the table. Each
        // character yields at most one problem.
        if (!Alphabet::Contains(goal[i])) {
            problems.push_back(assets::LoadError::Format(where, "expected letters A-Z or digits 0-9, got " + shown));
        } else if (spawner && !spawner->HasTemplate(Alphabet::GradeByKey(goal[i]))) {
            problems.push_back(assets::LoadError::Format(where, "the spawner has no letter template for " + shown));
        }
    }
    where.field = "_spawnSequence";
    // Text made only of spaces, commas and full stops also counts as empty, since normalizing
    // removes them.
    if (settings->GetSpawnSequence().empty())
        problems.push_back(assets::LoadError::Format(where, "expected at least one letter, got \"" +
                                                                settings->spawnSequenceText() + "\""));
    where.field = "_moveCount";
    if (settings->MoveCount() < 2)
        problems.push_back(assets::LoadError::Format(where, "expected at least 2 moves, got " +
                                                                std::to_string(settings->MoveCount())));
    return problems;
}

}  // namespace jw::game
