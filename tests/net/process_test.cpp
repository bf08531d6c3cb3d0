// Whole matches and refusals between netplay processes on loopback (tests/net/netprocess.h).
#include <algorithm>
#include <map>

#include "platform/encoding.h"
#include "tests/net/nettest.h"
#include "tests/net/netprocess.h"

namespace {

using namespace netprocess;

// The seat lines "seat total" of a result file.
std::vector<std::string> Totals(const std::string& result) {
    std::vector<std::string> out;
    for (const std::string& l : Lines(result))
        if (!l.empty() && l[0] >= '0' && l[0] <= '9')
            out.push_back(l);
    return out;
}

// The times of one kind in a result file: "kind key micros".
std::map<std::string, int64_t> Stamps(const std::string& result, const std::string& kind) {
    std::map<std::string, int64_t> out;
    for (const std::string& l : Lines(result)) {
        std::istringstream in(l);
        std::string k, key;
        int64_t t = 0;
        if (in >> k >> key >> t && k == kind && !out.count(key))
            out[key] = t;
    }
    return out;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The figures of a match from the peers' result files: how long after the first peer a move was
// on the others' tables, and how long after the last player's continue the next hand was dealt.
void ReportFigures(const std::string& what, const std::vector<std::string>& results) {
    std::vector<std::map<std::string, int64_t>> moves, continues, deals;
    for (const std::string& r : results) {
        moves.push_back(Stamps(r, "move"));
        continues.push_back(Stamps(r, "continue"));
        deals.push_back(Stamps(r, "deal"));
    }
    std::vector<double> latency, toDeal;
    for (const auto& [key, t0] : moves[0]) {
        std::vector<int64_t> t;
        for (const auto& m : moves)
            if (m.count(key))
                t.push_back(m.at(key));
        if (t.size() != moves.size())
            continue;
        const int64_t first = *std::min_element(t.begin(), t.end());
        for (int64_t x : t)
            if (x != first)
                latency.push_back((x - first) / 1000.0);
    }
    for (const auto& [round, c0] : continues[0]) {
        int64_t last = 0;
        bool all = true;
        for (const auto& c : continues) {
            all = all && c.count(round);
            if (c.count(round))
                last = std::max(last, c.at(round));
        }
        for (const auto& d : deals)
            if (all && d.count(round) && d.at(round) > last)
                toDeal.push_back((d.at(round) - last) / 1000.0);
    }
    std::vector<double> sorted = latency;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "figures %s: move on the other peers after %.1f ms (median, %zu samples, 95%% within %.1f ms); "
        "next deal %.1f ms after the last continue (median, %zu samples)\n",
        what.c_str(), Median(latency), latency.size(), sorted.empty() ? 0.0 : sorted[sorted.size() * 95 / 100],
        Median(toDeal), toDeal.size());
}

// A whole match ended alike everywhere: every process finished well, with the same totals and the
// same checksums of every hand, and no peer's log holds a checksum or logic error.
void ExpectSameMatch(std::vector<std::unique_ptr<Seat>>& seats, const std::string& what) {
    std::vector<std::string> results;
    for (auto& seat : seats) {
        const int code = seat->Wait(1500);
        EXPECT_EQ(code, 0) << what << ":\n" << seat->Output();
        results.push_back(seat->Result());
    }
    const std::vector<std::string> totals = Totals(results[0]);
    ASSERT_FALSE(totals.empty()) << what;
    int best = 0;
    for (const std::string& l : totals)
        best = std::max(best, std::atoi(l.substr(l.find(' ') + 1).c_str()));
    EXPECT_GE(best, 2500) << what;
    const std::vector<std::string> checksums = LinesWith(seats[0]->Log(), "CHECKSUM:");
    EXPECT_GE(checksums.size(), 2u) << what;
    for (size_t i = 0; i < seats.size(); ++i) {
        EXPECT_EQ(Totals(results[i]), totals) << what << " peer " << i;
        EXPECT_EQ(LinesWith(seats[i]->Log(), "CHECKSUM:"), checksums) << what << " peer " << i;
        EXPECT_EQ(seats[i]->Log().find("CHECKSUM-ERROR"), std::string::npos) << what << " peer " << i;
        EXPECT_EQ(seats[i]->Log().find("Logikfehler"), std::string::npos) << what << " peer " << i;
        // The computer player's plan fits the table it sees: every section it planned can be laid.
        EXPECT_EQ(seats[i]->Log().find("Multizugabschnitt kann nicht"), std::string::npos) << what << " peer " << i;
        EXPECT_EQ(seats[i]->Log().find("Multizugabschnitt ist keine"), std::string::npos) << what << " peer " << i;
    }
    ReportFigures(what, results);
}

// A chat line of 184 characters holding the bytes 1, 5, 13 and 25.
std::string LongChatLine() {
    std::string line = "Guten Abend am Tisch";
    line += '\x01';
    line += "wer gibt heute";
    line += '\x05';
    line += "und wer schreibt die Punkte";
    line += '\x0d';
    line += "auf";
    line += '\x19';
    while (line.size() < 184)
        line += " und noch ein Wort";
    return line.substr(0, 184);
}

// What the host's raw neighbour sends: each misdeed on a connection of its own, as each may close
// it. The answers the host gave; a misdeed that asks for one waits for it (at the suite's time
// scale: a host on a crowded machine answers late).
std::vector<TNetRecord> Misbehave(const std::string& host) {
    std::vector<TNetRecord> answers;
    auto send = [&](const std::vector<uint8_t>& bytes, bool close, bool answered = false) {
        RawPeer raw;
        EXPECT_TRUE(raw.Connect(kNetDefaultPort, host)) << "the host accepts no connection";
        Settle(300);
        raw.Send(bytes);
        Settle(500);
        if (answered)
            PollUntil([&] { return !raw.Records().empty() || raw.closed; }, ScaledSeconds(60) * 1000);
        for (const TNetRecord& r : raw.Records())
            answers.push_back(r);
        if (close && !raw.closed) {
            plat::CloseSocket(raw.socket);
            raw.closed = true;
        }
    };
    auto bytes = [](const TNetRecord& r) {
        const TNetRecordBytes b = WriteNetRecord(r);
        return std::vector<uint8_t>(b.begin(), b.end());
    };
    TNetRecord wrongMagic = PeerRecord(nkChat, 1, nrToHost);
    wrongMagic.text = "hallo";
    wrongMagic.magic = 4711;
    send(bytes(wrongMagic), false);
    std::vector<uint8_t> half = bytes(PeerRecord(nkChat, 1, nrToHost));
    half.resize(half.size() / 2);
    send(half, true);
    TNetRecord move = PeerRecord(nkInput, 0, nrToHost);
    move.valueB = 37;
    send(bytes(move), true);
    TNetRecord info = PeerRecord(nkInfoPush, ipPlayerInfo, nrToHost);
    info.data[0] = 2;
    info.text = "Falsch";
    send(bytes(info), true);
    std::vector<uint8_t> join = bytes(JoinRequest(0, "Raw"));
    for (size_t i = 0; i < kNetRecordSize; ++i)
        join.push_back(static_cast<uint8_t>(i * 37 + 11));
    send(join, false, true);
    return answers;
}

// Each misdeed was refused with its line in the host's log, and the join answered "running".
void ExpectMisdeedsRefused(const std::string& hostLog, const std::vector<TNetRecord>& answers) {
    EXPECT_EQ(LinesWith(hostLog, "Fehlerhafte Msg empfangen: ").size(), 2u);
    EXPECT_NE(hostLog.find(plat::W1252("UNVOLLSTÄNDIGE NACHRICHT")), std::string::npos);
    EXPECT_NE(hostLog.find("Msg abgewiesen (ohne Platz): CGINPUT"), std::string::npos);
    EXPECT_NE(hostLog.find("Msg abgewiesen (ohne Platz): _PLAYERINFO"), std::string::npos);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back().kind, nkJoinAnswer);
    EXPECT_EQ(answers.back().sub, 3);
    EXPECT_EQ(answers.back().text, plat::W1252("Teilnahme nicht möglich. Spiel läuft schon."));
}

