#include "engine/storage/Prefs.h"

#include "engine/core/Paths.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFile.h"

#include <limits>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace jw::storage {
namespace {

// Far above anything the game stores; a bigger file is not ours and is not read into memory.
constexpr size_t kMaxFileBytes = 16u << 20;

std::unique_ptr<Prefs> gInstance;

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF): what the JSON writer and
// reader accept, so any key let in here comes back from the file unchanged.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) { ++i; continue; }
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; code = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; code = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; code = c & 0x07; }
        else return false;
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

}  // namespace

Prefs::Prefs(const std::filesystem::path& dataDir, FileOps& ops) : _path(dataDir / kFileName), _ops(ops) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) spdlog::error("prefs: cannot create the data folder '{}': {}", dataDir.string(), ec.message());
    Load();
}

void Prefs::Load() {
    AtomicFile::RemoveStaleTemporaries(_path);
    const DataFile::ReadResult read = DataFile::Read(_path, kMaxFileBytes);
    if (read.status == DataFile::Status::Missing) return;

    auto setAside = [&](const std::string& why, std::string_view then = "starting from defaults") {
        if (const auto aside = DataFile::MoveAside(_path, "corrupt")) {
            spdlog::warn("prefs: {}; moved it to '{}', {}", why, aside->string(), then);
        } else {
            spdlog::warn("prefs: {}; could not move it aside, {}", why, then);
        }
    };

    if (read.status == DataFile::Status::Failed) {
        setAside(read.error);
        return;
    }
    const nlohmann::json doc = nlohmann::json::parse(read.contents, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        setAside(read.contents.empty() ? fmt::format("'{}' is empty, expected a JSON object", _path.string())
                                       : fmt::format("'{}' is not valid JSON (damaged or cut short)", _path.string()));
        return;
    }
    if (!doc.is_object()) {
        setAside(fmt::format("'{}' holds a JSON {}, expected an object of integers", _path.string(), doc.type_name()));
        return;
    }

    // Entries that are not 32-bit integers are dropped one by one; the file as it was is kept aside
    // and the good entries are written back at once, so nothing is lost silently.
    std::vector<std::string> dropped;
    for (const auto& [key, value] : doc.items()) {
        bool fits = false;
        std::int64_t number = 0;
        if (value.is_number_unsigned()) {
            const std::uint64_t u = value.get<std::uint64_t>();
            fits = u <= std::uint64_t(std::numeric_limits<std::int32_t>::max());
            number = static_cast<std::int64_t>(fits ? u : 0);
        } else if (value.is_number_integer()) {
            number = value.get<std::int64_t>();
            fits = number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max();
        }
        if (fits) {
            _values[key] = static_cast<std::int32_t>(number);
        } else {
            spdlog::warn("prefs: '{}' field '{}' holds {}, expected a 32-bit integer; dropped", _path.string(), key,
                         value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            dropped.push_back(key);
        }
    }
    if (!dropped.empty()) {
        setAside(fmt::format("'{}' had {} unusable field(s)", _path.string(), dropped.size()),
                 fmt::format("keeping its other {} value(s)", _values.size()));
        Save();
    }
}

bool Prefs::Save() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : _values) doc[key] = value;
    const std::string text = doc.dump(2) + "\n";
    const FileResult result = AtomicFile::Replace(_path, text, _ops);
    if (!result) {
        _dirty = true;
        if (!_failing) {
            spdlog::error("prefs: could not save '{}' ({}); the previous file is kept and the game goes on "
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
    _dirty = false;
    return true;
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
    if (it != _values.end() && it->second == value && !_dirty) return true;
    if (it != _values.end()) {
        it->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    return Save();
}

bool Prefs::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    if (it == _values.end()) return !_dirty || Save();
    _values.erase(it);
    return Save();
}

bool Prefs::DeleteAll() {
    _values.clear();
    return Save();
}

Prefs& Prefs::Instance() {
    if (!gInstance) gInstance = std::make_unique<Prefs>(Paths::DataDir());
    return *gInstance;
}

void Prefs::SetInstance(std::unique_ptr<Prefs> prefs) { gInstance = std::move(prefs); }

}  // namespace jw::storage
