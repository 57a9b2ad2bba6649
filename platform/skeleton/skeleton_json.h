#pragma once
// Reads our skeleton format (JSON). Errors name the source and the JSON path of the
// offending value, e.g. "skeletons/stickman.json: /animations/Run/bones/arm/rotate/2/time:
// expected a number".
#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/skeleton/skeleton_data.h"

namespace platform {

Result<std::shared_ptr<const SkeletonData>> parseSkeletonJson(std::string_view text,
                                                              const std::string& sourceName);

// A standalone vector shape (statue, wall, gold mine, effects): {"name", "parts": [...]}
// with the same parts as skeleton shape attachments.
Result<std::shared_ptr<const Attachment>> parseShapeJson(std::string_view text, const std::string& sourceName);

// Parses "rrggbb" or "rrggbbaa" hex; false on anything else.
bool parseColor(std::string_view hex, Color& out);

}  // namespace platform