// The chat line as the others must show it: control bytes as blanks.
std::string Cleaned(std::string line) {
    std::replace_if(
        line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, ' ');
    return line;
}

// A peer's output shows the long chat line of network seat 2 whole in the waiting room's list (a
// headless driver measures no font, so its list does not wrap; the wrapping is tested with a
// fixed-width measure in the dialog's own tests) and as a bubble line of at most 64 characters; no
// control byte reached a list line, a bubble line or a name.
void ExpectChatShown(const std::string& out, const std::string& chat, const std::string& senderName) {
    const std::string clean = Cleaned(chat);
    std::string list;
    for (const std::string& l : Quoted(out, "chat list"))
        if (!list.empty() || l.find(senderName + ": " + clean.substr(0, 20)) != std::string::npos)
            list += l;
    EXPECT_NE(list.find(senderName + ": " + clean.substr(0, 150)), std::string::npos) << out;
    EXPECT_EQ(list.find("\\x"), std::string::npos) << list;
    bool bubble = false;
    for (const std::string& b : Quoted(out, "bubble 2")) {
        for (size_t at = 0, next; at <= b.size(); at = next + 12) {
            next = b.find("\\x0d\\x05\\x0d", at);  // the break between two bubble lines
            if (next == std::string::npos)
                next = b.size();
            const std::string line = b.substr(at, next - at);
            EXPECT_LE(line.size(), 64u) << line;
            EXPECT_EQ(line.find("\\x"), std::string::npos) << line;
            bubble = bubble || line == clean.substr(0, 64);
        }
    }
    EXPECT_TRUE(bubble) << out;
    const std::vector<std::string> names = LinesWith(out, "netplay: names");
    ASSERT_FALSE(names.empty());
    for (const std::string& l : names)
        EXPECT_EQ(l.find("\\x"), std::string::npos) << l;
    EXPECT_NE(names.back().find("|" + senderName + "|"), std::string::npos) << names.back();
}

