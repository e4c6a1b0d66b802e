#include "engine/haptics/HapticPresets.h"

namespace jw::haptics {

namespace {

struct PresetInfo {
    HapticPreset preset;
    const char* name;
    HapticPattern pattern;
};

// Impacts are one pulse, stronger and longer from light to heavy; rigid is short and sharp, soft
// long and dull. The notifications are little rhythms: success rises, warning falls, failure
// knocks three times. Selection is the faintest tick.
const PresetInfo kPresets[] = {
    {HapticPreset::Selection, "Selection", {{{0.0f, 0.012f, 0.35f, 0.9f}}}},
    {HapticPreset::Success, "Success", {{{0.0f, 0.03f, 0.5f, 0.6f}, {0.1f, 0.05f, 1.0f, 0.7f}}}},
    {HapticPreset::Warning, "Warning", {{{0.0f, 0.05f, 0.9f, 0.6f}, {0.15f, 0.03f, 0.5f, 0.6f}}}},
    {HapticPreset::Failure,
     "Failure",
     {{{0.0f, 0.04f, 0.75f, 0.5f}, {0.1f, 0.04f, 0.8f, 0.5f}, {0.2f, 0.06f, 1.0f, 0.4f}}}},
    {HapticPreset::LightImpact, "LightImpact", {{{0.0f, 0.02f, 0.4f, 0.5f}}}},
    {HapticPreset::MediumImpact, "MediumImpact", {{{0.0f, 0.03f, 0.7f, 0.5f}}}},
    {HapticPreset::HeavyImpact, "HeavyImpact", {{{0.0f, 0.045f, 1.0f, 0.3f}}}},
    {HapticPreset::RigidImpact, "RigidImpact", {{{0.0f, 0.015f, 0.9f, 1.0f}}}},
    {HapticPreset::SoftImpact, "SoftImpact", {{{0.0f, 0.06f, 0.5f, 0.1f}}}},
};

const PresetInfo& Info(HapticPreset preset) {
    for (const auto& p : kPresets) {
        if (p.preset == preset) return p;
    }
    return kPresets[4];  // unreachable for a valid enum; light impact is the safe choice
}

}  // namespace

std::optional<HapticPreset> ParseHapticPreset(std::string_view name) {
    for (const auto& p : kPresets) {
        if (name == p.name) return p.preset;
    }
    return std::nullopt;
}

const char* HapticPresetName(HapticPreset preset) { return Info(preset).name; }

const HapticPattern& HapticPresetPattern(HapticPreset preset) { return Info(preset).pattern; }

}  // namespace jw::haptics
