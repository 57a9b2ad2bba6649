// The relay and the relay client together: every refusal code, matchmaking, rooms, the frame
// relay with sender stamping and seat order, control texts, limits, reconnecting and frame
// resets, over the two-room fixture.
#include <algorithm>
#include <set>

#include "platform/settings/settings.h"
#include "tests/online/relay/relay_fixture.h"

namespace ardenfall::relay_test {
namespace {

using Faults = ardenfall_tools::RelayServer::Faults;

// One request the relay must answer with a given code. The act gets the fixture with its two
// rooms, does what leads up to the request and returns the code; the name becomes part of the
// test's name.
struct RefusalCase {
    const char* name;
    std::function<int(RelayFixture&)> act;
    int code;
};

std::string lowered(std::string s) {
    // The cast to unsigned char is needed: std::tolower is undefined for a negative char other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Most rows use x, who is in no room, or a member of room A or B who lacks the right to the
// request. OwnerWritesRoomProperties is the counterpart that must succeed, so the refusals around
// it are not just a relay that refuses every write.
const RefusalCase kRefusals[] = {
    {"WrongClientSecret", [](RelayFixture& f) { return Player(f.server->port(), freshSecret(), "y").init(); },
     service_code::kBadCredentials},
    {"LowerCaseSecret", [](RelayFixture& f) { return Player(f.server->port(), lowered(f.secret), "y").init(); },
     service_code::kBadCredentials},
    {"WrongApplicationId",
     [](RelayFixture& f) { return Player(f.server->port(), f.secret, "y", kVersion, "other-app").init(); },
     service_code::kBadCredentials},
    {"MatchWhileInRoom",
     [](RelayFixture& f) {
         // The player a1 already sits in room A, so the match is refused instead of being queued.
         auto m = f.a1().match("random", "3100400");
         return awaited(m).code;
     },
     service_code::kPlayerInRoom},
    {"UnknownRule",
     [](RelayFixture& f) {
         auto m = f.x().match("no-such-rule", "3100400");
         return awaited(m).code;
     },
     104201},
    {"MatchTimesOut",
     [](RelayFixture& f) {
         // Nobody else is waiting, so the match stays open until the relay gives up on it.
         auto m = f.x().match("general", "3100400");
         return awaited(m).code;
     },
     service_code::kMatchTimeout},
    {"CreateRoomWhileMatching",
     [](RelayFixture& f) {
         // The match is started but not awaited, so that create meets it while it is still
         // pending.
         auto m = f.x().match("general", "3100400");
         return f.x().create(2);
     },
     104202},
    {"RoomOfThreePlaces", [](RelayFixture& f) { return f.x().create(3); }, 101114},
    {"FullRoom", [](RelayFixture& f) { return f.x().joinCode(f.a1().room->Info().roomCode); }, service_code::kRoomFull},
    {"UnknownCode", [](RelayFixture& f) { return f.x().joinCode("ABCDEFGH"); }, service_code::kNoSuchRoom},
    {"JoinByIdNeverMember",
     [](RelayFixture& f) {
         // Joining by id, with the room code left empty, is kept for former members, and x was
         // never in this room.
         return f.x().join({f.b1().room->RoomId(), ""});
     },
     service_code::kNotFormerMember},
    {"JoinAcrossVersions",
     [](RelayFixture& f) { return f.newPlayer("old", kVersion - 1)->joinCode(f.b1().room->Info().roomCode); },
     service_code::kVersionMismatch},
    {"PlayerPropertiesOver16KiB", [](RelayFixture& f) { return f.x().create(2, std::string(16 * 1024 + 1, 'p')); },
     service_code::kPropertiesTooLarge},
    {"GuestWritesRoomProperties", [](RelayFixture& f) { return f.a2().setProperties("{}", f.a2().id()); },
     service_code::kNotOwner},
    {"GuestClaimsOwnersId", [](RelayFixture& f) { return f.a2().setProperties("{}", f.a1().id()); },
     service_code::kNotOwner},
    {"OwnerNamesAnotherOwner", [](RelayFixture& f) { return f.a1().setProperties("{}", f.a2().id()); },
     service_code::kNotOwner},
    {"RoomPropertiesOver8KiB",
     [](RelayFixture& f) { return f.a1().setProperties(std::string(8 * 1024 + 1, 'r'), f.a1().id()); },
     service_code::kPropertiesTooLarge},
    {"OwnerWritesRoomProperties", [](RelayFixture& f) { return f.a1().setProperties("{\"map\":1}", f.a1().id()); },
     service_code::kOk},
    {"PropertyUpdatesRefused",
     [](RelayFixture& f) {
         // The same call succeeds in the row for the owner, so the refusal here comes from the
         // fault alone.
         Faults faults;
         faults.refuseProperties = true;
         f.server->setFaults(faults);
         return f.a1().setProperties("{}", f.a1().id());
     },
     101115},
    {"InjectedReconnectFailure",
     [](RelayFixture& f) {
         // The fault stands for a relay that fails to answer a reconnect; a2 has a room to come
         // back to, so without it the code would be another.
         Faults faults;
         faults.reconnectCode = service_code::kNetworkFailure;
         faults.reconnectTimes = 1;
         f.server->setFaults(faults);
         return f.a2().reconnect();
     },
     service_code::kNetworkFailure},
    {"ReconnectWithoutRoom", [](RelayFixture& f) { return f.x().reconnect(); }, service_code::kReconnectRoomGone},
};

// RelayFixture already brings in the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would add that base a second time.
class RelayRefusals : public RelayFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RelayRefusals, AnswersItsCode) { EXPECT_EQ(GetParam().act(*this), GetParam().code); }

// GoogleTest accepts only letters, digits and underscores here and wants each name once, so a new
// row needs a name that keeps to both.
INSTANTIATE_TEST_SUITE_P(Codes, RelayRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RelayFixture, CancelEndsThePendingMatchWithItsCode) {
    auto m = x().match("general", "3100400");
    // Gives the match request time to reach the relay, so that the cancel finds a match to end.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    x().client->CancelMatch();
    EXPECT_EQ(awaited(m).code, service_code::kMatchCancelled);
}

// A four-place match waits for four players of its kind; a two-place waiter of the same rule
// is not one of them. The room seats them in the order they came, the earliest owning it.
TEST_F(RelayFixture, AFourPlaceMatchWaitsForFourAndSeatsThemInOrder) {
    std::vector<std::unique_ptr<Player>> four;
    std::vector<std::future<MatchResult>> waits;
    auto pair = newPlayer("pair");
    // This player asks for the default number of places and must be passed over by the four,
    // although the rule and the text are the same.
    auto pairWait = pair->match("general", "3100400");
    for (int i = 0; i < 4; ++i) {
        four.push_back(newPlayer("four" + std::to_string(i)));
        // With three waiting, none may have a result yet. The three waits of 100 ms, the pauses
        // and the last check of the pair add up to more than 400 ms, so the fixture's match
        // timeout has to be longer than that.
        if (i == 3) {
            for (auto& w : waits)
                EXPECT_EQ(w.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout) << "matched short";
        }
        waits.push_back(four.back()->match("general", "3100400", kVersion, 4));
        // The players use separate connections, so without a pause their requests could arrive in
        // another order, and the checks of owner and seats below depend on that order.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string roomId;
    for (auto& w : waits) {
        const MatchResult r = awaited(w);
        ASSERT_EQ(r.code, service_code::kOk);
        // The first result sets the room id, and the others must name the same room.
        if (roomId.empty()) roomId = r.roomId;
        EXPECT_EQ(r.roomId, roomId);
    }
    const RoomInfo room = four[0]->refresh();
    EXPECT_EQ(room.maxPlayers, 4);
    EXPECT_EQ(room.ownerId, four[0]->id());
    ASSERT_EQ(room.players.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(room.players[i].playerId, four[i]->id()) << "seat " << i;
    // The pair's player is still waiting after the four were seated, so the leftover request was
    // neither matched nor ended.
    EXPECT_EQ(pairWait.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    pair->client->CancelMatch();
    EXPECT_EQ(awaited(pairWait).code, service_code::kMatchCancelled);
}

TEST_F(RelayFixture, WrongCodesLockTheSessionOutEvenForTheRightCode) {
    const std::string code = b1().room->Info().roomCode;
    // Ten wrong codes are still answered as unknown rooms. The eleventh attempt is refused before
    // the code counts for anything, which is why the right one fails below.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(x().joinCode("ABCDEFG" + std::to_string(i % 10)), service_code::kNoSuchRoom);
    EXPECT_EQ(x().joinCode(code), service_code::kWrongCodeLockout);
    // Another session is not locked out.
    EXPECT_EQ(newPlayer("y")->joinCode(code), service_code::kOk);
}

// The open id is public: knowing a player's open id gives another client nothing of theirs.
TEST_F(RelayFixture, AnotherClientWithTheSameOpenIdCannotTakeThePlayersSeat) {
    auto impostor = newPlayer("a2");  // a2's open id
    EXPECT_NE(impostor->id(), a2().id());
    // The relay names no last room to this client, so the open id does not even reveal where a2
    // is.
    EXPECT_EQ(impostor->client->LastRoomId(), "");
    EXPECT_EQ(impostor->join({a1().room->RoomId(), ""}), service_code::kNotFormerMember);
    EXPECT_EQ(impostor->reconnect(), service_code::kReconnectRoomGone);
    const RoomInfo room = a1().refresh();
    ASSERT_EQ(room.players.size(), 2u);
    // The attempts left a2 in the second seat with status 0; a dropped player shows status 3 in
    // the reconnect test.
    EXPECT_EQ(room.players[1].playerId, a2().id());
    EXPECT_EQ(room.players[1].status, 0);
}

TEST_F(RelayFixture, InitialisingAgainKeepsThePlayerAndNamesTheLastRoom) {
    const std::string id = a2().id(), roomId = a1().room->RoomId();
    // This is the same client object calling again, unlike the second client with an equal open
    // id, which gets a player id of its own.
    ASSERT_EQ(a2().init(), 0);
    EXPECT_EQ(a2().id(), id);
    EXPECT_EQ(a2().client->LastRoomId(), roomId);
}

TEST_F(RelayFixture, RoomCodesAreEightSignsOfTheAlphabet) {
    // The digits 0 and 1 and the letters I, L and O are left out, which leaves 31 signs.
    const std::string alphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        auto p = newPlayer("c" + std::to_string(i));
        ASSERT_EQ(p->create(2), 0);
        const std::string code = p->room->Info().roomCode;
        ASSERT_EQ(code.size(), 8u);
        EXPECT_EQ(code.find_first_not_of(alphabet), std::string::npos) << code;
        seen.insert(code);
    }
    // Eight places of 31 signs give about 850 billion codes, so a repeat among twenty would point
    // to the generator and not to chance.
    EXPECT_EQ(seen.size(), 20u);
}

TEST_F(RelayFixture, RandomRulePairsTheNearestLadderScoreOfTheSameVersion) {
    // The scores of p and r differ by 50, while q is 1000 away from p and 950 from r. The player
    // on the older version has to stay alone whatever the score.
    auto p = newPlayer("p"), q = newPlayer("q"), r = newPlayer("r"), old = newPlayer("old", kVersion - 1);
    auto mp = p->match("random", "3100400");
    auto mq = q->match("random", "3101400");
    auto mo = old->match("random", "3000420", kVersion - 1);
    auto mr = r->match("random", "3100450");
    // The pair is awaited first; the two left over end only when their match times out.
    const MatchResult rp = awaited(mp), rr = awaited(mr), rq = awaited(mq), ro = awaited(mo);
    EXPECT_EQ(rp.code, 0);
    EXPECT_EQ(rr.code, 0);
    EXPECT_EQ(rp.roomId, rr.roomId);
    EXPECT_EQ(rq.code, service_code::kMatchTimeout);
    EXPECT_EQ(ro.code, service_code::kMatchTimeout);
    // The one whose request reached the relay first owns the room.
    ASSERT_TRUE(p->room);
    std::string first;
    // The four requests travel on separate connections, so the order of the calls above does not
    // settle who came first. The relay's own request log does.
    for (const auto& request : server->requests())
        if (request.op == "match" && (request.playerId == p->id() || request.playerId == r->id())) {
            first = request.playerId;
            break;
        }
    EXPECT_EQ(p->room->Info().ownerId, first);
    EXPECT_EQ(p->room->Info().players.size(), 2u);
}

TEST_F(RelayFixture, RoomNumberRulePairsEqualTextAndVersionOnly) {
    auto p = newPlayer("p"), q = newPlayer("q"), r = newPlayer("r"), old = newPlayer("old", kVersion - 1);
    // The older client sends the same text as p and r, so its timeout shows that the version must
    // agree too; q has the right version but another text.
    auto mo = old->match("roomNumber", "123456", kVersion - 1);
    auto mp = p->match("roomNumber", "123456");
    auto mq = q->match("roomNumber", "654321");
    auto mr = r->match("roomNumber", "123456");
    const MatchResult rp = awaited(mp), rr = awaited(mr);
    EXPECT_EQ(rp.code, 0);
    EXPECT_EQ(rp.roomId, rr.roomId);
    EXPECT_EQ(awaited(mq).code, service_code::kMatchTimeout);
    EXPECT_EQ(awaited(mo).code, service_code::kMatchTimeout);
}

// Frames of both members, and the relay's log, for one short match in room A.
TEST_F(RelayFixture, FramesAreNumberedStampedInSeatOrderAndAlikeForEveryMember) {
    // One member starts the frames, and both are told of it.
    ASSERT_EQ(a1().room->StartFrameSync(), 0);
    ASSERT_TRUE(eventually([&] { return a1().seen->has("started") && a2().seen->has("started"); }));
    const std::string roomId = a1().room->RoomId();
    // While the room is paused the relay goes on taking commands but closes no frame, so what both
    // players send now ends up in one frame.
    server->pauseRoom(roomId, true);
    // The guest's command arrives first; the frame still lists the owner's seat first.
    a2().room->SendFrame({"guest-1"});
    // Waiting for the log to show the guest's command fixes the order of arrival before the owner
    // sends.
    ASSERT_TRUE(eventually([&] { return server->roomLog(roomId).commands.size() == 1; }));
    a1().room->SendFrame({"owner-1", "owner-2"});
    ASSERT_TRUE(eventually([&] { return server->roomLog(roomId).commands.size() == 3; }));
    server->pauseRoom(roomId, false);
    ASSERT_TRUE(eventually([&] { return a1().seen->frameCount() >= 30 && a2().seen->frameCount() >= 30; }));
    // Sent while frames are running, so it lands in a later frame than the ones from the pause.
    a1().room->SendFrame({"owner-3"});
    ASSERT_TRUE(eventually([&] { return a1().seen->frameCount() >= 60 && a2().seen->frameCount() >= 60; }));
    a1().room->StopFrameSync();
    // b's room hears nothing of a's frames.
    EXPECT_EQ(b1().seen->frameCount(), 0u);

    auto framesOf = [](Player& p) { return p.seen->with([](Recorded& r) { return r.frames; }); };
    const auto f1 = framesOf(a1()), f2 = framesOf(a2());
    // The members may have received a different number of frames when the sync stopped, so just
    // the stretch that both have is compared.
    const std::size_t common = std::min(f1.size(), f2.size());
    std::map<std::string, int> count;
    for (std::size_t i = 0; i < common; ++i) {
        // Ids start at 1 and rise by one, so index 0 holds frame 1 and a lost or repeated frame
        // would show here.
        ASSERT_EQ(f1[i].frameId, static_cast<int>(i + 1));
        ASSERT_EQ(f2[i].frameId, f1[i].frameId);
        ASSERT_EQ(f1[i].entries.size(), f2[i].entries.size());
        for (std::size_t e = 0; e < f1[i].entries.size(); ++e) {
            const RelayFrameEntry &x1 = f1[i].entries[e], &x2 = f2[i].entries[e];
            EXPECT_EQ(x1.playerId, x2.playerId);
            EXPECT_EQ(x1.seat, x2.seat);
            EXPECT_EQ(x1.data, x2.data);
            const bool owner = x1.playerId == a1().id();
            EXPECT_EQ(x1.seat, owner ? 0 : 1);
            for (const std::string& d : x1.data) {
                ++count[d];
                // A match at position 0 means that the text starts with the prefix. The texts name
                // their senders, so a command under the wrong player id is caught.
                EXPECT_EQ(d.rfind(owner ? "owner" : "guest", 0), 0u) << d << " stamped with the wrong sender";
            }
        }
    }
    EXPECT_EQ(count, (std::map<std::string, int>{{"guest-1", 1}, {"owner-1", 1}, {"owner-2", 1}, {"owner-3", 1}}));
    // The first frame after the pause holds both players, owner's seat first.
    auto withGuest = std::find_if(f1.begin(), f1.end(), [](const RelayFrame& f) {
        return !f.entries.empty() && f.entries.back().data == std::vector<std::string>{"guest-1"};
    });
    ASSERT_NE(withGuest, f1.end());
    const RelayFrame& both = *withGuest;
    ASSERT_EQ(both.entries.size(), 2u);
    EXPECT_EQ(both.entries[0].seat, 0);
    EXPECT_EQ(both.entries[1].seat, 1);
    // Frames are sent at their pace even when nobody sent a command.
    EXPECT_TRUE(std::any_of(f1.begin(), f1.end(), [](const RelayFrame& f) { return f.entries.empty(); }));
    // Each command once, in the first frame closed after it arrived.
    const auto log = server->roomLog(roomId);
    for (const auto& command : log.commands) {
        // Frame numbers start at 1 and the log's list at 0, so frame 1 is element 0. A number
        // outside the list makes at() throw instead of reading past the end.
        const auto& frame = log.frames.at(static_cast<std::size_t>(command.closingFrame - 1));
        EXPECT_TRUE(std::any_of(frame.entries.begin(), frame.entries.end(), [&](const auto& e) {
            return e.playerId == command.playerId && std::count(e.data.begin(), e.data.end(), command.text) == 1;
        })) << command.text;
    }
}

TEST_F(RelayFixture, ControlTextsGoToEveryoneButTheSenderStampedWithIt) {
    // Room B gets a third member, so that the text has two receivers besides its sender.
    auto y = newPlayer("y");
    ASSERT_EQ(y->joinCode(b1().room->Info().roomCode), 0);
    ASSERT_EQ(b2().room->SendToClients("IS_SUCCESS_MATCH"), 0);
    ASSERT_TRUE(eventually([&] {
        return b1().seen->with([](Recorded& r) { return r.messages.size(); }) == 1 &&
               y->seen->with([](Recorded& r) { return r.messages.size(); }) == 1;
    }));
    // Something that must not arrive cannot be waited for, so this leaves time for a stray copy to
    // turn up before the lists are compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(b1().seen->with([](Recorded& r) { return r.messages; }),
              (std::vector<std::pair<std::string, std::string>>{{b2().id(), "IS_SUCCESS_MATCH"}}));
    EXPECT_TRUE(b2().seen->with([](Recorded& r) { return r.messages.empty(); }));
    EXPECT_TRUE(a1().seen->with([](Recorded& r) { return r.messages.empty(); }));
}

TEST_F(RelayFixture, OverLimitInputIsRefusedWithItsCodeAndCounted) {
    ASSERT_EQ(a1().room->StartFrameSync(), 0);
    ASSERT_TRUE(eventually([&] { return a1().seen->has("started"); }));
    // With the room paused no frame closes, so the commands below add up towards the limit of a
    // single frame.
    server->pauseRoom(a1().room->RoomId(), true);
    // One byte over the limit of 4096. The refused command takes no place in the frame, since
    // sixteen more still fit.
    a1().room->SendFrame({std::string(4 * 1024 + 1, 'c')});
    EXPECT_TRUE(eventually([&] { return a1().seen->hasError(service_code::kCommandTooLarge); }));
    // Sixteen commands at the size cap are one frame's worth, in one request.
    a1().room->SendFrame(std::vector<std::string>(16, std::string(4 * 1024, 'c')));
    EXPECT_TRUE(eventually([&] { return server->roomLog(a1().room->RoomId()).commands.size() == 16; }));
    a1().room->SendFrame({"one-too-many"});
    EXPECT_TRUE(eventually([&] { return a1().seen->hasError(service_code::kTooManyCommands); }));
    a1().room->SendToClients(std::string(1024 + 1, 't'));
    EXPECT_TRUE(eventually([&] { return a1().seen->hasError(service_code::kControlTooLarge); }));
    // Twenty texts pass and the next is refused for its rate. The oversized text before them used
    // up none of the twenty, as a2 receives exactly that many.
    for (int i = 0; i < 21; ++i) a1().room->SendToClients("t" + std::to_string(i));
    EXPECT_TRUE(eventually([&] { return a1().seen->hasError(service_code::kControlRate); }));
    EXPECT_TRUE(eventually([&] { return a2().seen->with([](Recorded& r) { return r.messages.size(); }) == 20; }));
    const auto counters = server->counters();
    // The oversized command and the seventeenth one.
    EXPECT_EQ(counters.refusedCommands, 2);
    EXPECT_GE(counters.refusedControls, 2);
}

TEST_F(RelayFixture, SeatsAreTakenLowestFirstAndPlayersListedInSeatOrder) {
    auto y = newPlayer("y"), z = newPlayer("z");
    ASSERT_EQ(x().joinCode(b1().room->Info().roomCode), 0);  // seat 2
    ASSERT_EQ(b2().client->LeaveRoom(), 0);                  // frees seat 1
    // The owner has heard that seat 1 is free before y asks for a place.
    ASSERT_TRUE(eventually([&] { return b1().seen->has("left:" + b2().id()); }));
    ASSERT_EQ(y->joinCode(b1().room->Info().roomCode), 0);  // seat 1
    ASSERT_EQ(z->joinCode(b1().room->Info().roomCode), 0);  // seat 3
    // With b1 in seat 0, x in 2, y in the freed 1 and z in 3, the list follows the seats and not
    // the order of joining, in which x came before y.
    std::vector<std::string> ids;
    for (const RoomPlayer& p : b1().refresh().players) ids.push_back(p.playerId);
    EXPECT_EQ(ids, (std::vector<std::string>{b1().id(), y->id(), x().id(), z->id()}));
    // Four seats are taken, so the right code does not help a fifth player.
    EXPECT_EQ(newPlayer("w")->joinCode(b1().room->Info().roomCode), service_code::kRoomFull);
    // A former member may come back by id.
    EXPECT_EQ(y->client->LeaveRoom(), 0);
    ASSERT_TRUE(eventually([&] { return b1().seen->has("left:" + y->id()); }));
    // The id is enough this time, without a room code, because y was a member before. Seat 1 is
    // the one free, so y gets it back.
    EXPECT_EQ(y->join({b1().room->RoomId(), ""}), service_code::kOk);

    ASSERT_EQ(b1().room->StartFrameSync(), 0);
    ASSERT_TRUE(eventually([&] { return y->seen->has("started"); }));
    y->room->SendFrame({"from-y"});
    ASSERT_TRUE(eventually([&] {
        // The frames must show y in seat 1, so the stamp follows the seat held now, though b2 had
        // it first.
        return b1().seen->with([&](Recorded& r) {
            return std::any_of(r.frames.begin(), r.frames.end(), [&](const RelayFrame& f) {
                return !f.entries.empty() && f.entries[0].playerId == y->id() && f.entries[0].seat == 1;
            });
        });
    }));
}

TEST_F(RelayFixture, OwnerDismissesTheRoomForEveryone) {
    EXPECT_EQ(b1().client->DismissRoom(), 0);
    EXPECT_TRUE(eventually([&] { return b2().seen->has("dismissed"); }));
    // The member's own client has to forget the room too, not just report that it was dismissed.
    EXPECT_TRUE(eventually([&] { return b2().client->RoomId().empty(); }));
}

TEST_F(RelayFixture, ReconnectWithinGraceComesBackAndCatchesUpByFrameReset) {
    ASSERT_EQ(a1().room->StartFrameSync(), 0);
    ASSERT_TRUE(eventually([&] { return a2().seen->frameCount() >= 10; }));
    a2().client->DropConnection();
    // The other member gets both a change to status 3 and a notice of the lost connection; the
    // seat is held for now, and no "left" event is expected.
    ASSERT_TRUE(eventually(
        [&] { return a1().seen->has("status3:" + a2().id()) && a1().seen->has("disconnected:" + a2().id()); }));
    EXPECT_TRUE(a2().seen->has("disconnected:" + a2().id()));
    // The relay goes on closing frames in this time, which are the ones a2 misses. The pause has
    // to stay shorter than the grace period, or the room would be gone for a2.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int last = a2().seen->with([](Recorded& r) { return r.frames.back().frameId; });
    EXPECT_EQ(a2().reconnect(), 0);
    EXPECT_TRUE(eventually([&] { return a1().seen->has("connected:" + a2().id()); }));
    // The frames are asked for from the first missing id: if 12 was the last one seen, from 13 on.
    ASSERT_EQ(a2().room->ResetRoomFrameId(last + 1), 0);
    // The missed frames come again, then the relay goes on: every id from 1 is there.
    ASSERT_TRUE(eventually([&] {
        // The set removes repeats. If the smallest id is 1 and the largest equals the number of
        // ids, none is missing: 33 ids from 1 to 33 leave no room for a gap. More than twenty
        // beyond the last one seen shows that new frames followed.
        return a2().seen->with([&](Recorded& r) {
            std::set<int> ids;
            for (const RelayFrame& f : r.frames) ids.insert(f.frameId);
            return static_cast<int>(ids.size()) > last + 20 && *ids.begin() == 1 &&
                   *ids.rbegin() == static_cast<int>(ids.size());
        });
    }));
}

TEST_F(RelayFixture, ReconnectAfterGraceFindsTheRoomGone) {
    a2().client->DropConnection();
    // The "left" event marks the end of the grace period, so waiting for it avoids guessing at a
    // length of time.
    ASSERT_TRUE(eventually([&] { return a1().seen->has("left:" + a2().id()); }));
    EXPECT_EQ(a2().reconnect(), service_code::kReconnectRoomGone);
    EXPECT_EQ(a2().client->RoomId(), "");
}

TEST_F(RelayFixture, FrameResetBeyondTheHistoryIsAGap) {
    ASSERT_EQ(a1().room->StartFrameSync(), 0);
    ASSERT_TRUE(eventually([&] { return a1().seen->frameCount() >= 320; }));  // history keeps 300
    // With 320 frames closed and 300 kept, the oldest still held is 21, so frame 1 cannot be sent
    // again. The call itself returns 0, and the gap is reported later as an error event.
    ASSERT_EQ(a1().room->ResetRoomFrameId(1), 0);
    EXPECT_TRUE(eventually([&] { return a1().seen->hasError(service_code::kFrameGap); }));
    const std::size_t before = a1().seen->frameCount();
    const int newest = a1().seen->with([](Recorded& r) { return r.frames.back().frameId; });
    // Five back from the newest asks for six frames, such as 315 to 320, all within the history.
    // The client can still do this after the gap error.
    ASSERT_EQ(a1().room->ResetRoomFrameId(newest - 5), 0);
    EXPECT_TRUE(eventually([&] { return a1().seen->frameCount() >= before + 6; }));
}

TEST(RelayClientWiring, TheGamesFactoryReachesTheRelayOfTheSettings) {
    const std::string secret = freshSecret();
    ardenfall_tools::RelayServer::Options o;
    o.appId = "app";
    o.clientId = "client";
    o.clientSecret = secret;
    o.log = [](const std::string&) {};
    ardenfall_tools::RelayServer server(o);
    // An empty text means that the server started; otherwise it is printed by the failed check.
    ASSERT_EQ(server.start(), "");
    platform::Settings settings;
    // The port is asked from the running server, so it must have started before the settings are
    // filled in.
    settings.multiplayer.relayAddress = "127.0.0.1:" + std::to_string(server.port());
    settings.multiplayer.appId = "app";
    settings.multiplayer.clientId = "client";
    settings.multiplayer.clientSecret = platform::Secret(secret);
    auto client = makeRelayClient(settings, "user-1");
    // A promise can be moved but not copied, which a callback kept in a std::function must allow.
    // Sharing it also keeps it alive for as long as the callback is.
    auto done = std::make_shared<std::promise<int>>();
    auto f = done->get_future();
    client->Init([done](int c) { done->set_value(c); });
    EXPECT_EQ(awaited(f), 0);
    EXPECT_EQ(client->PlayerId().size(), 16u);
    EXPECT_NE(client->PlayerId(), "user-1");  // the open id is not the player id
    client->Destroy();
}

// The local addresses get plain ws, and another host gets wss. An address that already has a
// scheme keeps it, together with its path, and the others get a closing slash.
TEST(RelayClientWiring, RelayAddressesBecomeWebSocketAddresses) {
    EXPECT_EQ(relayUrlOf("127.0.0.1:7690"), "ws://127.0.0.1:7690/");
    EXPECT_EQ(relayUrlOf("localhost:7690"), "ws://localhost:7690/");
    EXPECT_EQ(relayUrlOf("relay.ardenfall.example:443"), "wss://relay.ardenfall.example:443/");
    EXPECT_EQ(relayUrlOf("ws://10.0.0.2:80/r"), "ws://10.0.0.2:80/r");
}

TEST(RelayClientWiring, NoRelayIsANetworkFailure) {
    RelayClientOptions o;
    o.url = "ws://127.0.0.1:1/";
    // Bounds the attempt to half a second. A failed connection must still call back with its code,
    // or the wait below would have nothing to end it.
    o.connectTimeoutMs = 500;
    RelayClient client(o);
    auto done = std::make_shared<std::promise<int>>();
    auto f = done->get_future();
    client.Init([done](int c) { done->set_value(c); });
    EXPECT_EQ(awaited(f), service_code::kNetworkFailure);
}

}  // namespace
}  // namespace ardenfall::relay_test
