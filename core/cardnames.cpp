/*
 * Builds the display texts of cards and draws names and voices for opponents. RankName and
 * CardName look their texts up in one shared table by the current deck style, which a hook
 * supplies. The seat label functions also reach the panel through hooks and do nothing, or return
 * a fixed value, while a needed one is unset. DrawSeatIdentity has to run in ascending seat order,
 * because a draw is checked only against the seats before it.
 */
#include "core/cardnames.h"

#include "framework/qlxerrors.h"
#include "framework/qlxrandom.h"

int (*DeckStyleHook)() = nullptr;

namespace {
constexpr size_t kMaxIdentityName = 255;

// The byte is compared as unsigned, since a signed char would be negative from 0x80 up and miss
// the upper ranges. In Windows-1252, 0xF7 is the division sign, and the pairs in the switch do not
// lie 32 apart.
char UpperW1252(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char>(c - 32);
    switch (c) {
        case 0x9A:
            return static_cast<char>(0x8A);
        case 0x9C:
            return static_cast<char>(0x8C);
        case 0x9E:
            return static_cast<char>(0x8E);
        case 0xFF:
            return static_cast<char>(0x9F);
        default:
            return ch;
    }
}

std::string Upper(const std::string& s) {
    std::string u = s;
    for (char& c : u)
        c = UpperW1252(c);
    return u;
}

// A name of a seat before it clashes with the new name when the new name begins with its first
// word. A seat without a name (an empty word) clashes with nothing.
bool NameClashes(const std::string& earlier, const std::string& candidate) {
    // Only the first word of the earlier name counts: "Anna Maria" gives ANNA and clashes with
    // "Annabel". The test is one-sided, so "Annabel" followed by "Anna" passes.
    const std::string word = Upper(earlier.substr(0, earlier.find(' ')));
    if (word.empty())
        return false;
    return Upper(candidate.substr(0, word.size())) == word;
}
}  // namespace

// Styles count from 1 and ranks from 0. Style 5 is valid here but throws in Suit, so CardName
// needs a style of 1..4.
std::string& TCardNameTables::Rank(int style, int rank) {
    if (style < 1 || style > 5 || rank < 0 || rank > 20)
        throw ERangeError();
    return rankNames[style - 1][rank];
}

std::string& TCardNameTables::Suit(int style, int suit) {
    if (style < 1 || style > 4 || suit < 0 || suit > 30)
        throw ERangeError();
    return suitNames[style - 1][suit];
}

TCardNameTables& CardNameTables() {
    static TCardNameTables tables;
    return tables;
}

int DeckStyle() {
    return DeckStyleHook ? DeckStyleHook() : 1;
}

std::string RankName(int rank) {
    return CardNameTables().Rank(DeckStyle(), rank);
}

std::string CardName(TKarte card) {
    return CardNameTables().Suit(DeckStyle(), card.suit) + " " + RankName(card.rank);
}

std::string RankShortName(TKarte card) {
    const int glyph = card.suit + (DeckStyle() == 2 ? 155 : 151);
    const std::string name = RankName(card.rank);
    // The ten keeps two characters, so that a name like "10" is not cut to "1".
    return std::string(1, static_cast<char>(glyph)) + " " + name.substr(0, card.rank == rkTen ? 2 : 1);
}

std::string CardShortName(TKarte16 card) {
    const std::string& name = CardNameTables().Suit(4, card.rank);
    return name.substr(0, 1) + static_cast<char>(card.suit + 151);
}

bool IsLetterBOrJ(int code) {
    return code == 'b' || code == 'j';
}

void AIDebugNote(const std::string&, int, int) {}

TSeatPanelHooks& SeatPanelHooks() {
    static TSeatPanelHooks hooks;
    return hooks;
}

