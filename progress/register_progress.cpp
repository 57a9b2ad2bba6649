#include "progress/register_progress.h"

#include "progress/shop_data.h"
#include "progress/skin_shop_controller.h"

namespace ardenfall {

void RegisterProgressComponents() {
    ShopData::registerComponent();
    SkinShopController::registerComponents();
}

}  // namespace ardenfall
