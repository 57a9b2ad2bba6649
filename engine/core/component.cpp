/*
 * Connects a component to its object and, through the object, to the world's delayed calls and
 * routines. The scheduling methods first check that there is a world, since a template's component
 * has none, and then hand the work over with the component as its owner. Cancelling and querying
 * look at the component's own count of pending calls first, so the usual case of none costs no
 * search.
 */
#include "engine/core/component.h"

#include "engine/core/delayed_calls.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/world_impl.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

// The assert is gone in builds with NDEBUG, so code that may run on a template's component must
// test object_->world() first, as the methods below do.
World& Component::world() const {
    assert(object_->world() && "a template's component has no world");
    return *object_->world();
}

const std::string& Component::name() const { return object_->name(); }

std::shared_ptr<bool> Component::lifeToken() { return detail::lifeToken(life_, destroyed_); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    World* w = object_->world();
    // Outside a world only the flag changes and no hook runs.
    if (!w || !object_->inWorld_) return;
    if (enabled) w->impl_->activateComponent(*this);
    else w->impl_->deactivateComponent(*this, false);
}

namespace {
// Searches the component's class and its bases. A miss is logged here, so callers just return.
const MethodInfo* methodFor(const Component& c, std::string_view method) {
    const MethodInfo* m = c.type().method(method);
    if (!m)
        logger("engine")->error("delayed call {} on \"{}\": {} has no method of that name", method,
                                c.gameObject().path(), c.type().name);
    return m;
}
}  // namespace

void Component::invoke(std::string_view method, float delaySeconds) {
    if (!object_->world() || destroyed_) return;
    const MethodInfo* m = methodFor(*this, method);
    if (!m) return;
    // The lambda keeps a pointer into the class's method list, so that list must not change while
    // a call is pending. The last argument is the period: 0 means run once.
    world().delayedCalls().add(*this, [this, m] { m->call(*this, {}); }, method, delaySeconds, 0.0);
}

void Component::invokeRepeating(std::string_view method, float delaySeconds, float periodSeconds) {
    if (!object_->world() || destroyed_) return;
    // Written as a negation so that NaN is refused too; a test for <= 0 would let it through.
    if (!(periodSeconds > 0.0f)) {
        logger("engine")->error("repeated call {} on \"{}\" needs a period above 0", method, object_->path());
        return;
    }
    const MethodInfo* m = methodFor(*this, method);
    if (!m) return;
    world().delayedCalls().add(*this, [this, m] { m->call(*this, {}); }, method, delaySeconds,
                               periodSeconds);
}

InvokeHandle Component::invoke(InlineAction call, float delaySeconds, std::string_view name) {
    // An empty callable is refused here, before it could be queued and called later. The empty
    // handle tells the caller that nothing was scheduled.
    if (!object_->world() || destroyed_ || !call) return {};
    return world().delayedCalls().add(*this, std::move(call), name, delaySeconds, 0.0);
}

InvokeHandle Component::invokeRepeating(InlineAction call, float delaySeconds, float periodSeconds,
                                        std::string_view name) {
    if (!object_->world() || destroyed_ || !call) return {};
    if (!(periodSeconds > 0.0f)) {
        logger("engine")->error("repeated call on \"{}\" needs a period above 0", object_->path());
        return {};
    }
    return world().delayedCalls().add(*this, std::move(call), name, delaySeconds, periodSeconds);
}

void Component::cancelInvoke() {
    // The count stays 0 without a world, because the invoke methods return early there. This check
    // therefore also keeps world() from being reached on a template's component.
    if (pendingInvokes_ > 0) world().delayedCalls().cancel(*this);
}

void Component::cancelInvoke(std::string_view method) {
    if (pendingInvokes_ > 0) world().delayedCalls().cancel(*this, method);
}

void Component::cancelInvoke(InvokeHandle handle) {
    if (pendingInvokes_ > 0) world().delayedCalls().cancel(handle);
}

bool Component::isInvoking() const { return pendingInvokes_ > 0; }

bool Component::isInvoking(std::string_view method) const {
    return pendingInvokes_ > 0 && object_->world()->delayedCalls().pending(*this, method);
}

bool Component::isInvoking(InvokeHandle handle) const {
    return pendingInvokes_ > 0 && object_->world()->delayedCalls().pending(handle);
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!object_->world()) return {};
    return world().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    // An empty handle, such as startRoutine returns without a world, is ignored.
    if (object_->world() && handle) world().routines().stop(handle);
}

void Component::stopAllRoutines() {
    if (object_->world() && routines_ > 0) world().routines().stopAll(*this);
}

}  // namespace engine
