#pragma once
// Showcase clips in which two sides run at each other and fight at close range.
#include <string>
#include <vector>

#include "frontend/showcase/fight_clip.h"

namespace ardenfall {

// A raruzeze bashes a zazevovaro with its shield, strikes it and kills it with a thrown spear.
class RaruzezeSpear : public FightClip {
public:
    Figure* raruzeze = nullptr;
    Figure* sword = nullptr;
    engine::Object* arrow = nullptr;
    Velocity spear, swordr, arrowR;
    bool canPlay = false;

    RaruzezeSpear() = default;
    RaruzezeSpear(const RaruzezeSpear& o) : FightClip(o), raruzeze(o.raruzeze), sword(o.sword), arrow(o.arrow) {}

    // The spear reaches the zazevovaro.
    void SpawnSpear();
    void WaitSwordDeath();
    void update() override;
    static void registerComponent();

protected:
    std::vector<Figure*> Figures() override { return {raruzeze, sword}; }
    void Subscribe() override;
    void Begin() override;

private:
    void Duel();
};

// A brammokan charges a zazevovaro, knocks it over and finishes it with one of three attacks.
class BrammCharge : public FightClip {
public:
    Figure* bramm = nullptr;
    Figure* sword = nullptr;
    Velocity brammvec, swordvec;
    float brammInitpos = -4, swordInitpos = 4, brammCahrgepos = 4;
    float minRunCharge = 7, chargedis = 1, speed = 1.5f;

    BrammCharge() = default;
    BrammCharge(const BrammCharge& o)
        : FightClip(o), bramm(o.bramm), sword(o.sword), brammInitpos(o.brammInitpos), swordInitpos(o.swordInitpos),
          brammCahrgepos(o.brammCahrgepos), minRunCharge(o.minRunCharge), chargedis(o.chargedis), speed(o.speed) {}

    void Run();
    void WaitCollider();
    void WaitStand();
    void update() override;
    static void registerComponent();

protected:
    std::vector<Figure*> Figures() override { return {bramm, sword}; }
    void Subscribe() override;
    void Begin() override;

private:
    float WorldGap() const;
};

// A crawler rushes a zazevovaro and kills it with its second bite. (The battle's crawler unit
// owns the name Crawler, here and in scene data.)
class CrawlerClip : public FightClip {
public:
    Figure* crawler = nullptr;
    Figure* sword = nullptr;
    Velocity crawlervec, swordvec;
    float crawlerInitpos = 0, swordInitpos = 0, speed = 0;

    CrawlerClip() = default;
    CrawlerClip(const CrawlerClip& o)
        : FightClip(o), crawler(o.crawler), sword(o.sword), crawlerInitpos(o.crawlerInitpos),
          swordInitpos(o.swordInitpos), speed(o.speed) {}

    void Run();
    void update() override;
    static void registerComponent();

protected:
    std::vector<Figure*> Figures() override { return {crawler, sword}; }
    void Subscribe() override;
    void Begin() override;
};

// A bomber crawler runs into a group of zazevovaros and explodes, killing them all.
class BoomerBoom : public FightClip {
public:
    Figure* crawler = nullptr;
    std::vector<Figure*> swords;
    Velocity crawlervec, swordvec;
    float crawlerInitpos = 0;
    std::vector<float> swordInitpos;
    float speed = 0;
    engine::Object* effect = nullptr;
    std::vector<std::string> swordPaths;  // scene data: the zazevovaros below the clip object

    BoomerBoom() = default;
    BoomerBoom(const BoomerBoom& o)
        : FightClip(o), crawler(o.crawler), crawlerInitpos(o.crawlerInitpos), swordInitpos(o.swordInitpos),
          speed(o.speed), effect(o.effect), swordPaths(o.swordPaths) {}

    void Run();
    void update() override;
    static void registerComponent();

protected:
    std::vector<Figure*> Figures() override;
    void Subscribe() override;
    void Begin() override;
};

// A ripprider rides through a group of zazevovaros, everyone turns about, and the second pass
// kills them.
class RippriderAttack : public FightClip {
public:
    Figure* ripprider = nullptr;
    std::vector<Figure*> swords;
    Velocity rippridervec, swordvec;
    float rippriderInitpos = 0;
    std::vector<float> swordInitpos;
    float speed = 0;
    std::vector<std::string> swordPaths;

    RippriderAttack() = default;
    RippriderAttack(const RippriderAttack& o)
        : FightClip(o), ripprider(o.ripprider), rippriderInitpos(o.rippriderInitpos), swordInitpos(o.swordInitpos),
          speed(o.speed), swordPaths(o.swordPaths) {}

    void Run();
    void RunBase();
    void update() override;
    static void registerComponent();

protected:
    std::vector<Figure*> Figures() override;
    void Subscribe() override;
    void Begin() override;
};

void RegisterChargeClips();

}  // namespace ardenfall
