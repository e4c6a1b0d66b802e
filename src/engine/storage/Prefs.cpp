#include "engine/storage/Prefs.h"

#include "engine/core/Paths.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFile.h"
#include "engine/storage/JsonDepth.h"

#include <limits>
#include <optional>
#include <vector>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace jw::storage {
namespace {

// Far above anything the game stores; a bigger file is not ours and is not read into memory.
constexpr size_t kMaxFileBytes = 16u << 20;

std::unique_ptr<Prefs> gInstance;

using Values = std::map<std::string, std::int32_t, std::less<>>;

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF): what the JSON writer and
// reader accept, so any key let in here comes back from the file unchanged.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else return false;
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

struct ParsedFile {
    std::optional<std::string> damage;  // why the file as a whole cannot be used
    Values values;
    std::vector<std::string> dropped;  // fields that were not 32-bit integers, each named in a warning
};

std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 60) text = text.substr(0, 60) + "...";
    return text;
}

// The depth is bounded on the raw text first: nothing below (parser, printer) then recurses far.
ParsedFile Parse(const std::string& text, const std::filesystem::path& path, bool warnDropped) {
    ParsedFile parsed;
    if (!JsonDepth::Within(text)) {
        parsed.damage = fmt::format("'{}' nests deeper than {} levels, expected an object of integers", path.string(),
                                    JsonDepth::kMaxDepth);
        return parsed;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        parsed.damage = text.empty() ? fmt::format("'{}' is empty, expected a JSON object", path.string())
                                     : fmt::format("'{}' is not valid JSON (damaged or cut short)", path.string());
        return parsed;
    }
    if (!doc.is_object()) {
        parsed.damage =
            fmt::format("'{}' holds a JSON {}, expected an object of integers", path.string(), doc.type_name());
        return parsed;
    }
    for (const auto& [key, value] : doc.items()) {
        bool fits = false;
        std::int64_t number = 0;
        if (value.is_number_unsigned()) {
            const std::uint64_t u = value.get<std::uint64_t>();
            fits = u <= std::uint64_t(std::numeric_limits<std::int32_t>::max());
            number = static_cast<std::int64_t>(fits ? u : 0);
        } else if (value.is_number_integer()) {
            number = value.get<std::int64_t>();
            fits = number >= std::numeric_limits<std::int32_t>::min() &&
                   number <= std::numeric_limits<std::int32_t>::max();
        }
        if (fits) {
            parsed.values[key] = static_cast<std::int32_t>(number);
        } else {
            if (warnDropped) {
                spdlog::warn("prefs: '{}' field '{}' holds {}, expected a 32-bit integer; dropped", path.string(), key,
                             Shown(value));
            }
            parsed.dropped.push_back(key);
        }
    }
    return parsed;
}

std::string Serialize(const Values& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values) doc[key] = value;
    return doc.dump(2) + "\n";
}

}  // namespace

Prefs::Prefs(const std::filesystem::path& dataDir, FileOps& ops, PrefsOptions options)
    : _path(dataDir / kFileName), _lastGoodPath(dataDir / kLastGoodFileName), _ops(ops), _options(options) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) spdlog::error("prefs: cannot create the data folder '{}': {}", dataDir.string(), ec.message());
    Load();
}

Prefs::~Prefs() { Flush(); }

