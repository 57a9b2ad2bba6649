/*
 * Fills two tournament panels from TournamentData: a contestant list with a detail panel, and the
 * choice of an avatar. Each menu looks up its widgets once in Bind, which both awake and onEnable
 * call, and onEnable then refreshes the panel from the current data. In the list, a tap goes to
 * Select, which moves the mark and refills the details. In the avatar menu, a tap is kept in
 * avatarToSelect and, if that avatar is unlocked, goes into TournamentData at once, before the OK
 * button is pressed.
 */
#include "modes/screens/tournament/contestant_list_menu.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_copy.h"
#include "modes/screens/tournament/tournament_card.h"
#include "modes/screens/tournament/tournament_ladder.h"
#include "modes/tournament/tournament_data.h"
#include "platform/loc/localizer.h"
#include "services/gconfig_data.h"

namespace ardenfall {
namespace {

std::string Translate(const std::string& term) { return platform::Localizer::global().translate(term, term); }

// The key comes from the type, not the displayed name. It serves the list portrait as it is and
// the detail picture with "Full" added.
std::string IconKeyOf(const Personality& p) { return TournamentLadder::IconKey(Personality::TypeName(p.type)); }

// Compares byte by byte, so only single-byte letters match across case. The size test comes first
// because std::equal reads as many bytes of b as a has; unsigned char keeps the argument of
// tolower in its valid range.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

// --- an item and the detail panel

PersonalityItem PersonalityItem::Bind(engine::ui::Button& item) {
    PersonalityItem i;
    i.button = &item;
    i.image = item.findAs<engine::ui::Image>("Image");
    i.selected = item.find("Selected");
    i.nameText = item.findAs<engine::ui::Text>("Name");
    return i;
}

// A null contestant leaves the item showing the previous one.
void PersonalityItem::Setup(const Personality* data) {
    if (!data) return;
    personality = data;
    if (nameText) nameText->text = data->name;
    ShowPortrait(image, TournamentData::GetPersonSp(IconKeyOf(*data)));
}

void PersonalityInfo::Bind(engine::ui::Widget& w) {
    icon = w.findAs<engine::ui::Image>("Icon");
    title = w.findAs<engine::ui::Text>("Title");
    description = w.findAs<engine::ui::Text>("Description");
    rating = w.findAs<engine::ui::Text>("Rating");
    userControl = w.find("UserControl");
}

std::string PersonalityInfo::RatingText(float value) {
    // Shortest round-trip form, always with a full stop: no locale reaches to_chars.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    // to_chars writes no closing zero, so the end pointer sets the length.
    return std::string(buffer, end);
}

// A null contestant keeps the details already shown. Each widget is tested on its own, so a panel
// may lack some of them.
void PersonalityInfo::Setup(const Personality* p) {
    if (!p) return;
    if (icon) ShowPortrait(icon, TournamentData::GetCharSp(IconKeyOf(*p) + "Full"));
    if (title) title->text = p->name;
    if (description) description->text = p->GetDescription();
    if (rating) rating->text = RatingText(p->rating);
    if (userControl) userControl->active = p->userControlSkill == Personality::UserControlSkill::PRO;
}

// --- the list

std::vector<const Personality*> ContestantListMenu::Listed() {
    std::vector<const Personality*> out;
    // Before the data is loaded the list is simply empty.
    if (!TournamentData::data) return out;
    for (const auto& [type, p] : TournamentData::data->personalities) {
        if (!p) continue;
        const std::string name = Personality::TypeName(type);
        // Matches anywhere in the type name, so a new type containing either word would drop out
        // of the list too.
        if (name.find("FILLER") != std::string::npos || name.find("PLAYER") != std::string::npos) continue;
        out.push_back(p);
    }
    std::stable_sort(out.begin(), out.end(), [](const Personality* a, const Personality* b) { return a->rating < b->rating; });
    return out;
}

void ContestantListMenu::Bind() {
    if (bound_) return;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    // Set only once the canvas is found, so an early call without one can be repeated later. After
    // that the guard keeps the close handler from being added twice.
    bound_ = true;
    engine::ui::Widget& root = canvas->canvas();
    personlitygo = root.findAs<engine::ui::Button>("List/Items/Item");
    if (engine::ui::Widget* panel = root.find("Info")) info.Bind(*panel);
    if (auto* close = root.findAs<engine::ui::Button>("CloseButton"))
        close->onClick.push_back([this] {
            GConfigdata::PlayButtonSound();
            gameObject().setActive(false);
        });
}

void ContestantListMenu::awake() { Bind(); }

void ContestantListMenu::onEnable() {
    Bind();
    Build();
}

// Rereads the contestants and matches the items to them. Without the template button the list is
// still read, but nothing is shown or selected.
void ContestantListMenu::Build() {
    _allPersonalities = Listed();
    if (!personlitygo) return;
    // The template itself is the first item, so five contestants need four copies, named Item1 to
    // Item4.
    if (items.empty()) items.push_back(PersonalityItem::Bind(*personlitygo));
    // Items of an earlier opening are reused; only the missing ones are made.
    while (items.size() < _allPersonalities.size() && personlitygo->parent()) {
        auto copy = engine::ui::CopyWidget(*personlitygo);
        // The pointer is taken before adopt moves the copy away. The cast relies on the copy of a
        // Button being a Button.
        auto* button = static_cast<engine::ui::Button*>(copy.get());
        button->name = "Item" + std::to_string(items.size());
        button->rect.localScale = {1, 1};
        personlitygo->parent()->adopt(std::move(copy));
        items.push_back(PersonalityItem::Bind(*button));
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        PersonalityItem& item = items[i];
        // Items beyond the list are hidden, not removed, and can serve again when the list grows.
        const bool used = i < _allPersonalities.size();
        if (item.button) item.button->active = used;
        if (!used) continue;
        const Personality* p = _allPersonalities[i];
        item.Setup(p);
        if (item.button) {
            // A reused item still has the handler of the last Build; without this a tap would also
            // select the earlier contestant. Handlers added from elsewhere go as well.
            item.button->onClick.clear();
            item.button->onClick.push_back([this, p] {
                GConfigdata::PlayButtonSound();
                Select(p);
            });
        }
    }
    // The list is sorted upwards, so the panel opens on the lowest rating.
    if (!_allPersonalities.empty()) Select(_allPersonalities.front());
}

void ContestantListMenu::Select(const Personality* p) {
    // A hidden item may still point to a contestant from an earlier Build, so the mark also
    // requires its button to be active.
    for (PersonalityItem& item : items)
        if (item.selected) item.selected->active = item.personality == p && item.button && item.button->active;
    info.Setup(p);
}

void ContestantListMenu::registerComponent() {
    auto& registry = engine::ComponentRegistry::instance();
    // Makes a repeated call harmless to the existing entry.
    if (registry.find("ContestantListMenu")) return;
    registry.add<ContestantListMenu>("ContestantListMenu");
}

// --- avatars

void AvatarSelectMenu::Bind() {
    if (bound_) return;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    bound_ = true;
    engine::ui::Widget& root = canvas->canvas();
    requiredCrownsText = root.findAs<engine::ui::Text>("Panel/RequiredCrowns");
    displayPicture = root.findAs<engine::ui::Image>("Panel/DisplayPicture");
    profileTitle = root.findAs<engine::ui::Text>("Panel/ProfileTitle");
    profileDescription = root.findAs<engine::ui::Text>("Panel/ProfileDescription");
    largeProfiles = root.find("Panel/LargeProfiles");
    okButton = root.findAs<engine::ui::Button>("Panel/OkButton");
    avatars.clear();
    for (const std::string& name : avatarNames) {
        AvatarSelect row;
        row.name = name;
        row.button = root.findAs<engine::ui::Button>("Panel/" + name);
        // A name without a widget is logged and left out, so avatars can be shorter than
        // avatarNames and their indexes need not agree.
        if (!row.button) {
            engine::logger("modes")->error("the avatar selection has no row for \"{}\"", name);
            continue;
        }
        row.locked = row.button->find("Locked");
        row.unlocked = row.button->find("Unlocked");
        row.selected = row.button->find("Selected");
        row.padlock = row.button->find("Padlock");
        // The name is captured by value, so the handler does not depend on avatarNames staying
        // unchanged.
        row.button->onClick.push_back([this, name] { SelectAvatar(name); });
        avatars.push_back(row);
    }
    if (okButton)
        okButton->onClick.push_back([this] {
            GConfigdata::PlayButtonSound();
            LockInAvatar();
            gameObject().setActive(false);
        });
    if (auto* close = root.findAs<engine::ui::Button>("Panel/CloseButton"))
        close->onClick.push_back([this] {
            GConfigdata::PlayButtonSound();
            gameObject().setActive(false);
        });
}

void AvatarSelectMenu::awake() { Bind(); }

// Load comes before the stored avatar is read. Resetting avatarToSelect to it drops a locked
// avatar tapped during an earlier opening.
void AvatarSelectMenu::onEnable() {
    Bind();
    TournamentData::Load();
    avatarToSelect = TournamentData::avatar;
    UpdateAvatars();
    if (okButton) okButton->interactable = TournamentData::IsAvatarUnlocked(avatarToSelect);
}

// Two avatars are in play: row marks and texts follow TournamentData::avatar, the large picture
// follows avatarToSelect. After a tap on a locked avatar the large picture changes while the mark
// and texts stay.
void AvatarSelectMenu::UpdateAvatars() {
    for (const AvatarSelect& row : avatars) {
        const bool open = TournamentData::IsAvatarUnlocked(row.name);
        if (row.selected) row.selected->active = row.name == TournamentData::avatar;
        if (row.unlocked) row.unlocked->active = open;
        if (row.padlock) row.padlock->active = !open;
        if (row.locked) row.locked->active = !open;
    }
    engine::ui::Image* shown = nullptr;
    if (largeProfiles)
        for (const auto& child : largeProfiles->children()) {
            child->active = SameIgnoringCase(child->name, avatarToSelect);
            if (child->active) ShowPortrait(dynamic_cast<engine::ui::Image*>(child.get()), TournamentData::GetCharSp(child->name + "Full"));
            if (SameIgnoringCase(child->name, TournamentData::avatar)) shown = dynamic_cast<engine::ui::Image*>(child.get());
        }
    // The texts always describe the avatar the player stands as, not the one last tapped.
    if (const TournamentData::AvatarData* data = TournamentData::GetAvatarData(TournamentData::avatar)) {
        if (profileDescription) profileDescription->text = Translate(data->description);
        if (profileTitle) profileTitle->text = Translate(data->name);
        if (requiredCrownsText) {
            requiredCrownsText->text =
                std::to_string(TournamentData::TotalCrowns()) + "/" + std::to_string(data->crownsRequired);
            // With 12 crowns of 20 it reads "12/20"; from 20 on it is hidden.
            requiredCrownsText->active = TournamentData::TotalCrowns() < data->crownsRequired;
        }
    }
    // The large picture's sprite and colour are copied first as a fallback: ShowPortrait below
    // changes nothing when it gets no picture.
    if (displayPicture && shown) {
        displayPicture->color = shown->color;
        displayPicture->sprite = shown->sprite;
    }
    ShowPortrait(displayPicture, TournamentData::GetPersonSp(TournamentData::avatar));
}

// SetAvatar must come before UpdateAvatars, which reads the stored avatar. A locked avatar is only
// previewed: OK is disabled and the error sound plays.
void AvatarSelectMenu::SelectAvatar(const std::string& avatar) {
    avatarToSelect = avatar;
    const bool open = TournamentData::IsAvatarUnlocked(avatar);
    if (open) TournamentData::SetAvatar(avatar);
    UpdateAvatars();
    if (okButton) okButton->interactable = open;
    if (open) GConfigdata::PlayButtonSound();
    else GConfigdata::PlayErrSound();
}

void AvatarSelectMenu::LockInAvatar() {
    // Tested again here because the method is also registered by name and can be reached without
    // the OK button.
    if (!TournamentData::IsAvatarUnlocked(avatarToSelect)) return;
    TournamentData::SetAvatar(avatarToSelect);
    UpdateAvatars();
}

void AvatarSelectMenu::registerComponent() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("AvatarSelectMenu")) return;
    registry.add<AvatarSelectMenu>("AvatarSelectMenu")
        .field("avatarNames", &AvatarSelectMenu::avatarNames)
        .method("UpdateAvatars", &AvatarSelectMenu::UpdateAvatars)
        .method("SelectAvatar", &AvatarSelectMenu::SelectAvatar)
        .method("LockInAvatar", &AvatarSelectMenu::LockInAvatar);
}

}  // namespace ardenfall
