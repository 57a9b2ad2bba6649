#pragma once
// Puts the texts of its object's canvas in the interface language: each listed label shows
// its term's text and is redrawn whenever the language changes, so a language choice
// reaches every visible screen at once. Configured in scene data:
//
//   {"type": "LocalizedTexts", "fields": {"widgets": ["Header/Title", "BackButton/Label"],
//                                         "terms": ["GUIDE_TITLE", "Back"]}}
//
// A term the tables lack keeps the label's authored text. Main thread only.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace ardenfall {

class LocalizedTexts : public engine::Component {
public:
    std::vector<std::string> widgets;  // label paths in the object's canvas
    std::vector<std::string> terms;    // one per label

    LocalizedTexts() = default;
    LocalizedTexts(const LocalizedTexts& o) : Component(o), widgets(o.widgets), terms(o.terms) {}

    // Shows every listed label in the current language.
    void Relocalize();

    void awake() override;
    void onDestroy() override;

    static void registerComponent();

private:
    std::vector<std::string> authored_;  // the labels' own texts, the fallback
    int subscription_ = 0;
};

}  // namespace ardenfall