// A host and two guests; the first guest says the long chat line in the waiting room and in play.
std::vector<std::unique_ptr<Seat>> ThreeSeats(NetProcesses& t, const std::string& chat) {
    std::vector<std::unique_ptr<Seat>> seats;
    seats.push_back(std::make_unique<Seat>(t.Folder("host"),
                                           std::vector<std::string>{"--host", "--bind", Address(1), "--players", "3"}));
    EXPECT_TRUE(WaitForOutput(*seats[0], "netplay: seats", 120)) << seats[0]->Output();
    seats.push_back(std::make_unique<Seat>(
        t.Folder("g1"), std::vector<std::string>{"--join", Address(1), "--bind", Address(2), "--seed", "2", "--players",
                                                 "3", "--chat", chat}));
    // The chatting guest takes seat 2 before the other one comes.
    EXPECT_TRUE(WaitForOutput(*seats[0], "netplay: seats 213", 300)) << seats[0]->Output();
    seats.push_back(std::make_unique<Seat>(
        t.Folder("g2"), std::vector<std::string>{"--join", Address(1), "--bind", Address(3), "--seed", "3"}));
    return seats;
}

// During play a raw socket misbehaves at the host, which refuses each misdeed and goes on relaying
// the guests' moves; the long chat line reaches the host and the other guest cleaned and cut.
TEST_F(NetProcesses, ThreeSeatsChatAndARawSocketMisbehavesDuringPlay) {
    const std::string chat = LongChatLine();
    std::vector<std::unique_ptr<Seat>> seats = ThreeSeats(*this, chat);
    ASSERT_TRUE(WaitForOutput(*seats[0], "netplay: started", 300)) << seats[0]->Output();
    const std::vector<TNetRecord> answers = Misbehave(Address(1));
    const size_t relayed = LinesWith(seats[0]->Log(), "h_c_read CGINPUT").size();
    const std::string bubble = "netplay: bubble 2 \"" + Cleaned(chat).substr(0, 20);
    for (size_t i : {0u, 2u})
        EXPECT_TRUE(WaitForOutput(*seats[i], bubble, 300)) << seats[i]->Output();
    const bool goesOn = WaitForCondition(
        [&] { return LinesWith(seats[0]->Log(), "h_c_read CGINPUT").size() > relayed + 3; }, 120);
    EXPECT_TRUE(goesOn) << "the guests' moves stopped after the misdeeds";
    ExpectMisdeedsRefused(seats[0]->Log(), answers);
    for (size_t i : {0u, 2u})
        ExpectChatShown(seats[i]->Output(), chat, "Gast " + Address(2));
    for (auto& seat : seats)
        EXPECT_EQ(seat->Log().find("CHECKSUM-ERROR"), std::string::npos);
}

// Whole matches to 2500 points.
TEST_F(NetProcesses, ThreeSeatsPlayAWholeMatchAlikeWhileARawSocketMisbehaves) {
    const std::string chat = LongChatLine();
    std::vector<std::unique_ptr<Seat>> seats = ThreeSeats(*this, chat);
    ASSERT_TRUE(WaitForOutput(*seats[0], "netplay: started", 300)) << seats[0]->Output();
    const std::vector<TNetRecord> answers = Misbehave(Address(1));
    ExpectSameMatch(seats, "three seats");
    ExpectMisdeedsRefused(seats[0]->Log(), answers);
    for (size_t i : {0u, 2u})
        ExpectChatShown(seats[i]->Output(), chat, "Gast " + Address(2));
}

TEST_F(NetProcesses, FourSeatsInTeamsOfTwoWithThreeSetsPlayAWholeMatchAlike) {
    std::vector<std::unique_ptr<Seat>> seats;
    seats.push_back(std::make_unique<Seat>(
        Folder("host"), std::vector<std::string>{"--host", "--bind", Address(1), "--players", "4", "--teams", "1",
                                                 "--sets", "3", "--computer-seats", "1"}));
    ASSERT_TRUE(WaitForOutput(*seats[0], "netplay: seats", 120)) << seats[0]->Output();
    for (int g = 2; g <= 3; ++g)
        seats.push_back(std::make_unique<Seat>(
            Folder("g" + std::to_string(g)),
            std::vector<std::string>{"--join", Address(1), "--bind", Address(g), "--seed", std::to_string(g)}));
    ExpectSameMatch(seats, "four seats, teams, three sets");
    EXPECT_NE(seats[0]->Output().find("netplay: seats 2110"), std::string::npos) << seats[0]->Output();
}

