#include "modes/endless/endless_alerts.h"

#include <algorithm>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "modes/endless/endless_ghouls_data.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/render_fields.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "startup/aa.h"
#include "texts/lang_special.h"

namespace engine {

// A kind is written by its member name ("ZOMBIE_RUNNER") or its number.
inline Status ReadKind(const nlohmann::json& j, ardenfall::UnitType& out) {
    if (j.is_string()) {
        auto kind = ardenfall::ParseUnitType(j.get<std::string>());
        if (!kind) return fail("unknown unit kind \"" + j.get<std::string>() + "\"");
        out = *kind;
        return {};
    }
    if (j.is_number_integer()) {
        auto kind = ardenfall::UnitTypeFromInt(j.get<std::int64_t>());
        if (!kind) return fail("unknown unit kind number");
        out = *kind;
        return {};
    }
    return fail("expected a unit kind");
}

template <>
struct FieldCodec<ardenfall::EndlessGhoulsNewUnitMenu::UnitData> {
    static constexpr const char* name = "newUnitData";
    static Status read(const nlohmann::json& j, ardenfall::EndlessGhoulsNewUnitMenu::UnitData& out,
                       FieldContext& ctx) {
        if (!j.is_object()) return fail("expected an object");
        if (Status s = ReadKind(j.value("type", nlohmann::json()), out.type); !s.ok()) return s;
        out.title = j.value("title", std::string());
        out.description = j.value("description", std::string());
        out.points = j.value("points", std::string());
        for (auto [key, member] : {std::pair{"notificationImage", &out.notificationImage},
                                   std::pair{"actionImage", &out.actionImage}})
            if (j.contains(key)) {
                Color c;
                if (Status s = FieldCodec<Color>::read(j[key], c, ctx); !s.ok()) return s;
                *member = c;
            }
        return {};
    }
    static nlohmann::json write(const ardenfall::EndlessGhoulsNewUnitMenu::UnitData& d) {
        nlohmann::json j{{"type", std::string(to_string(d.type))},
                         {"title", d.title},
                         {"description", d.description},
                         {"points", d.points}};
        if (d.notificationImage) j["notificationImage"] = FieldCodec<Color>::write(*d.notificationImage);
        if (d.actionImage) j["actionImage"] = FieldCodec<Color>::write(*d.actionImage);
        return j;
    }
};

template <>
struct FieldCodec<ardenfall::EndlessDeadSurvivorsDisplay::UnitShowData> {
    static constexpr const char* name = "survivorRow";
    static Status read(const nlohmann::json& j, ardenfall::EndlessDeadSurvivorsDisplay::UnitShowData& out,
                       FieldContext& ctx) {
        if (!j.is_object()) return fail("expected an object");
        if (Status s = ReadKind(j.value("type", nlohmann::json()), out.type); !s.ok()) return s;
        out.smuggledInTypes.clear();
        for (const auto& k : j.value("smuggledInTypes", nlohmann::json::array())) {
            ardenfall::UnitType kind{};
            if (Status s = ReadKind(k, kind); !s.ok()) return s;
            out.smuggledInTypes.push_back(kind);
        }
        if (j.contains("sprite")) {
            Color c;
            if (Status s = FieldCodec<Color>::read(j["sprite"], c, ctx); !s.ok()) return s;
            out.sprite = c;
        }
        return {};
    }
    static nlohmann::json write(const ardenfall::EndlessDeadSurvivorsDisplay::UnitShowData& d) {
        nlohmann::json kinds = nlohmann::json::array();
        for (auto k : d.smuggledInTypes) kinds.push_back(std::string(to_string(k)));
        nlohmann::json j{{"type", std::string(to_string(d.type))}, {"smuggledInTypes", kinds}};
        if (d.sprite) j["sprite"] = FieldCodec<Color>::write(*d.sprite);
        return j;
    }
};

}  // namespace engine