float SeatItemValue(int seat) {
    if (seat < 1 || seat > 6)
        return 1.0f;
    const TSeatPanelHooks& h = SeatPanelHooks();
    if (!h.NameItemVisible || !h.NameItemVisible(seat))
        return 0.0f;
    return h.NameItemAlpha ? h.NameItemAlpha(seat) : 0.0f;
}

void MarkSeatLabels() {
    const TSeatPanelHooks& h = SeatPanelHooks();
    if (!h.PlayerCount || !h.SetNameItemVisible)
        return;
    const int players = h.PlayerCount();
    // Without its hook the seat is 0, which matches no s in the loop.
    const int pointed = h.SeatUnderPointer ? h.SeatUnderPointer() : 0;
    const int lesson = h.TutorialSeat ? h.TutorialSeat() : 0;
    for (int s = 1; s <= players; ++s) {
        const bool show = s == pointed || s == lesson || (h.MarksPartner && h.MarksPartner(s));
        h.SetNameItemVisible(s, show);
    }
}

void HideSeatMarkers() {
    const TSeatPanelHooks& h = SeatPanelHooks();
    if (!h.PlayerCount || !h.SetMarkerVisible)
        return;
    const int players = h.PlayerCount();
    for (int s = 1; s <= players; ++s)
        h.SetMarkerVisible(s, false);
}

// --- Opponent identities ------------------------------------------------------------------------
TOpponentNames& OpponentNames() {
    static TOpponentNames names;
    return names;
}

void RandomOpponentIdentity(TSeatIdentity& id) {
    const TOpponentNames& names = OpponentNames();
    // The clamp keeps a within 0..29, so that a + 30 stays in the second half of the names; a
    // count of 0 still draws the first name.
    const int perHalf = names.namesPerHalf < 1 ? 1 : (names.namesPerHalf > 30 ? 30 : names.namesPerHalf);
    const int a = Random(perHalf);
    if (RandomReal() < 0.5) {
        id.gender = 1;
        id.name = names.names[a];
    } else {
        id.gender = 0;
        id.name = names.names[a + 30];
    }
    if (id.name.size() > kMaxIdentityName)
        id.name.resize(kMaxIdentityName);
    // Male voices are 3..5 here; the controller maps them when it seats the opponent.
    id.voice = static_cast<uint8_t>(id.gender ? Random(3) + 1 : Random(3) + 3);
}

void DrawSeatIdentity(TSeatIdentity (&seats)[6], int seat, const std::string* fixedName) {
    if (seat < 2 || seat > 6)
        throw ERangeError();
    const auto voiceTaken = [&](int voice) {
        for (int j = 1; j < seat; ++j)
            if (seats[j - 1].voice == voice)
                return true;
        return false;
    };
    TSeatIdentity id;
    // The search is bounded: after the last attempt the draw is kept even if its name still
    // clashes, as a clashing fixedName does on every attempt.
    for (int attempt = 1; attempt <= 21; ++attempt) {
        RandomOpponentIdentity(id);
        // The voice cycles within its gender's three voices; every fourth step a whole new
        // identity is tried instead.
        int k = 0;
        bool conflict = false;
        do {
            ++k;
            if (k % 4 == 0 && k <= 32)
                RandomOpponentIdentity(id);
            // Gender 1 cycles through voices 1..3 and gender 0 through 4..6: a drawn 5 becomes 5 %
            // 3 + 1 + 3 = 6, then 4, then 5. Three steps try them all before the fourth redraws.
            id.voice = static_cast<uint8_t>(id.voice % 3 + 1 + (id.gender == 0 ? 3 : 0));
            conflict = voiceTaken(id.voice);
        } while (conflict && k <= 36);
        if (conflict)
            RandomOpponentIdentity(id);
        if (fixedName)
            id.name = fixedName->substr(0, kMaxIdentityName);
        bool clash = false;
        for (int j = 1; j < seat && !clash; ++j)
            clash = NameClashes(seats[j - 1].name, id.name);
        if (!clash)
            break;
    }
    seats[seat - 1] = id;
}
