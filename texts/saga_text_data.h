#pragma once
// The drafted saga texts (texts/saga_text_data.cpp, written by tools/saga_texts/): rows of
// two texts, kept as literals so the tables build without reading a file.
#include <string_view>

namespace ardenfall::texts_data {

struct TextRow {
  std::string_view key;
  std::string_view text;
};

extern const TextRow kSagaLevelDesc[408];         // level name → Chinese description
extern const TextRow kSagaLevelDescEnglish[308];  // level name → English description
extern const TextRow kSagaLevelTip[57];           // English hint → Chinese hint

}  // namespace ardenfall::texts_data
