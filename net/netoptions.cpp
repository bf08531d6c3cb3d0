// Network game options, the game information text and the room rule codes.
#include "net/netoptions.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/controller.h"
#include "framework/qlxapp.h"
#include "net/netz.h"
#include "platform/encoding.h"

namespace {

constexpr int kSkat = 1;
constexpr int kZurizud = 4;

struct OptionTable {
    const char* caption;
    std::vector<const char*> choices;
    int initial = 1;  // the entry an acting host's new table shows first
};

const OptionTable& TimeLimitTable() {
    static const OptionTable t{"Zeitbegrenzung",
                               {"Kein Zeitlimit", "5 Sek. pro Zug", "10 Sek. pro Zug", "15 Sek. pro Zug",
                                "20 Sek. pro Zug", "30 Sek. pro Zug", "60 Sek. pro Zug"}};
    return t;
}

// Options 1 and 3..8 of a game type; nullptr where the option has nothing.
const OptionTable* GameTable(int gameType, int option) {
    static const OptionTable zurizud[8] = {
        {"Spielerzahl", {"2 Spieler", "3 Spieler", "4 Spieler", "5 Spieler", "6 Spieler"}},
        {"", {}},
        {"Spielen bis",
         {"2500 Punkte", "4000 Punkte", "5000 Punkte", "6000 Punkte", "7500 Punkte", "10000 Punkte", "15000 Punkte"}},
        {"Teammodus", {"Ohne Teams", "2er Teams"}},
        {"Sonderregeln",
         {"Ohne Sonderregel", "Wilde Canastas erlaubt", "Rote 3 immer positiv", "Neg. Wertung ohne Can.",
          "Ablagest. immer eingefr."}},
        {"Kartensätze", {"2 Sätze (104+4)", "3 Sätze (156+6)"}},
        {"Nächster Geber",
         {"Letzter Spieler", "Gewinner", "Verlierer", "Uhrzeigersinn", "Gegen Uhrzeigersinn", "wie 1. Geber"}},
        {"", {}},
    };
    static const OptionTable skat[8] = {
        {"Spielerzahl", {"3 Spieler"}},
        {"", {}},
        {"Anzahl Spiele",
         {"1 Spiel", "3 Spiele", "6 Spiele", "12 Spiele", "18 Spiele", "24 Spiele", "30 Spiele", "48 Spiele",
          "60 Spiele"},
         4},
        {"Kontra erlauben", {"Ohne Kontra", "Mit Kontra", "Mit Kontra und Re", "Kont.,Re,Sup,Hirsch"}},
        {"Niemand reizt", {"Einpassen", "Ramsch"}},
        {"Bockrunde",
         {"Keine Bockrunden", "Nach 60:60", "Nach verlor. Kontra", "Nach Grand Hand", "Nach Spiel über 100"}},
        {"Ramschrunde",
         {"Keine Ramschrunden", "Nach 60:60", "Nach verlor. Kontra", "Nach Grand Hand", "Nach Spiel über 100"}},
        {"Sonderregeln", {"Keine Sonderregel", "Mit Rum", "Mit Spitze", "Grand zählt nur 20"}},
    };
    if (option < 1 || option > 8 || option == 2)
        return nullptr;
    const OptionTable* t = gameType == kZurizud ? zurizud : gameType == kSkat ? skat : nullptr;
    if (!t || t[option - 1].choices.empty())
        return nullptr;
    return &t[option - 1];
}

std::string Fragment(const std::string& key) {
    if (TQLXApplication* app = QLXApp())
        return app->GetFragment(key);
    return key;
}

int Digit(const std::string& text, size_t pos) {
    if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos])))
        return -1;
    return text[pos] - '0';
}

// Seat state <-> kind digit of the game information text.
int KindDigit(int state) {
    static const int digits[6] = {1, 2, 3, 4, 6, 5};
    return state >= 0 && state <= 5 ? digits[state] : 4;
}
int StateOfKind(int kind) {
    static const int states[7] = {-1, nsComputer, nsClient, nsHost, nsFree, nsUnused, nsDropped};
    return kind >= 1 && kind <= 6 ? states[kind] : -1;
}

// The value digit of a rule code: the tag, one arbitrary character, then the digit.
int RuleValue(const std::string& tag, int absent) {
    const std::string& flags = LobbyServerFlags();
    const size_t at = flags.find(tag);
    if (at == std::string::npos)
        return absent;
    const int d = Digit(flags, at + tag.size() + 1);
    return d < 0 ? absent : d;
}

std::string Tag(char letter, int k) {
    return std::string(1, letter) + std::to_string(k);
}

}  // namespace

