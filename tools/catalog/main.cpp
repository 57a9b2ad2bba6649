// ardenfall-catalog: stages the game's content folder (catalog.json and its files) from
// assets/ at build time. Also usable by hand to stage a second content version for a
// content server.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/catalog/catalog_builder.h"

int main(int argc, char** argv) {
    CLI::App app{"Writes the asset catalog and stages its files"};
    platform::CatalogBuildInput input;
    std::string out;
    app.add_option("--assets", input.assetsDir, "the assets folder")->required();
    app.add_option("--sources", input.sourceList, "the catalog source list (default <assets>/catalog/sources.json)");
    app.add_option("--sounds", input.soundsDir, "folder of rendered clips with clips.json");
    app.add_option("--out", out, "content folder to write")->required();
    CLI11_PARSE(app, argc, argv);
    if (input.sourceList.empty()) input.sourceList = input.assetsDir + "/catalog/sources.json";

    auto catalog = platform::buildCatalog(input);
    if (!catalog) {
        std::fprintf(stderr, "ardenfall-catalog: %s\n", catalog.error().c_str());
        return 1;
    }
    if (auto staged = platform::stageContent(*catalog, input, out); !staged) {
        std::fprintf(stderr, "ardenfall-catalog: %s\n", staged.error().c_str());
        return 1;
    }
    std::printf("catalog %s: %zu assets, version %.12s\n", catalog->id.c_str(), catalog->entries.size(),
                catalog->version.c_str());
    return 0;
}