namespace ardenfall {
namespace {

bool IsEndlessNight() { return Level::Instance && Level::Instance->GetGameType() == GameType::ENDLESS_GHOULS; }

std::string Translate(const std::string& term) {
    return term.empty() ? term : platform::Localizer::global().translate(term, term);
}

}  // namespace

// --- alerts

bool EndlessDeadAlertManager::ShouldShowNotificationForUnit(UnitType kind, const Team* enemy) {
    auto* prefs = GamePrefs::store();
    if (prefs && prefs->getInt(DiscoveredKey(kind), 0) == 1) return false;
    if (!enemy || !enemy->wall) return false;
    const float wallX = enemy->wall->transform().position().x;
    return std::any_of(enemy->units.begin(), enemy->units.end(), [&](const Unit* u) {
        return u && u->type == kind && u->transform().position().x < wallX;
    });
}

bool EndlessDeadAlertManager::ShouldShowNotificationForUnit(UnitType kind) const {
    return ShouldShowNotificationForUnit(kind, GameController::Instance ? GameController::Instance->EnemyTeam : nullptr);
}

std::optional<UnitType> EndlessDeadAlertManager::CheckNotifications(const Team* enemy) {
    Bind();
    for (UnitType kind : unitsToCheckFor) {
        if (!ShouldShowNotificationForUnit(kind, enemy)) continue;
        auto free = std::find_if(alerts.begin(), alerts.end(),
                                 [](const Alert& a) { return a.button && !a.button->activeInHierarchy(); });
        // Every alert shows already: the kind waits, unmarked, for a later check.
        if (free == alerts.end()) continue;
        engine::ui::Button* button = free->button;
        button->active = true;
        button->onClick.clear();
        EndlessGhoulsNewUnitMenu::UnitData data;
        if (EndlessGhoulsNewUnitMenu::instance) data = EndlessGhoulsNewUnitMenu::instance->GetNewUnitData(kind);
        if (free->image) {
            free->image->active = data.notificationImage.has_value();
            if (data.notificationImage) free->image->color = *data.notificationImage;
        }
        button->onClick.push_back([button, kind] {
            button->active = false;
            if (EndlessGhoulsNewUnitMenu::instance) EndlessGhoulsNewUnitMenu::instance->Show(kind);
        });
        if (auto* prefs = GamePrefs::store()) {
            prefs->setInt(DiscoveredKey(kind), 1);
            (void)prefs->save();
        }
        return kind;
    }
    return std::nullopt;
}

void EndlessDeadAlertManager::CheckNotifications() {
    CheckNotifications(GameController::Instance ? GameController::Instance->EnemyTeam : nullptr);
}

EndlessDeadAlertManager* EndlessDeadAlertManager::PlaceInBattle() {
    auto tmpl = AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath(kTemplate));
    if (!tmpl) {
        engine::logger("modes")->error("no night alerts at {}", kTemplate);
        return nullptr;
    }
    return engine::Object::instantiate(*tmpl).getComponent<EndlessDeadAlertManager>();
}

void EndlessDeadAlertManager::Arm(bool endlessNight) {
    Bind();
    if (endlessNight) {
        for (Alert& a : alerts)
            if (a.button) a.button->active = false;
        invokeRepeating([this] { CheckNotifications(); }, 1.0f, 1.0f, "CheckNotifications");
    } else {
        gameObject().setActive(false);
    }
    isStart = true;
}

void EndlessDeadAlertManager::Bind() {
    if (bound_) return;
    engine::ui::Widget* root = engine::ui::CanvasRootOf(*this);
    if (!root) return;
    bound_ = true;
    alerts.clear();
    if (engine::ui::Widget* list = root->find(kAlerts))
        for (const auto& child : list->children())
            if (auto* b = dynamic_cast<engine::ui::Button*>(child.get()))
                alerts.push_back({b, b->findAs<engine::ui::Image>("Image")});
}

void EndlessDeadAlertManager::awake() { Bind(); }

void EndlessDeadAlertManager::update() {
    if (isStart) return;
    GameController* gc = GameController::Instance;
    if (!gc || !gc->canStart) return;
    Arm(IsEndlessNight());
}

void EndlessDeadAlertManager::onDestroy() { cancelInvoke(); }

void EndlessDeadAlertManager::registerComponent() {
    engine::ComponentRegistry::instance().add<EndlessDeadAlertManager>("EndlessDeadAlertManager");
}

// --- the kind's panel

void EndlessGhoulsNewUnitMenu::Bind() {
    if (bound_) return;
    engine::ui::Widget* root = engine::ui::CanvasRootOf(*this);
    if (!root) return;
    bound_ = true;
    title = root->findAs<engine::ui::Text>("Panel/Title");
    description = root->findAs<engine::ui::Text>("Panel/Description");
    points = root->findAs<engine::ui::Text>("Panel/Points");
    preview = root->findAs<engine::ui::Image>("Panel/Preview");
    if (auto* close = root->findAs<engine::ui::Button>("Panel/Close")) close->onClick.push_back([this] { Hide(); });
}

void EndlessGhoulsNewUnitMenu::SetShown(bool shown) {
    shown_ = shown;
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>()) canvas->setEnabled(shown);
    if (shown) Opened();
}

bool EndlessGhoulsNewUnitMenu::shown() const { return shown_; }

void EndlessGhoulsNewUnitMenu::awake() {
    instance = this;
    Bind();
    SetShown(false);
}

void EndlessGhoulsNewUnitMenu::Opened() {
    // The opening starts from nothing in the frame after the panel came up.
    auto* animation = getComponent<engine::Animation>();
    if (animation) animation->setEnabled(false);
    transform().setLocalScale({0, 0, 1});
    opening_ = true;
    lateUpdate();
}

void EndlessGhoulsNewUnitMenu::update() {
    if (!opening_) return;
    opening_ = false;
    if (auto* animation = getComponent<engine::Animation>()) {
        animation->setEnabled(true);
        animation->Play();
    } else {
        transform().setLocalScale({1, 1, 1});
    }
}