std::string NetOptionTextFor(int gameType, int option, int index) {
    const OptionTable* t = option == 2 ? &TimeLimitTable() : GameTable(gameType, option);
    if (!t)
        return index == -1 ? "0" : "";
    if (index == 0)
        return plat::W1252(t->caption);
    if (index == -1)
        return std::to_string(t->choices.size());
    if (index < 1 || index > static_cast<int>(t->choices.size()))
        return "";
    return plat::W1252(t->choices[index - 1]);
}

std::string NetOptionText(int option, int index) {
    return NetOptionTextFor(cg.gameType, option, index);
}

int NetOptionInitial(int option) {
    const OptionTable* t = option == 2 ? &TimeLimitTable() : GameTable(cg.gameType, option);
    return t ? t->initial : 1;
}

int NetOptionCount(int option) {
    return std::stoi(NetOptionText(option, -1));
}

int LeadingNumber(const std::string& text) {
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 9)
            return false;
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        out = std::stoi(s);
        return true;
    };
    const size_t blank = text.find(' ');
    int n = 0;
    if (number(text.substr(0, blank), n))
        return n;
    if (blank != std::string::npos && blank + 2 <= text.size() && number(text.substr(blank + 2), n))
        return n;
    return 0;
}

TNetTableView& NetTableView() {
    static TNetTableView view;
    return view;
}

int ViewChoice(int option) {
    TNetTableView& v = NetTableView();
    if (option < 1 || option > 8)
        return 0;
    return v.GetChoice ? v.GetChoice(option) : v.choice[option];
}

void ViewSetChoice(int option, int choice) {
    TNetTableView& v = NetTableView();
    if (option < 1 || option > 8)
        return;
    if (v.SetChoice)
        v.SetChoice(option, choice);
    else
        v.choice[option] = choice;
}

int ViewLevel(int seat) {
    TNetTableView& v = NetTableView();
    if (seat < 1 || seat > 8)
        return 0;
    return v.GetLevel ? v.GetLevel(seat) : v.level[seat];
}

namespace {

void ViewSetLevel(int seat, int level) {
    TNetTableView& v = NetTableView();
    if (v.SetLevel)
        v.SetLevel(seat, level);
    else
        v.level[seat] = level;
}

}  // namespace

bool PlayerCountMatches(int n) {
    const int c = ViewChoice(1);
    return n == LeadingNumber(NetOptionText(1, c == 0 ? 1 : c));
}

std::string NetGameDescription(TNetz& net) {
    if (ViewChoice(1) == 0)
        ViewSetChoice(1, 1);
    std::string s;
    for (int k = 1; k <= 8; ++k)
        s += std::to_string(ViewChoice(k) % 10);
    for (int seat = 1; seat <= kNetSeats; ++seat) {
        s += std::to_string(KindDigit(net.slots[seat].state));
        // A computer seat's level is one the guests take (a damaged dialog state may hold another),
        // and every level stays one digit, or the fields after it would shift.
        const int level = net.slots[seat].state == nsComputer ? std::clamp(ViewLevel(seat), 1, 3) : ViewLevel(seat);
        s += std::to_string(level < 0 ? 0 : level % 10);
        s += net.slots[seat].substitute ? '1' : '0';
    }
    s += net.gameName.substr(0, 32);
    DecodeGameInfo(s, &net);
    return s;
}

tUniRegelStruktur DecodeGameInfo(const std::string& text, TNetz* keep) {
    tUniRegelStruktur r;
    for (int k = 1; k <= 8; ++k)
        r.options[k] = std::max(Digit(text, k - 1), 0);
    r.playerCount = LeadingNumber(NetOptionText(1, r.options[1]));
    r.timeLimit = r.options[2];
    r.thirdOption = LeadingNumber(NetOptionText(3, r.options[3]));
    for (int seat = 0; seat < kNetSeats; ++seat) {
        switch (Digit(text, 8 + 3 * seat)) {
            case 1:
                ++r.computerSeats;
                break;
            case 2:
            case 3:
                ++r.humanSeats;
                break;
            case 4:
                ++r.freeSeats;
                break;
            default:
                break;
        }
    }
    if (text.size() > 32)
        r.gameName = BlankControlCodes(text.substr(32, 32));
    if (keep)
        keep->rules = r;
    return r;
}

std::string DescribeGameInfo(const std::string& text) {
    const tUniRegelStruktur r = DecodeGameInfo(text);
    std::string s = r.gameName.size() <= 20 ? r.gameName + " (" : r.gameName.substr(0, 18) + ".. (";
    s += std::to_string(r.humanSeats + r.computerSeats) + "/" + std::to_string(r.playerCount) + Fragment("f_spielers");
    s += ", " + NetOptionText(2, r.options[2]);
    s += ", " + NetOptionText(3, r.options[3]) + ")";
    return s;
}

