#pragma once
// The armory's showcase stage as the tests load it: the shipped template with the templates
// it names by address (the lightning line), and the figures' skeletons read from assets/.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/template.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall::testing_support {

inline std::string ShowcaseAssets() { return std::string(ARDENFALL_SOURCE_DIR) + "/assets/"; }

inline std::string ReadShowcaseAsset(const std::string& path) {
    std::ifstream in(ShowcaseAssets() + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Skeletons by their address's file name, from assets/skeletons/. Each is parsed once per
// process: the files do not change while the tests run, and parsing them per case was most
// of a case's time under the sanitizers.
inline void UseShowcaseSkeletons() {
    platform::SkeletonRenderer::setDataSource([](std::string_view address) -> std::shared_ptr<const platform::SkeletonData> {
        static std::map<std::string, std::shared_ptr<const platform::SkeletonData>, std::less<>> parsedOnce;
        const std::string name(address.substr(address.rfind('/') + 1));
        if (auto found = parsedOnce.find(name); found != parsedOnce.end()) return found->second;
        const std::string text = ReadShowcaseAsset("skeletons/" + name);
        std::shared_ptr<const platform::SkeletonData> data;
        if (!text.empty()) {
            auto parsed = platform::parseSkeletonJson(text, name);
            if (parsed) data = *parsed;
        }
        parsedOnce.emplace(name, data);
        return data;
    });
}

inline engine::Result<engine::TemplateRef> LoadShowcaseStage(engine::TemplateLibrary& library) {
    library.addText("Assets/Resources_moved/lightning/LightningLine.template", ReadShowcaseAsset("templates/lightning/LightningLine.template"));
    // The clips kept as templates of their own, by the name the stage gives them.
    for (const auto& file : std::filesystem::directory_iterator(ShowcaseAssets() + "templates/armory/showcase")) {
        const std::string clip = file.path().stem().string();
        library.addText("armory/showcase/" + clip, ReadShowcaseAsset("templates/armory/showcase/" + clip + ".template"));
    }
    library.addText("Assets/Resources_moved/armory/Showcase.template", ReadShowcaseAsset("templates/armory/Showcase.template"));
    return library.get("Assets/Resources_moved/armory/Showcase.template");
}

}  // namespace ardenfall::testing_support