void EndlessGhoulsNewUnitMenu::lateUpdate() {
    engine::ui::Widget* root = engine::ui::CanvasRootOf(*this);
    engine::ui::Widget* panel = root ? root->find("Panel") : nullptr;
    if (!panel) return;
    const engine::Vec3 scale = transform().localScale();
    panel->rect.localScale = {scale.x, scale.y};
}

void EndlessGhoulsNewUnitMenu::onDestroy() {
    if (instance == this) instance = nullptr;
}

bool EndlessGhoulsNewUnitMenu::Show(UnitType kind) {
    Bind();
    auto it = std::find_if(units.begin(), units.end(), [kind](const UnitData& d) { return d.type == kind; });
    if (it == units.end()) return false;
    SetShown(true);
    if (title) title->text = LangSpecial::GetGhoulsNameTrans(it->title);
    if (description) description->text = Translate(it->description);
    if (points) points->text = Translate(it->points);
    if (preview && it->notificationImage) preview->color = *it->notificationImage;
    world().time().setTimeScale(0.0f);
    return true;
}

void EndlessGhoulsNewUnitMenu::Hide() {
    world().time().setTimeScale(1.0f);
    SetShown(false);
}

EndlessGhoulsNewUnitMenu::UnitData EndlessGhoulsNewUnitMenu::GetNewUnitData(UnitType kind) const {
    UnitData out;
    for (const UnitData& d : units)
        if (d.type == kind) {
            out.type = kind;
            out.description = d.description;
            out.notificationImage = d.notificationImage;
            return out;
        }
    return out;
}

void EndlessGhoulsNewUnitMenu::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<EndlessGhoulsNewUnitMenu>("EndlessGhoulsNewUnitMenu")
        .field("units", &EndlessGhoulsNewUnitMenu::units);
}

// --- survivors

void EndlessDeadSurvivorsDisplay::Fill(const Team* friendly) {
    if (!bound_) {
        if (engine::ui::Widget* root = engine::ui::CanvasRootOf(*this)) {
            bound_ = true;
            if (engine::ui::Widget* list = root->find("Rows"))
                for (const auto& child : list->children())
                    rows_.push_back({child.get(), child->findAs<engine::ui::Image>("Image"),
                                     child->findAs<engine::ui::Text>("Text")});
        }
    }
    if (!friendly) return;
    const std::size_t n = std::min(rows_.size(), unitsToShow.size());
    for (std::size_t i = 0; i < n; ++i) {
        const UnitShowData& record = unitsToShow[i];
        Row& row = rows_[i];
        if (row.image && record.sprite) row.image->color = *record.sprite;
        std::int32_t count = friendly->NumberOfUnitsOfType(record.type, 1);
        for (UnitType k : record.smuggledInTypes) count += friendly->NumberOfUnitsOfType(k, 1);
        if (row.text) row.text->text = CountText(count);
        if (row.row) row.row->active = count != 0;
    }
}

void EndlessDeadSurvivorsDisplay::onEnable() {
    GameController* gc = GameController::Instance;
    if (gc && gc->FriendlyTeam) Fill(gc->FriendlyTeam);
}

void EndlessDeadSurvivorsDisplay::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<EndlessDeadSurvivorsDisplay>("EndlessDeadSurvivorsDisplay")
        .field("unitsToShow", &EndlessDeadSurvivorsDisplay::unitsToShow);
}

// --- shown by the night

bool EndlessGhoulsConditionalShow::Decide(bool endlessNight, std::int32_t night) const {
    bool show = endlessNight ? onlyIfEndlessGhouls : onlyIfNotEndlessGhouls;
    if (!endlessNight || levelToShowAt == 0) return show;
    return showForAllAbove ? night >= levelToShowAt : night == levelToShowAt;
}

void EndlessGhoulsConditionalShow::update() {
    if (hasInit || !Level::Instance) return;
    hasInit = true;
    const bool endless = IsEndlessNight();
    auto* prefs = GamePrefs::store();
    const std::int32_t night = (prefs ? prefs->getInt(EndlessGhoulsData::kCurrentDayKey, 0) : 0) + 1;
    setEnabled(false);
    gameObject().setActive(Decide(endless, night));
}

void EndlessGhoulsConditionalShow::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<EndlessGhoulsConditionalShow>("EndlessGhoulsConditionalShow")
        .field("levelToShowAt", &EndlessGhoulsConditionalShow::levelToShowAt)
        .field("onlyIfNotEndlessGhouls", &EndlessGhoulsConditionalShow::onlyIfNotEndlessGhouls)
        .field("onlyIfEndlessGhouls", &EndlessGhoulsConditionalShow::onlyIfEndlessGhouls)
        .field("showForAllAbove", &EndlessGhoulsConditionalShow::showForAllAbove);
}

void RegisterEndlessAlertComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    EndlessDeadAlertManager::registerComponent();
    EndlessGhoulsNewUnitMenu::registerComponent();
    EndlessDeadSurvivorsDisplay::registerComponent();
    EndlessGhoulsConditionalShow::registerComponent();
}

}  // namespace ardenfall
