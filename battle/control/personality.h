#pragma once
// The tournament opponent lives with the AI that plays it.
#include "battle/ai/personality.h"
