#pragma once
// A vibration stored as data, so a designer can shape one without code. A clip file is JSON:
//
//     { "pulses": [ { "time": 0.0, "duration": 0.04, "intensity": 0.8, "sharpness": 0.6 },
//                   { "time": 0.12, "duration": 0.08, "intensity": 1.0 } ] }
//
// time and duration in seconds, intensity and the optional sharpness (default 0.5) from 0 to 1.
// AssetRef<HapticClip> fields name clips as "asset:haptic/<name>" (content/haptics/<name>.json).

#include <filesystem>
#include <memory>
#include <string>

#include "engine/haptics/HapticPattern.h"

namespace jw::haptics {

class HapticClip {
public:
    static constexpr const char* kAssetKind = "haptic";
    static constexpr float kMaxSeconds = 30.0f;

    // Throws HapticError naming `source` (the file) and the field that is wrong.
    static std::shared_ptr<HapticClip> Parse(const std::string& json, const std::string& name,
                                             const std::string& source);
    static std::shared_ptr<HapticClip> Load(const std::filesystem::path& path);
    // content/haptics/<name>.json
    static std::shared_ptr<HapticClip> LoadNamed(const std::string& name);

    HapticClip(std::string name, HapticPattern pattern) : _name(std::move(name)), _pattern(std::move(pattern)) {}

    const std::string& name() const { return _name; }
    const HapticPattern& pattern() const { return _pattern; }

private:
    std::string _name;
    HapticPattern _pattern;
};

}  // namespace jw::haptics
