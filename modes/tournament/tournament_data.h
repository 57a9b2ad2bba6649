#pragma once
// The tournament's record as far as the main menu's start-up prepares it: the portrait
// sprite sets and the record are asked for once per run, ahead of the ladder screen. The
// ladder itself is not built yet, so asking marks the request and loads nothing more.
namespace ardenfall {

class TournamentData {
public:
    // Starts loading the portrait sprite sets once; returns at once.
    static void InitSpData();
    // Starts loading the tournament record once per run.
    static void Load();

    static bool SpDataRequested() { return spDataRequested_; }
    static bool LoadRequested() { return loadRequested_; }
    static void Reset();

private:
    static inline bool spDataRequested_ = false;
    static inline bool loadRequested_ = false;
};

}  // namespace ardenfall
