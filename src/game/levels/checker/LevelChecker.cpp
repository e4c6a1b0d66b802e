/*
 * Checks level templates and reports the faults and puzzle figures of each. Run creates a checker,
 * Check gathers the files, and CheckFile turns a template's settings, loose letters and ice cubes
 * into a LevelPuzzle that does the counting. LoadStages has to come before a template is loaded,
 * because StageFor finds a level's place by comparing object addresses with the scenes' lists.
 * CheckCurve and CheckWordsUsedOnce compare rows with one another, so they run after the last
 * file. PrintTable writes the rows out.
 */
#include "game/levels/checker/LevelChecker.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/assets/LoadError.h"
#include "engine/assets/SceneFile.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Paths.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/levels/Level.h"
#include "game/levels/LevelCheck.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelSettings.h"
#include "game/levels/TextCase.h"
#include "game/levels/checker/LevelPuzzle.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/JellyLetter.h"
#include "game/puzzle/LetterHand.h"
#include "game/puzzle/LetterSpawner.h"
#include "game/puzzle/MergeCollider.h"
#include "game/puzzle/obstacles/BreakOnHit.h"
#include "game/puzzle/obstacles/IceCube.h"

namespace jw::game {

namespace fs = std::filesystem;

namespace {

std::string Shown(char16_t c) { return "'" + TextCase::ToUtf8(std::u16string(1, c)) + "'"; }

// The template name of a file inside the library's folder ("levels/drop/01"), if it has one.
std::optional<std::string> TemplateNameOf(const fs::path& file, const fs::path& libraryDir) {
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(file, ec);
    const fs::path lib = fs::weakly_canonical(libraryDir, ec);
    if (ec) return std::nullopt;
    const fs::path rel = full.lexically_relative(lib);
    // An empty path means the two have no relative path; a leading ".." means the file lies
    // outside the library.
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    std::string name = rel.generic_string();
    // The length test protects the subtraction. "levels/drop/01.json" has 19 characters and keeps
    // the first 14.
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) return std::nullopt;
    name.resize(name.size() - 5);
    if (!assets::TemplateLibrary::IsValidName(name)) return std::nullopt;
    return name;
}

// A single file is taken whatever its extension, while a folder is searched at every depth for
// .json files. Problems go into errors, which Check turns into a row.
std::vector<fs::path> LevelFiles(const fs::path& where, std::vector<std::string>& errors) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_regular_file(where, ec)) return {where};
    if (!fs::is_directory(where, ec)) {
        errors.push_back(where.string() + ": expected a folder of level templates or one template file");
        return files;
    }
    for (fs::recursive_directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    if (ec) errors.push_back(where.string() + ": " + ec.message());
    // Directory order is unspecified; sorting fixes the order of the table and which row counts as
    // the first user of a goal word.
    std::sort(files.begin(), files.end());
    return files;
}

// The name a stage goes by: its scene file's stem ("scenes/sling.json" is "sling").
std::string StageName(const std::string& scenePath) { return fs::path(scenePath).stem().string(); }

// The world-space box an object's box collider fills (its size times the object's scale).
struct Bounds {
    glm::vec3 centre{0.0f};
    glm::vec3 half{0.0f};
};
// Inactive colliders count too. Without a collider the result is a point at the object's position.
// abs keeps the half size positive under a mirrored scale: size 2 at scale -3 gives 3.
Bounds BoundsOf(const GameObject& go) {
    const auto* box = go.GetComponentInChildren<physics::BoxCollider>(true);
    const Transform& t = box ? box->gameObject().transform() : go.transform();
    const glm::vec3 size = box ? box->size() : glm::vec3(0.0f);
    return {t.position(), glm::abs(size * t.lossyScale()) * 0.5f};
}

}  // namespace

// Reads the level list of a level manager without waking it: the roots its "_levels" field names.
class LevelListReader final : public FieldPicker {
public:
    using FieldPicker::Visit;
    std::vector<const GameObject*> roots;

    void Visit(const char*, RefField& f) override {
        // The manager's other references arrive here as well and must not be taken for levels.
        if (!_inList) return;
        if (const auto* level = dynamic_cast<const Level*>(ObjectTable::Instance().Find(*f.id)))
            roots.push_back(&level->gameObject());
    }
    void Visit(const char* name, ListField& f) override {
        if (std::string_view(name) != "_levels") return;
        _inList = true;
        // Each element comes back through the reference overload above, which accepts it only
        // while _inList is set.
        for (std::size_t i = 0; i < f.size(f.list); ++i) f.visitElement(f.list, i, *this, name);
        _inList = false;
    }

private:
    bool _inList = false;
};

