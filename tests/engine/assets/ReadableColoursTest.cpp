// The shipped content's colours, as a player's eye needs them: every letter stands out 3:1 from
// each surface it is seen against in every mechanic's arena, and the alphabet strip's labels read
// 4.5:1 (the usual ratio for text) on their pill over whatever lies behind the strip. Contrast is
// the usual ratio of relative luminances, (lighter + 0.05) / (darker + 0.05), of sRGB colours.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"

namespace jw::assets {
namespace {

using nlohmann::json;

struct Rgb {
    double r, g, b;
};

json Load(const std::filesystem::path& relative) {
    std::ifstream in(Paths::ContentDir() / relative);
    if (!in) throw std::runtime_error("cannot read " + relative.string());
    return json::parse(in);
}

// The colour of "asset:material/<shading>_rrggbb[aa]".
Rgb MaterialColour(const std::string& material) {
    const std::string hex = material.substr(material.find('_') + 1, 6);
    const unsigned long v = std::stoul(hex, nullptr, 16);
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

double Luminance(const Rgb& c) {
    const auto lin = [](double x) { return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double Contrast(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb Over(const json& rgba, const Rgb& below) {
    const double a = rgba.at(3).get<double>();
    return {rgba.at(0).get<double>() * a + below.r * (1 - a), rgba.at(1).get<double>() * a + below.g * (1 - a),
            rgba.at(2).get<double>() * a + below.b * (1 - a)};
}

// The object at a path of names from the scene's roots, or null.
const json* Find(const json& scene, const std::string& path) {
    const json* list = &scene.at("objects");
    const json* found = nullptr;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t to = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, to - from);
        found = nullptr;
        for (const json& o : *list)
            if (o.value("name", "") == name) found = &o;
        if (!found) return nullptr;
        list = found->contains("children") ? &found->at("children") : nullptr;
        from = to + 1;
        if (!list && from <= path.size()) return nullptr;
    }
    return found;
}

const json& Fields(const json& object, const std::string& type) {
    for (const json& c : object.at("components"))
        if (c.value("type", "") == type) return c.at("fields");
    throw std::runtime_error(object.value("name", "?") + " has no " + type);
}

TEST(ReadableColours, EveryLetterStandsOutFromEverySurfaceItIsSeenAgainst) {
    // The floor of every arena; in drag-and-drop the letters also stand in front of the back wall.
    const std::pair<const char*, const char*> surfaces[] = {
        {"drop", "Arena/Floor"},     {"drop", "Arena/Back Wall"}, {"sling", "Arena/Floor"},
        {"launcher", "Arena/Floor"}, {"tap", "Arena/Floor"},
    };
    std::string characters;
    for (char c = 'A'; c <= 'Z'; ++c) characters += c;
    for (char c = '0'; c <= '9'; ++c) characters += c;
    double lowest = 100.0;
    for (const auto& [sceneName, path] : surfaces) {
        const json scene = Load(std::filesystem::path("scenes") / (std::string(sceneName) + ".json"));
        const json* surface = Find(scene, path);
        ASSERT_NE(surface, nullptr) << sceneName << ": " << path;
        const Rgb back = MaterialColour(Fields(*surface, "MeshRenderer").at("_material"));
        for (char c : characters) {
            const json letter = Load(std::filesystem::path("templates/letters") / (std::string(1, c) + ".json"));
            const double ratio =
                Contrast(MaterialColour(Fields(letter.at("object"), "SkinnedMeshRenderer").at("_material")), back);
            EXPECT_GE(ratio, 3.0) << c << " on " << sceneName << " " << path;
            lowest = std::min(lowest, ratio);
        }
    }
    std::printf("letter_contrast_lowest=%.2f\n", lowest);
}

TEST(ReadableColours, TheAlphabetStripReadsOnItsPillOverWhatLiesBehindIt) {
    for (const char* sceneName : {"drop", "sling", "launcher", "tap"}) {
        SCOPED_TRACE(sceneName);
        const json scene = Load(std::filesystem::path("scenes") / (std::string(sceneName) + ".json"));
        const json* strip = Find(scene, "Canvas/Alphabet");
        ASSERT_NE(strip, nullptr);
        const json& panel = Fields(*strip, "AlphabetPanel");
        // Behind the strip lies the bottom of the sky's gradient or, in the throwing scenes, the floor.
        const json& sky = Fields(*Find(scene, "Camera"), "Camera").at("_gradientBottom");
        const Rgb behind[] = {{sky.at(0), sky.at(1), sky.at(2)},
                              MaterialColour(Fields(*Find(scene, "Arena/Floor"), "MeshRenderer").at("_material"))};
        for (const Rgb& b : behind) {
            const Rgb pill = Over(Fields(*strip, "Image").at("_color"), b);
            for (const char* label : {"_notEnableColor", "_enableColor"}) {
                const double ratio = Contrast(Over(panel.at(label), pill), pill);
                EXPECT_GE(ratio, 4.5) << label;
                std::printf("alphabet_%s_%s_contrast=%.2f\n", sceneName, label + 1, ratio);
            }
        }
    }
}

}  // namespace
}  // namespace jw::assets
