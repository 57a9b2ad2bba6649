#pragma once
// Showcase clips of giants, the undead giant's victims and the dorururu's spells.
#include <string>
#include <vector>

#include "frontend/showcase/scripted_clip.h"

namespace engine {
class Object;
}
namespace platform {
struct Slot;
struct Attachment;
}  // namespace platform

namespace ardenfall {

// A giant in the undead skin kills a zazevovaro, which rises as a zombie; a raruzeze kills
// the zombie and then the giant, which rises in its turn and kills the raruzeze. One zombie
// actor plays both risings.
class DeadToSpawn : public ScriptedClip {
public:
    clip::Figure* killeder = nullptr;
    clip::Figure* zombie = nullptr;
    clip::Figure* killer = nullptr;
    clip::Figure* raruzeze = nullptr;
    engine::Object* DirtRise = nullptr;
    engine::Object* GroundSlam = nullptr;
    platform::Slot* star = nullptr;
    const platform::Attachment* root = nullptr;
    engine::Vec3 spearv, giantv, zombiev;

    DeadToSpawn() = default;
    DeadToSpawn(const DeadToSpawn& o)
        : ScriptedClip(o), killeder(o.killeder), zombie(o.zombie), killer(o.killer), raruzeze(o.raruzeze),
          DirtRise(o.DirtRise), GroundSlam(o.GroundSlam) {}

    void WaitInit() override;
    void update() override;
    static void registerComponent();

    void SpawnZombie(const std::string& skin, clip::Figure* dead);
    void Kill();
    void WaitKillederDead();
    void ZombieKill();
    void WaitRaruzezeKillDead();
    void ZombieDead();
    void WaitRaruzezeKillGiant();
    void KillerDead();
    void WaitKillerDead();
    void ZombieKill2();
    void ZombieKillRaruzeze();

protected:
    std::vector<clip::Figure*> Figures() override { return {killeder, zombie, killer, raruzeze}; }
    void FirstStart() override;
    void Begin() override;
    float ClosingWait() const override { return 2.0f; }

private:
    void GiantHit();
    void RaruzezeHit();
    void ZombieHit();
    float zombieLastX_ = 0;
};

// Two zazevovaros charge a giant three times: two club attacks and a stomp knock them back.
// It has no closing wait: it reports its end after each stomp.
class GiantAttack : public ScriptedClip {
public:
    clip::Figure* giant = nullptr;
    clip::Figure* zazevovaro1 = nullptr;
    clip::Figure* zazevovaro2 = nullptr;
    engine::Vec3 sword1Rigidbody, sword2Rigidbody, giantRigidbody;
    engine::Object* earthquakeEffect = nullptr;
    engine::Object* groundSlam = nullptr;
    engine::Object* scalerenderPoint = nullptr;

    GiantAttack() = default;
    GiantAttack(const GiantAttack& o)
        : ScriptedClip(o), giant(o.giant), zazevovaro1(o.zazevovaro1), zazevovaro2(o.zazevovaro2),
          earthquakeEffect(o.earthquakeEffect), groundSlam(o.groundSlam), scalerenderPoint(o.scalerenderPoint) {}

    void update() override;
    static void registerComponent();

    void SwordRunToGiant();
    void WatiGiant();
    void GiantAttackSword();
    void GiantStomp();
    void SwordStand();

protected:
    std::vector<clip::Figure*> Figures() override { return {giant, zazevovaro1, zazevovaro2}; }
    void FirstStart() override;
    void Begin() override;

private:
    void GiantHit(const std::string& animation);
    void Stun(float speed);
};

// A giant in the voltaic skin calls lightning on a raruzeze and a zazevovaro: the first
// strike knocks them back, the second kills them.
class Voltaic : public ScriptedClip {
public:
    clip::Figure* giant = nullptr;
    clip::Figure* raruzeze = nullptr;
    clip::Figure* sword = nullptr;
    engine::Object* LigthingSpellStrike = nullptr;
    engine::Object* LightingGround = nullptr;
    engine::Object* LightingSpark = nullptr;
    engine::Object* LigthingSpellStrike2 = nullptr;
    engine::Object* LightingGround2 = nullptr;
    engine::Object* LightingSpark2 = nullptr;
    engine::Object* groundSlam = nullptr;
    platform::Slot* star = nullptr;
    engine::Vec3 spear, giantr, swordr;
    const platform::Attachment* root = nullptr;

    Voltaic() = default;
    Voltaic(const Voltaic& o)
        : ScriptedClip(o), giant(o.giant), raruzeze(o.raruzeze), sword(o.sword), LigthingSpellStrike(o.LigthingSpellStrike),
          LightingGround(o.LightingGround), LightingSpark(o.LightingSpark), LigthingSpellStrike2(o.LigthingSpellStrike2),
          LightingGround2(o.LightingGround2), LightingSpark2(o.LightingSpark2), groundSlam(o.groundSlam) {}

    void update() override;
    static void registerComponent();

    void WaitDistance();
    void Stun();
    void SwordStand();
    void WaitDead();

protected:
    std::vector<clip::Figure*> Figures() override { return {giant, raruzeze, sword}; }
    void FirstStart() override;
    void Begin() override;

private:
    void GiantHit();
    void Strike(engine::Object* bolt, engine::Object* ground, engine::Object* spark, clip::Figure* target);
};

// A dorururu summons two minions, then stuns a charging zazevovaro twice; the second blast
// kills it.
class DorururuSpawn : public ScriptedClip {
public:
    clip::Figure* dorururu = nullptr;
    clip::Figure* sword = nullptr;
    clip::Figure* minion1 = nullptr;
    clip::Figure* minion2 = nullptr;
    engine::Object* SpawmMinion = nullptr;
    engine::Object* DorururuStun = nullptr;
    engine::Vec3 m1, m2, swordr;
    std::int32_t minionnum = 0;

    DorururuSpawn() = default;
    DorururuSpawn(const DorururuSpawn& o)
        : ScriptedClip(o), dorururu(o.dorururu), sword(o.sword), minion1(o.minion1), minion2(o.minion2),
          SpawmMinion(o.SpawmMinion), DorururuStun(o.DorururuStun) {}

    void update() override;
    static void registerComponent();

    void WaitMinionFormation();
    void WatiSword();
    void WaitSwordStand();
    void WaitSwordDead();

protected:
    std::vector<clip::Figure*> Figures() override { return {dorururu, sword, minion1, minion2}; }
    void FirstStart() override;
    void Begin() override;
    float ClosingWait() const override { return 3.0f; }

private:
    void Summon();
    void Blast();
};

void RegisterGiantClips();

}  // namespace ardenfall