LevelChecker::LevelChecker(Engine& engine) : _engine(engine) {}

LevelChecker::~LevelChecker() {
    SceneManager& scenes = _engine.scenes();
    // Stage scenes stay loaded for the checker's whole life, because each stage's spawner pointer
    // leads into one.
    for (const Stage& stage : _stages) scenes.UnloadScene(*stage.scene);
}

void LevelChecker::LoadStages() {
    if (_loaded) return;
    // Set before the work, so a second call returns at once even if no stage could be built.
    _loaded = true;
    SceneManager& scenes = _engine.scenes();
    // Each scene's own spawner decides which grades have letters for its levels, as in play.
    for (const std::string& path : scenes.buildList()) {
        Scene& scene = scenes.CreateDormantScene("check:" + path);
        // A scene that fails to load only gives a warning; whatever it holds by then is still
        // searched for a spawner.
        try {
            assets::SceneFile::Load(scene, path);
        } catch (const std::exception& e) { spdlog::warn("level check: {}", e.what()); }
        const LetterSpawner* spawner = scene.FindObjectOfType<LetterSpawner>(true);
        if (!spawner) {
            scenes.UnloadScene(scene);
            continue;
        }
        Stage stage{&scene, spawner, {}, StageName(path), LetterHand::MechanicOf(scene), {}};
        // Letters meet on the arena's floor, up to about two letters high.
        if (const GameObject* floor = scene.Find("Arena/Floor")) {
            const Bounds b = BoundsOf(*floor);
            // Reaches from the floor's top face to 2 units above it, over the floor's full width
            // and depth.
            stage.zone = {true,
                          {b.centre.x - b.half.x, b.centre.y + b.half.y, b.centre.z - b.half.z},
                          {b.centre.x + b.half.x, b.centre.y + b.half.y + 2.0f, b.centre.z + b.half.z}};
        }
        // Several managers in one scene have their lists joined in the order found, and StageFor
        // counts positions in the joined list.
        for (LevelManager* manager : scene.FindObjectsOfType<LevelManager>(true)) {
            LevelListReader reader;
            manager->Reflect(reader);
            stage.levels.insert(stage.levels.end(), reader.roots.begin(), reader.roots.end());
        }
        _stages.push_back(std::move(stage));
    }
    if (!_stages.empty()) return;
    // No scene to ask: one letter per character of the table, as content/templates/letters has.
    std::string list;
    int last = 0;
    // Leaves the highest grade in last, so the loop below writes last + 1 entries, starting with
    // grade 0.
    for (const auto& [c, grade] : Alphabet::Letters()) last = std::max(last, grade);
    auto& library = assets::TemplateLibrary::Get();
    for (int g = 0; g <= last; ++g) {
        const char16_t c = Alphabet::CharacterOf(g);
        const std::string name = c ? "letters/" + TextCase::ToUtf8(std::u16string(1, c)) : std::string();
        // The place in the array is the grade, so a grade without a template needs a null there;
        // leaving it out would shift the later letters down by one grade.
        list += (g ? "," : "") + (c && library.Exists(name) ? "\"asset:template/" + name + "\"" : std::string("null"));
    }
    Scene& scene = scenes.CreateDormantScene("check:letters");
    try {
        assets::SceneFile::LoadText(
            scene,
            R"({"objects":[{"name":"Spawner","components":[{"type":"LetterSpawner","fields":{"_jellyLetters":[)" +
                list + "]}}]}]}",
            "level-check");
        // This stage lists no levels, so StageFor can return it only as the fallback, with
        // position 0.
        _stages.push_back({&scene, scene.FindObjectOfType<LetterSpawner>(true), {}, {}, Mechanic::None, {}});
    } catch (const std::exception& e) {
        // _stages then stays empty, StageFor returns null and CheckFile reports that there is no
        // spawner.
        spdlog::error("level check: no letter templates: {}", e.what());
        scenes.UnloadScene(scene);
    }
}

