#pragma once
// Where the saga's data comes from: the calendar asset's template and the saga level
// templates, through MissionsController::templateSource or the asset loader.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "modes/saga/missions_data.h"

namespace ardenfall {

// The calendar asset as a template component ("MissionsData").
class MissionsDataAsset : public engine::Component {
public:
    std::string startDate = "6 August 2021";
    std::int32_t numLevels = 400;

    static void registerComponents();
};

std::shared_ptr<const engine::Template> LoadSagaTemplate(const std::string& address);
// Takes the asset's values; false (data unchanged) without a template or its component.
bool ReadMissionsData(const std::shared_ptr<const engine::Template>& found, MissionsData& data);

}  // namespace ardenfall