// A table of two where the second seat is the one under test.
class NetRefusals : public NetProcesses {
protected:
    std::unique_ptr<Seat> Host(std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--host", "--bind", Address(1), "--players", "2"};
        args.insert(args.end(), more.begin(), more.end());
        auto host = std::make_unique<Seat>(Folder("host"), args);
        EXPECT_TRUE(WaitForOutput(*host, "netplay: seats", 120)) << host->Output();
        return host;
    }
    std::unique_ptr<Seat> Guest(int x, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--join", Address(1), "--bind", Address(x)};
        args.insert(args.end(), more.begin(), more.end());
        return std::make_unique<Seat>(Folder("g" + std::to_string(x)), args);
    }
};

TEST_F(NetRefusals, AGuestOfAnotherGameIsRefusedWithMessage3AndItsSeatIsFreeAgain) {
    auto host = Host();
    auto other = Guest(2, {"--game", "rummy"});
    EXPECT_EQ(other->Wait(300), 4);
    EXPECT_NE(other->Output().find("refused: message 3"), std::string::npos) << other->Output();
    EXPECT_NE(other->Output().find(plat::W1252("Der Gastgeber spielt ein anderes Spiel")), std::string::npos);
    // The seat is free again: the next guest takes it and the game starts.
    auto next = Guest(3);
    EXPECT_TRUE(WaitForOutput(*next, "netplay: started", 300)) << next->Output() << host->Output();
    const std::vector<std::string> hostSeats = LinesWith(host->Output(), "netplay: seats");
    EXPECT_TRUE(std::count_if(hostSeats.begin(), hostSeats.end(),
                              [](const std::string& l) { return l.find("seats 23") != std::string::npos; }) >= 2)
        << host->Output();
}

TEST_F(NetRefusals, AGuestCannotJoinARunningGame) {
    auto host = Host();
    auto first = Guest(2);
    ASSERT_TRUE(WaitForOutput(*host, "netplay: started", 300)) << host->Output();
    auto late = Guest(3);
    EXPECT_EQ(late->Wait(300), 4);
    EXPECT_NE(late->Output().find("refused: message 4"), std::string::npos) << late->Output();
    EXPECT_NE(late->Output().find(plat::W1252("Teilnahme nicht möglich. Spiel läuft schon.")), std::string::npos)
        << late->Output();
    EXPECT_EQ(LinesWith(host->Output(), "netplay: seats 213").size(), 0u) << host->Output();
}

TEST_F(NetRefusals, AbbruchStopsTheCountdownEverywhereAndASecondOneLeavesTheTable) {
    auto host = Host({"--abort-countdown"});
    auto guest = Guest(2);
    EXPECT_EQ(host->Wait(300), 0) << host->Output();
    for (const Seat* seat : {host.get(), guest.get()}) {
        const std::string out = seat->Output();
        const size_t on = out.find("netplay: countdown on");
        ASSERT_NE(on, std::string::npos) << out;
        EXPECT_NE(out.find("netplay: countdown off", on), std::string::npos) << out;
        EXPECT_EQ(out.find("netplay: started"), std::string::npos) << out;
    }
    EXPECT_NE(host->Output().find("left the table, role held: 0, listening: 0"), std::string::npos);
    RawPeer probe;
    EXPECT_FALSE(probe.Connect(kNetDefaultPort, Address(1)));
}

TEST_F(NetRefusals, ARemovedGuestSeesMessage7AndItsSeatIsFree) {
    auto host = Host({"--remove-seat", "2"});
    auto guest = Guest(2);
    EXPECT_EQ(guest->Wait(300), 4);
    EXPECT_NE(guest->Output().find("refused: message 7"), std::string::npos) << guest->Output();
    EXPECT_NE(guest->Output().find(plat::W1252("Sie wurden vom Gastgeber aus dem Spiel entfernt.")), std::string::npos)
        << guest->Output();
    ASSERT_TRUE(WaitForOutput(*host, "netplay: removed seat 2", 60));
    const std::string out = host->Output();
    EXPECT_NE(out.find("netplay: seats 23", out.find("netplay: removed seat 2")), std::string::npos) << out;
}

TEST_F(NetRefusals, AGameWithoutNetworkOptionsIsNotHostedAndNoPortOpens) {
    Seat host(Folder("host"), {"--host", "--bind", Address(1), "--game", "rummy"});
    EXPECT_EQ(host.Wait(120), 4);
    EXPECT_NE(host.Output().find("netplay: message"), std::string::npos);
    RawPeer p;
    EXPECT_FALSE(p.Connect(kNetDefaultPort, Address(1)));
}

}  // namespace
