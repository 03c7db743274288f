// The screen's labels as authored: every label drawn over the 3D view (the HUD, the start menu,
// floating and damage numbers, the crowd's bar) carries an outline or sits on an opaque plate of
// its own, and stands off that outline or plate by at least 4.5:1 in contrast, so the text reads
// on bright sky and grey track alike.
// Star counts by the share of runners caged.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "ui/UISuccessPanel.h"

using engine::Color;
using nlohmann::json;

namespace {

Color ColorOf(const json& j, Color fallback) {
    if (j.is_string()) return Color::FromHex(j.get<std::string>()).value_or(fallback);
    if (j.is_array() && j.size() >= 3) return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return fallback;
}

double Luminance(Color c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double Contrast(Color a, Color b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Calls f(path, text component, the nearest opaque plate under it) for every label under node.
template <class F>
void EachLabel(const json& node, const std::string& path, F&& f, std::optional<Color> plate = std::nullopt) {
    std::string here = path + "/" + node.value("name", node.value("template", std::string("?")));
    for (const json& c : node.value("components", json::array()))
        if (c.value("type", "") == "Image") {
            Color col = ColorOf(c.value("color", json()), Color::white());
            if (col.a >= 0.9f) plate = col;
        }
    for (const json& c : node.value("components", json::array()))
        if (c.value("type", "") == "Text") f(here, c, plate);
    for (const json& child : node.value("children", json::array())) EachLabel(child, here, f, plate);
}

json Read(const std::string& resource) {
    std::ifstream in(std::string(CUFF_ASSET_DIR) + "/resources/" + resource + ".json");
    EXPECT_TRUE(in) << resource;
    return in ? json::parse(in)["template"] : json::object();
}

TEST(ScreenStyle, LabelsOverTheWorldAreOutlinedAndEveryOutlineStandsOff) {
    int outlined = 0;
    auto check = [&](bool overWorld) {
        return [&, overWorld](const std::string& path, const json& text, std::optional<Color> plate) {
            float width = text.value("outlineWidth", 0.0f);
            Color fill = ColorOf(text.value("color", json()), Color::white());
            if (width > 0) {
                ++outlined;
                EXPECT_GE(Contrast(fill, ColorOf(text.value("outlineColor", json()), Color::black())), 4.5)
                    << path;
            } else if (plate) {
                EXPECT_GE(Contrast(fill, *plate), 4.5) << path << " on its plate";
            } else {
                EXPECT_FALSE(overWorld) << path << " is drawn over the world with neither outline nor plate";
            }
        };
    };
    for (const char* name : {"ui/MoneyCounter", "ui/PrisonerCounter", "ui/MenuContent", "ui/HudNumber",
                             "ui/DamageNum", "ui/CrowdHealthBar", "ui/PauseButton", "ui/OptionsButton"})
        EachLabel(Read(name), "", check(true));
    for (const char* name : {"ui/ShopContent", "ui/PauseContent", "ui/OptionsContent", "ui/PopTipItem"})
        EachLabel(Read(name), "", check(false));
    json root = Read("UIGame");
    for (const json& area : root["children"])
        for (const json& page : area.value("children", json::array()))
            EachLabel(page, area["name"].get<std::string>(), check(page.value("name", "") == "PageGame"));
    EXPECT_GT(outlined, 30);
}

TEST(ScreenStyle, StarsByTheCagedShareOfTheLevelsRunners) {
    struct Case {
        int caged, total, stars;
    } cases[] = {{0, 10, 1}, {1, 10, 1}, {3, 10, 1},  {4, 10, 2}, {7, 10, 2},
                 {8, 10, 3}, {3, 4, 3},  {10, 10, 3}, {0, 0, 1},  {12, 10, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(cuff::UISuccessPanel::Stars(c.caged, c.total), c.stars) << c.caged << " of " << c.total;
}

}  // namespace