bool ApplyGameInfo(TNetz& net, const std::string& text, int senderSeat) {
    if (text.size() < 32) {
        net.Log("ApplyGameInfo: zu kurz (" + std::to_string(text.size()) + ")");
        return false;
    }
    // A computer seat plays at level 1, 2 or 3: a text that names another level for one comes
    // from a broken or foreign sender and is refused whole, before anything of it is taken.
    for (int seat = 1; seat <= kNetSeats; ++seat) {
        const size_t at = 8 + 3 * (seat - 1);
        const int level = Digit(text, at + 1);
        if (StateOfKind(Digit(text, at)) == nsComputer && (level < 1 || level > 3)) {
            net.Log("ApplyGameInfo: Computerstufe " + std::string(1, text[at + 1]) + " an Platz " +
                    std::to_string(seat) + " ungültig, Spielinfo verworfen");
            return false;
        }
    }
    // The relay hands a player's own description back to it. It holds nothing this machine does not
    // know, and taken back late it undoes what the acting host said since: a newcomer describes the
    // table before it knows who sits there, names the opener's seat free, and so would take itself
    // for the acting host again and call off every start countdown the real one begins.
    if (senderSeat >= 1 && senderSeat == net.ownSeat)
        return true;
    // A guest follows the host; the acting host keeps its own choices unless it holds the role.
    const bool follow = !net.IsActingHost() || net.isHost;
    if (follow)
        for (int k = 1; k <= 8; ++k) {
            const int d = Digit(text, k - 1);
            if (d >= 1 && d <= NetOptionCount(k))
                ViewSetChoice(k, d);
        }
    for (int seat = 1; seat <= kNetSeats; ++seat) {
        const size_t at = 8 + 3 * (seat - 1);
        TNetSeat& slot = net.slots[seat];
        const int state = StateOfKind(Digit(text, at));
        if (state < 0)
            continue;  // an unknown kind leaves the whole seat as it was
        // The acting host's own seat is its own: a newcomer's description, made before it knew
        // who sits at the table, may name that seat free, and taking it would leave the table
        // without the player who starts it.
        const bool ownSeatOfActing = !follow && seat == net.ownSeat && senderSeat != net.ownSeat;
        if (!ownSeatOfActing && (slot.state == nsClient || state == nsClient || follow))
            slot.state = static_cast<uint8_t>(state);
        const int level = Digit(text, at + 1);
        if (follow && level >= 1 && level <= 3)
            ViewSetLevel(seat, level);
        slot.substitute = text[at + 2] == '1';
    }
    net.seatSlots = kNetSeats;
    const tUniRegelStruktur decoded = DecodeGameInfo(text, &net);
    if (follow || (senderSeat != net.ownSeat && net.gameName.empty())) {
        net.gameName = decoded.gameName;
        if (NetTableView().ShowGameName)
            NetTableView().ShowGameName(net.gameName);
    }
    if (NetTableView().Refresh)
        NetTableView().Refresh();
    return true;
}

bool NetTeamModeChoice(TNetz& net) {
    if (cg.gameType != kZurizud || !net.IsActingHost())
        return true;
    const int p = net.rules.playerCount;
    if (p == 3 || p == 5)
        ViewSetChoice(4, 1);
    const bool enabled = p > 2 && p % 2 == 0;
    TNetTableView& v = NetTableView();
    if (v.SetOptionEnabled)
        v.SetOptionEnabled(4, enabled);
    else
        v.optionEnabled[4] = enabled;
    return true;
}

std::string& LobbyServerFlags() {
    static std::string flags;
    return flags;
}

int LobbyRuleS() {
    return RuleValue("s", 0);
}
bool LobbyRuleHidden(int k) {
    return LobbyServerFlags().find(Tag('b', k)) != std::string::npos;
}
bool LobbyRuleDisabled(int k) {
    return LobbyServerFlags().find(Tag('d', k)) != std::string::npos;
}
int LobbyRuleX(int k) {
    return RuleValue(Tag('x', k), -1);
}
int LobbyRuleForced(int k) {
    return RuleValue(Tag('f', k), -1);
}
int LobbyRuleInitial(int k) {
    return RuleValue(Tag('i', k), -1);
}

int HiddenOptionsBefore(int k) {
    int hidden = 0;
    for (int j = 1; j < k; ++j)
        if (LobbyRuleHidden(j))
            ++hidden;
    return hidden;
}

int OptionRowIndex(int k) {
    return (cg.gameType == kSkat ? 1 : 0) + HiddenOptionsBefore(k);
}

void PumpFrames() {
    TQLXApplication* app = QLXApp();
    if (!app)
        return;
    for (int i = 0; i < 5; ++i)
        app->DoFrame(true);
}