void Prefs::Load() {
    if (_options.saving) AtomicFile::RemoveStaleTemporaries(_path);
    const DataFile::ReadResult read = DataFile::ReadWithRetry(_path, kMaxFileBytes, _ops);
    switch (read.status) {
        case DataFile::Status::Missing:
            return;
        case DataFile::Status::Unreadable: {
            // The contents are unknown, maybe perfectly good: nothing is moved or written over. The
            // game plays from the last good copy, and this run's changes wait for the file to read again.
            _journal = Journal{};
            const DataFile::ReadResult copy = DataFile::Read(_lastGoodPath, kMaxFileBytes, _ops);
            ParsedFile last;
            if (copy.status == DataFile::Status::Ok) last = Parse(copy.contents, _lastGoodPath, false);
            const bool haveCopy = copy.status == DataFile::Status::Ok && !last.damage;
            if (haveCopy) _values = std::move(last.values);
            spdlog::warn(
                "prefs: {}; left it as it is and playing on from {}; changes are kept in memory and saved "
                "onto it once it reads again",
                read.error,
                haveCopy ? fmt::format("its last good copy '{}'", _lastGoodPath.string()) : std::string("defaults"));
            return;
        }
        case DataFile::Status::Broken:
            RestoreLastGood(read.error, nullptr);
            return;
        case DataFile::Status::Ok:
            break;
    }

    ParsedFile parsed = Parse(read.contents, _path, true);
    if (parsed.damage) {
        RestoreLastGood(*parsed.damage, &read.contents);
        return;
    }
    _values = std::move(parsed.values);
    if (!parsed.dropped.empty()) {
        // The file as it was is kept aside and the good entries are written back at once, so nothing is
        // lost silently. The last good copy stays the older, clean one.
        if (!_options.saving) return;
        const auto aside = DataFile::MoveAside(_path, "corrupt");
        spdlog::warn("prefs: '{}' had {} unusable field(s); {}, keeping its other {} value(s)", _path.string(),
                     parsed.dropped.size(),
                     aside ? fmt::format("moved it to '{}'", aside->string()) : std::string("could not move it aside"),
                     _values.size());
        Save();
        return;
    }
    if (!_options.saving) return;
    const DataFile::ReadResult copy = DataFile::Read(_lastGoodPath, kMaxFileBytes, _ops);
    if (copy.status == DataFile::Status::Ok && copy.contents == read.contents) return;
    auto refresh = [this, text = read.contents] {
        if (const FileResult saved = AtomicFile::Replace(_lastGoodPath, text, _ops); !saved) {
            spdlog::warn("prefs: could not keep a last good copy ({})", saved.error);
        }
    };
    if (_options.writer) {
        _options.writer->Post(_lastGoodPath.string(), std::move(refresh));
    } else {
        refresh();
    }
}

void Prefs::RestoreLastGood(const std::string& why, const std::string* damaged) {
    const DataFile::ReadResult copy = DataFile::Read(_lastGoodPath, kMaxFileBytes, _ops);
    ParsedFile last;
    if (copy.status == DataFile::Status::Ok) last = Parse(copy.contents, _lastGoodPath, false);
    const bool haveCopy = copy.status == DataFile::Status::Ok && !last.damage && last.dropped.empty();
    if (haveCopy) _values = std::move(last.values);
    const std::string then =
        haveCopy ? fmt::format("restored the last good copy '{}'", _lastGoodPath.string()) : "starting from defaults";
    if (!_options.saving) {
        spdlog::warn("prefs: {}; {} in memory (this game does not save)", why, then);
        return;
    }
    // With a copy to restore, the damaged bytes are copied aside and the copy then takes the file's
    // place in one atomic replace, so at every moment the file is the damaged one or the restored
    // one, never missing. Otherwise (and for what is not a file at all) the thing is renamed away.
    std::optional<std::filesystem::path> aside;
    if (haveCopy && damaged) {
        const std::filesystem::path target = DataFile::AsideName(_path, "corrupt");
        if (AtomicFile::Replace(target, *damaged, _ops)) aside = target;
    } else {
        aside = DataFile::MoveAside(_path, "corrupt");
    }
    const std::string kept =
        aside ? fmt::format("kept it as '{}'", aside->string()) : std::string("could not keep a copy");
    spdlog::warn("prefs: {}; {}, {}", why, kept, then);
    if (!haveCopy) return;
    if (const FileResult restored = AtomicFile::Replace(_path, copy.contents, _ops); !restored) {
        spdlog::error("prefs: could not write the restored values ({}); they are kept in memory", restored.error);
        ++_generation;  // memory holds what the file does not
    }
}

bool Prefs::Save() {
    ++_generation;
    if (_batchDepth > 0) {
        _batchChanged = true;
        return true;
    }
    return Commit();
}