// position counts from 1 and is 0 when no stage lists the level. The first stage then still lends
// its spawner, zone and mechanic.
const LevelChecker::Stage* LevelChecker::StageFor(const GameObject* levelRoot, int& position) {
    LoadStages();
    position = 0;
    for (const Stage& stage : _stages) {
        // Compares addresses, so an equal template loaded separately does not match.
        const auto it = std::find(stage.levels.begin(), stage.levels.end(), levelRoot);
        if (it == stage.levels.end()) continue;
        position = static_cast<int>(it - stage.levels.begin()) + 1;
        return &stage;
    }
    return _stages.empty() ? nullptr : &_stages.front();
}

LevelChecker::Row LevelChecker::CheckFile(const fs::path& file) {
    Row row;
    row.file = assets::SceneFile::DisplayName(file);
    LoadStages();  // first, so the scenes' own references to this template are the ones compared

    SceneManager& scenes = _engine.scenes();
    auto& library = assets::TemplateLibrary::Get();
    Scene* own = nullptr;
    GameObject* root = nullptr;
    try {
        // A file inside the library is loaded through it under its template name; another file
        // gets a dormant scene of its own.
        if (auto name = TemplateNameOf(file, library.directory())) {
            root = &library.Load(*name);
        } else {
            own = &scenes.CreateDormantScene("check:" + file.string());
            own->SetPath(file.string());
            root = &assets::SceneFile::LoadTemplate(*own, file.string());
        }
    } catch (const std::exception& e) { row.errors.push_back(e.what()); }
    // Unloads the file's own scene on every way out, early returns included. For a library
    // template the pointer is null and nothing is unloaded.
    struct Unload {
        SceneManager& scenes;
        Scene* scene;
        ~Unload() {
            if (scene) scenes.UnloadScene(*scene);
        }
    } unload{scenes, own};
    if (!root) return row;
    const Stage* stage = StageFor(root, row.position);
    const LetterSpawner* spawner = stage ? stage->spawner : nullptr;
    // The mechanic's name is set only for a level that a scene lists, as the curve rules apply
    // only there.
    if (row.position > 0) row.mechanic = stage->name;
    if (!spawner) row.errors.push_back("no letter templates to check against (no spawner in the build list's scenes)");

    const Level* level = root->GetComponent<Level>();
    const LevelSettings* settings = root->GetComponent<LevelSettings>();
    if (!level) {
        row.errors.push_back(assets::LoadError::Format({row.file, root->Path(), Level::kTypeName, {}},
                                                       "expected a Level on the root of a level template"));
    } else {
        for (std::string& p : LevelCheck::Problems(*level, spawner)) row.errors.push_back(std::move(p));
    }
    // Every figure below comes from the settings, so a template without them ends here with the
    // errors found so far.
    if (!settings) return row;
    row.goalWord = settings->goalWordText();
    row.moveCount = settings->MoveCount();
    row.spawnSequence = settings->spawnSequenceText();

    // Without a spawner, a grade counts as available when the alphabet table has a character for
    // it.
    auto hasTemplate = [spawner](int grade) {
        return spawner ? spawner->HasTemplate(grade) : Alphabet::CharacterOf(grade) != u'\0';
    };
    LevelPuzzle puzzle;
    puzzle.goalWord = settings->GetGoalWord();
    puzzle.moveCount = settings->MoveCount();
    puzzle.spawnSequence = settings->GetSpawnSequence();

    // The spawner turns a character outside the table into an 'A' without a word; here it is a
    // fault of the level.
    const assets::LoadLocation sequenceField{row.file, root->Path(), LevelSettings::kTypeName, "_spawnSequence"};
    for (std::size_t i = 0; i < puzzle.spawnSequence.size(); ++i) {
        const char16_t c = puzzle.spawnSequence[i];
        // Positions in messages count from 0: the third letter is reported "at 2".
        const std::string at = Shown(c) + " at " + std::to_string(i);
        if (!Alphabet::Contains(c))
            row.errors.push_back(
                assets::LoadError::Format(sequenceField, "expected letters A-Z or digits 0-9, got " + at));
        else if (!hasTemplate(Alphabet::GradeByKey(c)))
            row.errors.push_back(assets::LoadError::Format(sequenceField, "no letter template for " + at));
    }

    // Letters in the arena: the loose ones count at once, each ice cube frees its first one once
    // something breaks it: a merge within its trigger's reach of the cube, or in the throwing
    // mechanics a thrown letter that hits a cube which breaks on a hit.
    auto gradeOf = [&](const JellyLetter& letter) {
        const MeshData* mesh = letter.SharedMesh().get();
        // A grade alone does not prove that the mesh is known, so it is turned back into its
        // template and the two mesh pointers are compared. The grade is returned even after a
        // mismatch, which lets the count go on.
        const int grade = spawner ? spawner->GradeOfMesh(mesh) : 0;
        const JellyLetter* t = spawner && spawner->HasTemplate(grade)
                                   ? spawner->Letters()[static_cast<std::size_t>(grade)].Get()
                                   : nullptr;
        if (!mesh || !t || t->SharedMesh().get() != mesh)
            row.errors.push_back(
                assets::LoadError::Format({row.file, letter.gameObject().Path(), JellyLetter::kTypeName, {}},
                                          "expected the mesh of a letter template (it would count as 'A')"));
        return grade;
    };
    const Zone zone = stage ? stage->zone : Zone{};
    const bool throwsHit = stage && IsThrowing(stage->mechanic);
    for (const IceCube* cube : root->GetComponentsInChildren<IceCube>()) {
        const JellyLetter* frozen = cube->gameObject().GetComponentInChildren<JellyLetter>();
        // A cube without a letter frees nothing, so it is neither counted nor checked for reach.
        if (!frozen) continue;
        // Starts as reachable by a merge and not by a hit; the merge distance is measured only
        // when the floor's zone is known.
        LevelPuzzle::Frozen f{gradeOf(*frozen), true, false};
        const Bounds b = BoundsOf(cube->gameObject());
        if (zone.known) {
            // Holds, for each axis, how far the centre lies outside the zone, and 0 when within
            // it. If the zone ends at x = 5, a centre at x = 7 that is inside on the other axes is
            // 2 away.
            const glm::vec3 outside = glm::max(glm::vec3(0.0f), glm::max(zone.low - b.centre, b.centre - zone.high));
            // Adds the half diagonal, so the cube is treated as the sphere through its corners:
            // half sides of 0.5 add about 0.87.
            f.mergeReaches = glm::length(outside) <= MergeCollider::kReach + glm::length(b.half);
        }
        const bool breaksOnHit = cube->gameObject().GetComponentInChildren<BreakOnHit>(true) != nullptr;
        // Only x and z are compared, so the cube's height plays no part for throws. An unknown
        // zone counts as on the floor.
        const bool onFloor = !zone.known || (b.centre.x >= zone.low.x && b.centre.x <= zone.high.x &&
                                             b.centre.z >= zone.low.z && b.centre.z <= zone.high.z);
        f.hitReaches = throwsHit && breaksOnHit && onFloor;
        if (!f.mergeReaches && !f.hitReaches)
            row.errors.push_back(
                assets::LoadError::Format({row.file, cube->gameObject().Path(), IceCube::kTypeName, {}},
                                          "the cube stands where no merge and no throw can break it"));
        // A cube nothing can break is added as well, with both flags false.
        puzzle.frozen.push_back(f);
    }
    // Letters under a cube are left out here; otherwise a frozen letter would also count as
    // available from the start.
    for (const JellyLetter* letter : root->GetComponentsInChildren<JellyLetter>())
        if (!letter->gameObject().GetComponentInParent<IceCube>(true)) puzzle.placedGrades.push_back(gradeOf(*letter));

    const assets::LoadLocation goalField{row.file, root->Path(), LevelSettings::kTypeName, "_goalWord"};
    const std::u16string unreachable = puzzle.UnreachableCharacters(hasTemplate);
    for (char16_t c : unreachable)
        row.errors.push_back(assets::LoadError::Format(
            goalField,
            Shown(c) + " cannot be opened at all: no merge makes it and no letter placed in the level is one"));
    // With nothing to throw or no word to open there are no throws to count. row.word stays empty
    // too, so the check for repeated words skips this row.
    if (puzzle.spawnSequence.empty() || puzzle.goalWord.empty()) return row;
    // 65536 throws, the bound passed to the search so that a word which stays closed ends in an
    // error.
    constexpr int kLimit = 1 << 16;
    row.fewestThrows = puzzle.FewestThrows(hasTemplate, kLimit);
    // When a character is unreachable the cause has been reported above, and this message would
    // only repeat it.
    if (!row.fewestThrows && unreachable.empty())
        row.errors.push_back(
            assets::LoadError::Format(goalField, fmt::format("the word is still closed after {} throws", kLimit)));
    // Needing exactly the given moves passes here: 8 throws with 8 moves is no error, 9 throws is
    // one.
    if (row.fewestThrows && *row.fewestThrows > row.moveCount)
        row.errors.push_back(assets::LoadError::Format(
            {row.file, root->Path(), LevelSettings::kTypeName, "_moveCount"},
            fmt::format("the word needs at least {} throws, the level gives {}", *row.fewestThrows, row.moveCount)));
    row.word = TextCase::ToUtf8(puzzle.goalWord);
    // Only a level that can be won within its moves gets these figures. Elsewhere forgiven stays
    // empty, which CheckCurve takes as the sign to skip the row.
    if (row.fewestThrows && *row.fewestThrows <= row.moveCount) {
        row.forgiven = puzzle.ForgivenWaste(hasTemplate);
        row.chain = puzzle.ChainLength(hasTemplate);
        row.decoys = TextCase::ToUtf8(puzzle.Decoys(hasTemplate));
        row.difficulty = puzzle.Difficulty(hasTemplate);
    }
    return row;
}

