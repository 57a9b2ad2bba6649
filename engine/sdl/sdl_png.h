#pragma once
// PNG files for screenshots and their references.
#include <string>

#include "engine/core/result.h"
#include "engine/render/image.h"

namespace engine {

Result<Image> loadPng(const std::string& path);
Status savePng(const Image& image, const std::string& path);

}  // namespace engine
