/*
 * Builds a vibration clip from JSON, checking each pulse before a clip object exists. LoadNamed
 * turns a plain name into a path under the content folder, Load reads that file whole, and Parse
 * validates, sorts and wraps the pulses. The checks throw a HapticError that starts with the
 * source, so a clip with one bad pulse is refused as a whole.
 */
#include "engine/haptics/HapticClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"
#include "engine/haptics/HapticError.h"

namespace jw::haptics {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& source, const std::string& field, const std::string& what) {
    throw HapticError(fmt::format("{}: {}: {}", source, field, what));
}

// A missing key yields the fallback if there is one and is an error otherwise. A key that is
// present must hold a number in range, even when a fallback exists.
float Number(const json& pulse, const char* key, const std::string& source, const std::string& at, float lo, float hi,
             const std::optional<float>& fallback) {
    const std::string field = at + "." + key;
    auto it = pulse.find(key);
    if (it == pulse.end()) {
        if (fallback) return *fallback;
        Fail(source, field, "missing; expected a number");
    }
    if (!it->is_number())
        Fail(source, field, fmt::format("expected a number from {} to {}, got {}", lo, hi, it->dump()));
    double v = it->get<double>();
    // Tested as a double, so a value too large for a float is refused before the cast.
    if (!std::isfinite(v) || v < lo || v > hi)
        Fail(source, field, fmt::format("expected a number from {} to {}, got {}", lo, hi, it->dump()));
    return static_cast<float>(v);
}

}  // namespace

std::shared_ptr<HapticClip> HapticClip::Parse(const std::string& text, const std::string& name,
                                              const std::string& source) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw HapticError(fmt::format("{}: not valid JSON (at byte {}): {}", source, e.byte, e.what()));
    }
    if (!root.is_object()) Fail(source, "(top level)", "expected an object with a \"pulses\" list");
    auto pulses = root.find("pulses");
    if (pulses == root.end()) Fail(source, "pulses", "missing; expected a list of pulses");
    if (!pulses->is_array() || pulses->empty()) Fail(source, "pulses", "expected a list of at least one pulse");

    HapticPattern pattern;
    for (std::size_t i = 0; i < pulses->size(); ++i) {
        const json& p = (*pulses)[i];
        const std::string at = fmt::format("pulses[{}]", i);
        if (!p.is_object()) Fail(source, at, "expected an object with time, duration and intensity");
        HapticPulse pulse;
        pulse.time = Number(p, "time", source, at, 0.0f, kMaxSeconds, std::nullopt);
        pulse.duration = Number(p, "duration", source, at, 0.001f, 5.0f, std::nullopt);
        pulse.intensity = Number(p, "intensity", source, at, 0.0f, 1.0f, std::nullopt);
        pulse.sharpness = Number(p, "sharpness", source, at, 0.0f, 1.0f, 0.5f);
        pattern.pulses.push_back(pulse);
    }
    // PulseQueue stops at the first pulse that is not yet due, so an unsorted list would hold back
    // earlier pulses behind later ones. The sort is stable: pulses with equal times keep the
    // file's order.
    std::stable_sort(pattern.pulses.begin(), pattern.pulses.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    // The field checks alone do not bound the end: time 30 with duration 0.5 passes them but
    // finishes at 30.5.
    if (pattern.Length() > kMaxSeconds)
        Fail(source, "pulses", fmt::format("the clip lasts past {} seconds", kMaxSeconds));
    return std::make_shared<HapticClip>(name, std::move(pattern));
}

std::shared_ptr<HapticClip> HapticClip::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    // A directory can open as a stream on some platforms, so it is ruled out by name; the
    // error_code overload keeps the test itself from throwing.
    if (!in || std::filesystem::is_directory(path, ec))
        throw HapticError(fmt::format("{}: cannot read the haptic clip file", path.string()));
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.stem().string(), path.string());
}

std::shared_ptr<HapticClip> HapticClip::LoadNamed(const std::string& name) {
    // The name becomes part of a path, so "../x" is refused, and so is "firework.json", which
    // would turn into "firework.json.json".
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) {
        throw HapticError(fmt::format("haptic clip name '{}': expected a plain name such as \"firework\"", name));
    }
    return Load(Paths::ContentDir() / "haptics" / (name + ".json"));
}

}  // namespace jw::haptics