std::vector<LevelChecker::Row> LevelChecker::Check(const std::string& dir) {
    const fs::path where = dir.empty() ? Paths::ContentDir() / "templates" / "levels" : fs::path(dir);
    std::vector<std::string> errors;
    std::vector<Row> rows;
    for (const fs::path& file : LevelFiles(where, errors)) rows.push_back(CheckFile(file));
    CheckCurve(rows);
    CheckWordsUsedOnce(rows);
    // Carries the faults that belong to no single level. It also makes a run that found no files
    // fail, since Run looks only at the errors in the rows.
    if (!errors.empty() || rows.empty()) {
        Row none;
        none.file = assets::SceneFile::DisplayName(where);
        none.errors = errors.empty() ? std::vector<std::string>{"no level templates found"} : errors;
        rows.push_back(std::move(none));
    }
    return rows;
}

void LevelChecker::CheckCurve(std::vector<Row>& rows) {
    // Each mechanic's levels in play order; a level missing from the rows checked breaks no rule.
    std::map<std::pair<std::string, int>, Row*> byPlace;
    // Position 0 means no scene lists the level, so it has no neighbours to compare. The map
    // points into rows, which must not grow while it is in use.
    for (Row& r : rows)
        if (r.position > 0) byPlace[{r.mechanic, r.position}] = &r;
    const auto fault = [](Row& r, const std::string& what) {
        r.errors.push_back(fmt::format("{}: field '_moveCount': {}", r.file, what));
    };
    for (auto& [place, row] : byPlace) {
        Row& r = *row;
        if (!r.forgiven) continue;  // not winnable: reported already
        const int forgiven = *r.forgiven;
        // The stricter rule for early levels comes first and the general minimum only otherwise,
        // so a level gets at most one of these two messages. The breather rule below can add
        // another.
        if (place.second <= kGentleLevels && forgiven < kGentleForgiven)
            fault(r, fmt::format(
                         "level {} of {} forgives {} wasted throw{}; the first {} of a mechanic forgive at least {}",
                         place.second, r.mechanic, forgiven, forgiven == 1 ? "" : "s", kGentleLevels, kGentleForgiven));
        else if (forgiven < kLeastForgiven)
            fault(r, fmt::format("level {} of {} forgives no wasted throw; every level forgives at least {}",
                                 place.second, r.mechanic, kLeastForgiven));
        // Position 1 looks for 0, which the map does not hold, so a mechanic's first level follows
        // nothing. A gap in the checked rows ends the test in the same way.
        const auto before = byPlace.find({place.first, place.second - 1});
        if (before == byPlace.end() || !before->second->forgiven || *before->second->forgiven > kLeastForgiven)
            continue;
        const Row& hard = *before->second;
        // Equal difficulty is not easier, and a missing figure on either side counts as not
        // easier.
        const bool easier = r.difficulty && hard.difficulty && *r.difficulty < *hard.difficulty;
        if (forgiven < kBreatherForgiven || !easier)
            fault(r, fmt::format("level {} of {} follows a hard one ({}, forgives {}, difficulty {:.1f}) and must be a "
                                 "breather: forgive at least {} wasted throws and play easier (it forgives {}, "
                                 "difficulty {})",
                                 place.second, r.mechanic, hard.file, *hard.forgiven, hard.difficulty.value_or(0.0),
                                 kBreatherForgiven, forgiven,
                                 r.difficulty ? fmt::format("{:.1f}", *r.difficulty) : std::string("-")));
    }
}

