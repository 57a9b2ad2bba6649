// The crawler registers itself: its unit class, made from the "CRAWLER" template, under its
// own AI.
#include "battle/kinds/crawler/crawler.h"

namespace ardenfall::kind_folders {

void crawler() {
    Crawler::registerComponents();
}

}  // namespace ardenfall::kind_folders
