#pragma once
// Forward declarations of platform/catalog's classes, for headers that only name them.

namespace platform {

class AssetCatalog;
class CatalogCore;
class CatalogOperation;
class Download;
class SceneLoad;

}  // namespace platform