void LevelChecker::CheckWordsUsedOnce(std::vector<Row>& rows) {
    std::map<std::string, const Row*> first;
    for (Row& r : rows) {
        if (r.word.empty()) continue;
        // try_emplace leaves an existing entry alone. Of three rows with one word, the second and
        // third get the error and both name the first.
        const auto [it, fresh] = first.try_emplace(r.word, &r);
        if (!fresh)
            r.errors.push_back(
                fmt::format("{}: field '_goalWord': '{}' is already the goal word of {}; every goal word "
                            "is used once in the game",
                            r.file, r.word, it->second->file));
    }
}

void LevelChecker::PrintTable(const std::vector<Row>& rows, std::ostream& out) {
    // The starting widths are the lengths of the headings "file", "goal" and "sequence", so short
    // values cannot make a column narrower than its title.
    std::size_t fileWidth = 4, goalWidth = 4, sequenceWidth = 8;
    for (const Row& r : rows) {
        fileWidth = std::max(fileWidth, r.file.size());
        goalWidth = std::max(goalWidth, r.goalWord.size());
        sequenceWidth = std::max(sequenceWidth, r.spawnSequence.size());
    }
    auto line = [&](const std::string& file, const std::string& goal, const std::string& moves, const std::string& seq,
                    const std::string& fewest, const std::string& slack, const std::string& forgiven,
                    const std::string& chain, const std::string& decoys, const std::string& difficulty,
                    const std::string& result) {
        // Each nested {} takes its width from the next argument, so the order must stay value,
        // then width: file, fileWidth, goal, goalWidth.
        out << fmt::format("{:<{}}  {:<{}}  {:>5}  {:<{}}  {:>6}  {:>5}  {:>7}  {:>5}  {:<6}  {:>4}  {}\n", file,
                           fileWidth, goal, goalWidth, moves, seq, sequenceWidth, fewest, slack, forgiven, chain,
                           decoys, difficulty, result);
    };
    line("file", "goal", "moves", "sequence", "fewest", "slack", "forgive", "chain", "decoys", "diff", "errors");
    std::size_t failed = 0, errorCount = 0;
    for (const Row& r : rows) {
        const std::string fewest = r.fewestThrows ? std::to_string(*r.fewestThrows) : "-";
        const std::string slack = r.Slack() ? std::to_string(*r.Slack()) : "-";
        // A move count of 0 shows as "-" when the row has errors, as for a template that failed to
        // load. The chain prints only beside a forgiven figure, because both are worked out
        // together.
        line(r.file, r.goalWord, r.errors.empty() || r.moveCount ? std::to_string(r.moveCount) : "-", r.spawnSequence,
             fewest, slack, r.forgiven ? std::to_string(*r.forgiven) : "-", r.forgiven ? std::to_string(r.chain) : "-",
             r.decoys.empty() ? "-" : r.decoys, r.difficulty ? fmt::format("{:.1f}", *r.difficulty) : "-",
             r.errors.empty() ? "ok" : std::to_string(r.errors.size()));
        for (const std::string& e : r.errors) out << "    error: " << e << "\n";
        // A row counts once here however many errors it has: rows with 0, 2 and 3 errors give 2
        // failed and 5 errors.
        failed += r.errors.empty() ? 0 : 1;
        errorCount += r.errors.size();
    }
    out << fmt::format("{} level{} checked, {} with errors ({} error{})\n", rows.size(), rows.size() == 1 ? "" : "s",
                       failed, errorCount, errorCount == 1 ? "" : "s");
}

int LevelChecker::Run(const std::string& dir, std::ostream& out) {
    LevelChecker checker(Engine::Get());
    const std::vector<Row> rows = checker.Check(dir);
    PrintTable(rows, out);
    const bool anyError = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return !r.errors.empty(); });
    // Suits a process exit code: 1 when at least one row has an error, otherwise 0.
    return anyError ? 1 : 0;
}

}  // namespace jw::game