bool Prefs::Commit() {
    if (!_options.saving) return false;
    Snapshot snapshot;
    snapshot.generation = _generation;
    snapshot.text = Serialize(_values);
    snapshot.journal = _journal;
    if (!_options.writer) return Write(snapshot);
    if (_options.writer->Threaded()) {
        _options.writer->Post(_path.string(), [this, snapshot = std::move(snapshot)] { Write(snapshot); });
        return true;
    }
    bool written = false;  // a synchronous writer runs the job inside Post (and its idle hook after it)
    _options.writer->Post(_path.string(), [&] { written = Write(snapshot); });
    return written;
}

bool Prefs::Write(const Snapshot& snapshot) {
    std::string text = snapshot.text;
    if (snapshot.journal) {
        // This run's changes are laid onto the file as it is now, once it can be read; until then it
        // is left alone, since writing memory over it could lose what it holds.
        const DataFile::ReadResult read = DataFile::Read(_path, kMaxFileBytes, _ops);
        ParsedFile onDisk;
        if (read.status == DataFile::Status::Ok) onDisk = Parse(read.contents, _path, false);
        if (read.status == DataFile::Status::Ok && !onDisk.damage) {
            Values merged = snapshot.journal->cleared ? Values{} : std::move(onDisk.values);
            for (const auto& [key, value] : snapshot.journal->changes) {
                if (value) merged[key] = *value;
                else if (const auto it = merged.find(key); it != merged.end()) merged.erase(it);
            }
            text = Serialize(merged);
        } else if (read.status != DataFile::Status::Missing) {
            if (!_failing) {
                spdlog::error("prefs: '{}' still cannot be read ({}); not saving over it, changes stay in memory",
                              _path.string(), read.error.empty() ? "damaged" : read.error);
            }
            _failing = true;
            return false;
        }
    }
    const FileResult result = AtomicFile::Replace(_path, text, _ops);
    if (!result) {
        if (!_failing) {
            spdlog::error(
                "prefs: could not save '{}' ({}); the previous file is kept and the game goes on "
                "with the change in memory until a save succeeds",
                _path.string(), result.error);
            _failing = true;
        } else {
            spdlog::debug("prefs: save of '{}' still failing ({})", _path.string(), result.error);
        }
        return false;
    }
    if (_failing) spdlog::info("prefs: '{}' saved again", _path.string());
    _failing = false;
    _savedGeneration.store(snapshot.generation);
    return true;
}

void Prefs::Record(std::string_view key, std::optional<std::int32_t> value) {
    if (_journal) _journal->changes[std::string(key)] = value;
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

bool Prefs::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

bool Prefs::SetInt(std::string_view key, std::int32_t value) {
    if (!IsValidUtf8(key)) {
        spdlog::error("prefs: refused a key that is not valid UTF-8 ({} bytes); it could not be saved", key.size());
        return false;
    }
    const auto it = _values.find(key);
    if (it != _values.end() && it->second == value && !HasUnsavedChanges()) return true;
    if (it != _values.end()) {
        it->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    Record(key, value);
    return Save();
}

bool Prefs::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    if (it == _values.end()) return !HasUnsavedChanges() || Save();
    _values.erase(it);
    Record(key, std::nullopt);
    return Save();
}

bool Prefs::DeleteAll() {
    _values.clear();
    if (_journal) *_journal = Journal{.cleared = true, .changes = {}};
    return Save();
}

Prefs::Batch::Batch(Prefs& prefs) : _prefs(prefs) { ++_prefs._batchDepth; }

Prefs::Batch::~Batch() {
    if (--_prefs._batchDepth > 0 || !_prefs._batchChanged) return;
    _prefs._batchChanged = false;
    _prefs.Commit();
}

void Prefs::Flush() {
    if (_options.writer) _options.writer->Flush();
}

Prefs& Prefs::Instance() {
    if (!gInstance) gInstance = std::make_unique<Prefs>(Paths::DataDir());
    return *gInstance;
}

void Prefs::SetInstance(std::unique_ptr<Prefs> prefs) { gInstance = std::move(prefs); }

}  // namespace jw::storage
