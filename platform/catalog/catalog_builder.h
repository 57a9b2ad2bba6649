#pragma once
// Build step: scans the asset folders by the source list (assets/catalog/sources.json)
// and the rendered sound index, and stages a content folder: catalog.json plus every file
// at its catalog path. The game reads that folder; the content server serves it.
//
// Source list:
//   {"id": "ardenfall",
//    "folders": [{"folder": "skeletons", "kind": "skeleton", "address": "Assets/Skeletons/",
//                 "labels": ["units1"], "bundle": "units"}, ...],
//    "labels": {"<address>": ["preload"]},       // extra labels per asset
//    "sounds": {"address": "Assets/Sounds/", "bundle": "sounds_assets_assets_",
//               "musicBundle": "music_assets_assets"}}
// A file belongs to the most specific folder rule; its address is the rule's prefix plus its
// path inside the folder.
#include <string>

#include "platform/catalog/catalog_data.h"
#include "platform/result.h"

namespace platform {

struct CatalogBuildInput {
    std::string assetsDir;   // the repository's assets/
    std::string sourceList;  // assets/catalog/sources.json
    std::string soundsDir;   // rendered clips with their clips.json; empty = none
};

Result<CatalogData> buildCatalog(const CatalogBuildInput& input);
// Copies the files and writes catalog.json last, so a folder with a catalog is complete.
Status stageContent(const CatalogData& catalog, const CatalogBuildInput& input, const std::string& outDir);

}  // namespace platform
