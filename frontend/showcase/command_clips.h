#pragma once
// Showcase clips of commanders leading a formation and of casters felling a zazevovaro.
#include <string>
#include <vector>

#include "engine/core/vec3.h"
#include "frontend/showcase/fight_clip.h"

namespace ardenfall {

// A koruves rallies a band of zazevovaros and leads them against an archer while a raruzeze
// walks up to it; the archer falls and the band cheers.
class KoruvesCommand : public FightClip {
public:
    std::vector<Figure*> zazevovaros;
    Figure* koruves = nullptr;
    Figure* raruzeze = nullptr;
    Figure* archer = nullptr;
    std::vector<std::string> zazevovaroPaths;

    KoruvesCommand() = default;
    KoruvesCommand(const KoruvesCommand& o)
        : FightClip(o), koruves(o.koruves), raruzeze(o.raruzeze), archer(o.archer),
          zazevovaroPaths(o.zazevovaroPaths) {}

    void KoruvesLeader();
    void KoruvesRun();
    // Hides every actor, then the base closing wait.
    void WaitInit() override;
    void update() override;
    static void registerComponent();

protected:
    std::vector<Figure*> Figures() override;
    void Subscribe() override;
    void Begin() override;
};

// A derarov gives a command; its raruzezes form a crouching shield wall in front of it, the
// charging zazevovaros run up to the wall, and four of them fall to the wall's strikes.
class DerarovCommand : public FightClip {
public:
    Figure* derarov = nullptr;
    std::vector<Figure*> raruzezes;
    std::vector<Figure*> zazevovaros;
    Figure* koruves = nullptr;
    Figure* archer = nullptr;
    std::vector<std::string> raruzezePaths, zazevovaroPaths;

    // The wall's strikes that end the clip.
    static constexpr int kKills = 4;

    DerarovCommand() = default;
    DerarovCommand(const DerarovCommand& o)
        : FightClip(o), derarov(o.derarov), koruves(o.koruves), archer(o.archer), raruzezePaths(o.raruzezePaths),
          zazevovaroPaths(o.zazevovaroPaths) {}

    void DerarovStandIn();
    void WaitRaruzezeAndZazevovaro();
    void WaitAttack();
    // One strike of the wall: the next zazevovaro falls. A strike with none left is ignored.
    void Strike();
    static void registerComponent();

protected:
    std::vector<Figure*> Figures() override;
    std::vector<Figure*> Driven() override { return {derarov, koruves}; }
    void Subscribe() override;
    void Begin() override;
};

// A velshara's stone attack kills a zazevovaro.
class Velshara : public FightClip {
public:
    Figure* zazevovaros = nullptr;
    Figure* velshara = nullptr;

    Velshara() = default;
    Velshara(const Velshara& o) : FightClip(o), zazevovaros(o.zazevovaros), velshara(o.velshara) {}

    void WaitDead();
    static void registerComponent();

protected:
    std::vector<Figure*> Figures() override { return {zazevovaros, velshara}; }
    void Subscribe() override;
    void Begin() override;
};

// An air elemental strikes a zazevovaro with lightning.
class ElementAirAttack : public FightClip {
public:
    Figure* zazevovaros = nullptr;
    Figure* elementAir = nullptr;
    engine::Object* LigthingSpellStrike = nullptr;
    engine::Object* LightingGround = nullptr;
    engine::Object* LightingSpark = nullptr;

    ElementAirAttack() = default;
    ElementAirAttack(const ElementAirAttack& o)
        : FightClip(o), zazevovaros(o.zazevovaros), elementAir(o.elementAir), LigthingSpellStrike(o.LigthingSpellStrike),
          LightingGround(o.LightingGround), LightingSpark(o.LightingSpark) {}

    void WaitEffect();
    void WaitDead();
    static void registerComponent();

protected:
    std::vector<Figure*> Figures() override { return {zazevovaros, elementAir}; }
    void Subscribe() override;
    void Begin() override;
};

// A fire elemental shoots a fire bolt that burns a zazevovaro.
class ElementFireAttack : public FightClip {
public:
    Figure* zazevovaros = nullptr;
    Figure* elemntFire = nullptr;
    engine::Object* fireEffect = nullptr;
    engine::Vec3 effectSpeed{};

    ElementFireAttack() = default;
    ElementFireAttack(const ElementFireAttack& o)
        : FightClip(o), zazevovaros(o.zazevovaros), elemntFire(o.elemntFire), fireEffect(o.fireEffect),
          effectSpeed(o.effectSpeed) {}

    void WaitEffect();
    void WaitDead();
    void update() override;
    static void registerComponent();

protected:
    std::vector<Figure*> Figures() override { return {zazevovaros, elemntFire}; }
    void Subscribe() override;
    void Begin() override;
};

// A fire-storm elemental casts; its showings alternate between a fire rain that burns a group
// of zazevovaros and a blast that throws them down.
class ElementFireStromShow : public FightClip {
public:
    std::vector<Figure*> zazevovaros;
    Figure* elemntFire = nullptr;
    engine::Object* Effect1 = nullptr;
    std::vector<std::string> zazevovaroPaths;

    ElementFireStromShow() = default;
    ElementFireStromShow(const ElementFireStromShow& o)
        : FightClip(o), elemntFire(o.elemntFire), Effect1(o.Effect1), zazevovaroPaths(o.zazevovaroPaths) {}

    void WaitEffect();
    void EffectDamage();
    void WaitDrag();
    void WaitDead();
    void WaitSetActiveFalse();
    static void registerComponent();

protected:
    std::vector<Figure*> Figures() override;
    void Subscribe() override;
    void Begin() override;

private:
    void DeathSounds();
};

void RegisterCommandClips();

}  // namespace ardenfall
