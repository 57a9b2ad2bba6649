#pragma once
// Platform services report failures on outside input (files, network, player data) with
// the engine's result type: the value, or a message naming what went wrong and where.
#include "engine/core/result.h"

namespace platform {

using engine::Error;
using engine::fail;
using engine::Result;
using engine::Status;

}  // namespace platform
