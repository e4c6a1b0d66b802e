#pragma once
// The named vibrations every platform offers, by the names the game uses ("LightImpact", ...), and
// the pattern each plays.

#include <optional>
#include <string_view>

#include "engine/haptics/HapticPattern.h"

namespace jw::haptics {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

inline constexpr HapticPreset kAllHapticPresets[] = {
    HapticPreset::Selection,   HapticPreset::Success,     HapticPreset::Warning,
    HapticPreset::Failure,     HapticPreset::LightImpact, HapticPreset::MediumImpact,
    HapticPreset::HeavyImpact, HapticPreset::RigidImpact, HapticPreset::SoftImpact,
};

// Exact, case-sensitive: "Success" is a preset, "success" is not.
std::optional<HapticPreset> ParseHapticPreset(std::string_view name);
const char* HapticPresetName(HapticPreset preset);
const HapticPattern& HapticPresetPattern(HapticPreset preset);

}  // namespace jw::haptics
