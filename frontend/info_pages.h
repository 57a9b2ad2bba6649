#pragma once
// A panel of pages turned with two arrows: the children of its `pages` widget are the
// pages, one shown at a time, with "Page i/n" under them; the left arrow is hidden on the
// first page and the right one on the last. Every time the panel comes up it opens on the
// first page. The widgets are named by path in the object's canvas.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine::ui {
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class InfoPages : public engine::Component {
public:
    static constexpr const char* kPageTerm = "Page";

    // Widget paths in the object's canvas.
    std::string pagesPath = "Pages";
    std::string pageNumberPath = "PageNumber";
    std::string leftArrowPath = "LeftArrow";
    std::string rightArrowPath = "RightArrow";

    std::vector<engine::ui::Widget*> pages;
    std::int32_t currentPage = 0;
    engine::ui::Text* pageNumber = nullptr;
    engine::ui::Widget* leftArrow = nullptr;
    engine::ui::Widget* rightArrow = nullptr;

    InfoPages() = default;
    InfoPages(const InfoPages& o)
        : Component(o), pagesPath(o.pagesPath), pageNumberPath(o.pageNumberPath), leftArrowPath(o.leftArrowPath),
          rightArrowPath(o.rightArrowPath), currentPage(o.currentPage) {}

    // Shows page i alone; an index outside the pages changes nothing.
    void SetPageActive(std::int32_t i);
    void NextPage();
    void PreviousPage();
    // Stops the panel's animator once its opening has played.
    void DisableAnimator();

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

    static void registerComponent();

private:
    void Bind();
    void ShowPageNumber();
    bool bound_ = false;
    int subscription_ = 0;
};

}  // namespace ardenfall
