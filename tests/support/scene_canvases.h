#pragma once
// The canvases of a scene or template file in assets/, each made live under a root of its own,
// for tests that check what code finds in them by name.
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/canvas_component.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_reader.h"
#include "engine/ui/widget_tree.h"

namespace ardenfall::testing_support {

inline nlohmann::json ReadAsset(const std::string& path) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// Every canvas of the file, made live under one root each.
inline std::vector<std::unique_ptr<engine::ui::Widget>> SceneCanvases(const std::string& path) {
    std::vector<std::unique_ptr<engine::ui::Widget>> roots;
    const std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (j.value("type", std::string()) == "Canvas" && j.contains("fields") && j["fields"].contains("widgets")) {
                engine::FieldContext ctx;
                ctx.source = path;
                auto tree = engine::ui::readWidgetTree(j["fields"]["widgets"], ctx);
                EXPECT_TRUE(tree) << path << ": " << (tree ? "" : tree.error());
                if (tree) {
                    auto root = std::make_unique<engine::ui::Widget>("root");
                    tree->instantiate(*root);
                    roots.push_back(std::move(root));
                }
            }
            for (const auto& [key, value] : j.items()) visit(value);
        } else if (j.is_array()) {
            for (const auto& value : j) visit(value);
        }
    };
    const nlohmann::json doc = ReadAsset(path);
    EXPECT_FALSE(doc.is_discarded()) << path;
    visit(doc);
    return roots;
}

// Gives `canvas` the widgets of the canvas on the object named `objectName` in the file.
inline void LoadCanvasOf(engine::ui::CanvasComponent& canvas, const std::string& path, const std::string& objectName) {
    const nlohmann::json doc = ReadAsset(path);
    ASSERT_FALSE(doc.is_discarded()) << path;
    for (const auto& o : doc["objects"]) {
        if (o.value("name", std::string()) != objectName) continue;
        for (const auto& c : o["components"]) {
            if (c.value("type", std::string()) != "Canvas") continue;
            engine::FieldContext ctx;
            ctx.source = path;
            auto tree = engine::ui::readWidgetTree(c["fields"]["widgets"], ctx);
            ASSERT_TRUE(tree) << path << ": " << tree.error();
            canvas.setWidgets(std::move(*tree));
            return;
        }
    }
    ADD_FAILURE() << path << " has no canvas on " << objectName;
}

}  // namespace ardenfall::testing_support
