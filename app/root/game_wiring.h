#pragma once
// Puts the whole game together once per process: the battle's hooks into the interface and
// progress layers, the match transport, every folder's components and the start-up wiring.
// The game calls it before the first scene, the tests and benchmarks before their first case.
namespace ardenfall {

void InstallGameWiring();

// The parts, each safe to call again.
// The battle's upward hooks and the match transport as the game provides them.
void InstallGameBattleHooks();
void InstallGameMatchTransport();
// The subsystems' answers to the battle's ports, where a subsystem has them.
void InstallGamePorts();
// The game modes' answers (saga, endless nights, tower) to the battle's modes port.
void InstallGameModesPort();
// The online profile and the ladder as the battle asks them.
void InstallGameOnlinePort();
// Every component type of the game, start-up's own first.
void registerGameComponents();
// What the layers above start-up add to a start and to the settings.
void InstallGameStartWiring();
// The online match: the service account's settings, the hand-over drain, the battle's answers.
void InstallGameOnlineWiring();
// User-data changes to the social service, and the endless mode's new best; the port again on each call.
void InstallGameSocialWiring();
class UserDataChanges;
UserDataChanges& GameUserDataChanges();
// The ad layer's answers to the publisher port and, with a host app, the rewarded videos.
void InstallGameAdWiring();
// The publisher port as the game answers it (its ad members); safe to call again.
void InstallGamePublisherPort();

}  // namespace ardenfall
