/*
 * Two timers that deactivate their object after secondsToWait. Whether a match is on when the
 * timer starts decides the path: outside a match a routine waits and finishes the job, while in a
 * match update compares match time with startTime.
 */
#include "startup/effects/set_inactive_after_time.h"

#include "battle/core/battle.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "engine/core/object.h"
#include "engine/core/wait.h"
#include "startup/cache/memory_manager.h"

namespace ardenfall {

namespace {

bool inMatch() { return MatchManager::instance().IsOnMatch(); }

}  // namespace

void SetInActiveAfterTime::onEnable() {
    // In a match no routine is started, so update alone ends the effect.
    if (!inMatch()) startRoutine(waitThenReturn());
    startTime = MatchHandle::time();
}

engine::Routine SetInActiveAfterTime::waitThenReturn() {
    co_await engine::WaitSeconds{secondsToWait};
    giveBack();
}

void SetInActiveAfterTime::giveBack() {
    gameObject().setActive(false);
    // With no controlled battle or no memory manager the object is still deactivated, just not
    // reported to the pool count.
    if (Battle* battle = Battle::Controlled(); battle && battle->memoryManager)
        battle->memoryManager->DeletActive(effect);
}

void SetInActiveAfterTime::update() {
    if (!inMatch()) return;
    if (MatchHandle::time() - startTime >= secondsToWait) {
        startTime = MatchHandle::time();
        giveBack();
    }
}

void SetInActiveAfterTimeOnDemand::StartTimer() {
    if (!inMatch()) startRoutine(waitThenReturn());
    startTime = MatchHandle::time();
    // Read by update only; the routine does not look at it.
    isStart = true;
}

engine::Routine SetInActiveAfterTimeOnDemand::waitThenReturn() {
    co_await engine::WaitSeconds{secondsToWait};
    gameObject().setActive(false);
}

void SetInActiveAfterTimeOnDemand::update() {
    if (!inMatch() || !isStart) return;
    if (MatchHandle::time() - startTime >= secondsToWait) {
        gameObject().setActive(false);
        startTime = MatchHandle::time();
        isStart = false;
    }
}

}  // namespace ardenfall
