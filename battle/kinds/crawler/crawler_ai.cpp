/*
 * The crawler's update hands straight on to the base UnitAi update.
 */
#include "battle/kinds/crawler/crawler_ai.h"

namespace ardenfall {

void CrawlerAi::Update() { UnitAi::Update(); }

}  // namespace ardenfall
