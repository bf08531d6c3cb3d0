/*
 * Runs a scripted lesson on top of the card game. A lesson text is parsed into numbered sections,
 * each with a kind digit, up to two parameters and a text; TutorialGate, called through the
 * controller hook, looks at the current section and waits, performs it or moves on.
 * TutorialAdvance steps forward, while TutorialStepBack reloads a saved game and enters an earlier
 * text again. Position, reference values and narration range live in the one Tutorial() object,
 * screen and sound are reached through the hooks of TutorialServices(), and the differences
 * between games come from their TTutorialGameRows.
 */
#include "core/tutorial.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/k12.h"
#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "framework/qlxrandom.h"

TTutorialState& Tutorial() {
    static TTutorialState t;
    return t;
}

// Hooks for the surrounding program to fill in. The code below tests a hook before calling it, so
// an unset one drops its effect or gives way to a fallback.
TTutorialServices& TutorialServices() {
    static TTutorialServices s;
    return s;
}

namespace {
PArray<TTutorialGameRows, 0, 18>& AllTutorialGameRows() {
    static PArray<TTutorialGameRows, 0, 18> rows;
    return rows;
}
}  // namespace

// Hands out the stored row itself, so a caller can fill it in place. The number is not tested
// here; CurrentLessonRows and TutorialTextLines test it before they come.
TTutorialGameRows& TutorialGameRows(int gameType) {
    return AllTutorialGameRows()[gameType];
}

void ClearTutorialGameRows() {
    for (int type = 0; type <= 18; ++type)
        AllTutorialGameRows()[type] = TTutorialGameRows();
}

namespace {
// The lesson rows of the game being played; none for a number that is no game type.
const TTutorialGameRows& CurrentLessonRows() {
    static const TTutorialGameRows none;
    return cg.gameType < kGameTypes ? TutorialGameRows(cg.gameType) : none;
}

void Log(const std::string& text) {
    ControllerLog(text);
}

std::string Frag(const std::string& key) {
    const TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key) : key;
}

// Takes the hook's answer first, then the application's folder unless that is empty, and finally
// ".", so that the "/data/help" paths stay relative to the working directory instead of starting
// at the root.
std::string ProgramFolder() {
    const TTutorialServices& sv = TutorialServices();
    if (sv.ProgramFolder)
        return sv.ProgramFolder();
    const TQLXApplication* app = QLXApp();
    return app && !app->programFolder.empty() ? app->programFolder : std::string(".");
}

bool FileExists(const std::string& path) {
    const TTutorialServices& sv = TutorialServices();
    if (sv.FileExists)
        return sv.FileExists(path);
    return std::ifstream(path, std::ios::binary).good();
}

std::string InternalName() {
    return GameNames().internal[cg.ChosenGameType()];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal number that is the whole text (blanks and line breaks around it allowed).
bool ParseNumber(const std::string& textArgument, int& value) {
    // a and b close in on the text from both ends, so " 0120\r\n" gives 120. A blank text, a lone
    // "-", a foreign character or a size over 1000000000 gives false, and value then keeps what it
    // held.
    size_t a = 0, b = textArgument.size();
    const auto space = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    while (a < b && space(textArgument[a]))
        ++a;
    while (b > a && space(textArgument[b - 1]))
        --b;
    if (a == b)
        return false;
    bool negative = false;
    if (textArgument[a] == '-') {
        negative = true;
        if (++a == b)
            return false;
    }
    long v = 0;
    for (size_t i = a; i < b; ++i) {
        if (!IsDigit(textArgument[i]))
            return false;
        v = v * 10 + (textArgument[i] - '0');
        if (v > 1000000000)
            return false;
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

// Card codes: a suit digit 1..4 and a rank code 01..14, three characters each, no separators.
bool ValidCardCodes(const std::string& codes, std::string& bad) {
    // Steps through whole triples; one or two characters left at the end, such as a line break,
    // are not looked at. "101213" holds "101" (suit 1, rank 1) and "213" (suit 2, rank 13), while
    // "315" fails because rank 15 is over 14.
    for (size_t i = 0; i + 3 <= codes.size(); i += 3) {
        const std::string code = codes.substr(i, 3);
        const bool ok = IsDigit(code[0]) && IsDigit(code[1]) && IsDigit(code[2]) && code[0] >= '1' && code[0] <= '4' &&
                        (code[1] - '0') * 10 + (code[2] - '0') >= 1 && (code[1] - '0') * 10 + (code[2] - '0') <= 14;
        if (!ok) {
            bad = code;
            return false;
        }
    }
    return true;
}

// Expects a code that ValidCardCodes has passed, as it makes no check of its own: "213" becomes
// makek(13, 2), rank first and suit second.
TKarte CardOfCode(const std::string& code) {
    return makek((code[1] - '0') * 10 + (code[2] - '0'), code[0] - '0');
}

// Sections whose text is a list of card codes.
bool HoldsCardCodes(const tTutAbschnitt& s) {
    // Must cover the kind and parameter pairs whose actions in TutorialSectionActions feed the
    // text to CardOfCode. A new card command left out here would have its text turned into cards
    // unchecked.
    return (s.kind == 9 && s.param1 == 9) || (s.kind == 7 && s.param1 >= 1 && s.param1 <= 8) ||
           (s.kind == 3 && (s.param1 == 1 || s.param1 == 3 || s.param1 == 5));
}

// The narration command of a kind-3 section with parameter 7: the part of the track it names.
void RunNarration(const tTutAbschnitt& s) {
    TTutorialState& t = Tutorial();
    int start = 0, end = 0;
    // The text is four characters, one separator that is not examined, and four more: "0012-0034"
    // gives start 12 and end 34. Both numbers are parsed before the state changes, so a bad text
    // leaves the earlier range in force.
    if (s.text.size() < 9 || !ParseNumber(s.text.substr(0, 4), start) || !ParseNumber(s.text.substr(5, 4), end)) {
        Log("Tutorial: section " + std::to_string(t.current) + ": the narration \"" + s.text +
            "\" is no part of a track");
        return;
    }
    t.narrationStart = start;
    t.narrationEnd = end;
    const TTutorialServices& sv = TutorialServices();
    if (sv.ApplyVolumes)
        sv.ApplyVolumes();
    if (sv.RequestMusic2)
        sv.RequestMusic2(InternalName(), start, true, end);
}

void RequestNarrationPart() {
    const TTutorialState& t = Tutorial();
    const TTutorialServices& sv = TutorialServices();
    // A narrationEnd above 0 is the sign that a narration was named: TutorialStart puts -1 there
    // and TutorialEnd 0, and in both cases nothing is requested.
    if (t.narrationEnd > 0 && sv.RequestMusic)
        sv.RequestMusic(InternalName(), t.narrationStart, false, t.narrationEnd);
}

// A fixed lesson game (kind 7 and kind 9 without a parameter).
void StartFixedGame() {
    TTutorialState& t = Tutorial();
    const TTutorialServices& sv = TutorialServices();
    TablePile(12).anzahl = 0;
    TablePile(13).anzahl = 0;
    t.chipReset = 1;
    for (int i = 1; i <= 8; ++i)
        t.labels[i].clear();
    const TTutorialGameRows& rows = TutorialGameRows(cg.gameType);
    if (rows.MarkSeats)
        rows.MarkSeats(kLessonSeatState);
    if (sv.RefreshCardButtons)
        sv.RefreshCardButtons();
    cg.gs.roundCounter += 1;
    if (sv.StartNewGame)
        sv.StartNewGame();
    // Written after StartNewGame so that these values stand whatever the start left in them; the
    // waits of the lesson compare against phase, step and akspieler.
    cg.gs.phase = 0;
    cg.gs.step = 0;
    cg.gs.akspieler = 5;
    t.startValues[1] = 5;
    t.startValues[2] = 8;
    t.startValues[3] = 7;
    t.startValues[4] = 0;
}

// Selects hand positions (two digits each) of the seat on turn as the move card set.
bool SelectSlots(const std::string& digits) {
    TSpieler& pile = TablePile(cg.gs.akspieler);
    handsyncfromcards(pile);
    THand sel;
    for (size_t i = 0; i + 2 <= digits.size(); i += 2) {
        int pos = 0;
        // Positions count from 1, two digits each: "0307" picks the third and seventh card. One
        // position out of range rejects the whole text before the prompt's moveCards is touched;
        // an odd digit at the end is ignored.
        if (!ParseNumber(digits.substr(i, 2), pos) || pos < 1 || pos > pile.hand.anz)
            return false;
        handaddk(sel, pile.hand.k(pos));
    }
    cg.gs.prompt.moveCards = sel;
    const TTutorialGameRows& rows = CurrentLessonRows();
    if (rows.SelectCards)
        rows.SelectCards(sel);
    return true;
}

// The scripted move of a kind-5 section; false for a text that names no move.
bool ScriptedMove(const std::string& textArgument) {
    // Trims the line break a lesson text may carry; the 'x' move below counts its last two digits
    // from the end and would miss them otherwise.
    std::string text = textArgument;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (text.empty())
        return false;
    TPromptRecord& q = cg.gs.prompt;
    // The answer code is looked up in the running prompt by index, so a lesson names the position
    // of a choice and not its code.
    const auto answer = [&](int a, int k) {
        cg.SubmitMove(mkAnswer, a, q.codes[k], nullptr, false, false);
        return true;
    };
    int n = 0;
    switch (text[0]) {
        case 'm':
            if (!SelectSlots(text.substr(1)))
                return false;
            return answer(0, (CurrentGameEntries().Core.GinByFlag && cg.gs.ginFlag) ? 2 : 1);
        case 'x':
            // "x030512" selects hand positions 3 and 5 and then takes with number 12: the last two
            // digits are split off, and those between are the positions. "x12" selects no cards.
            if (text.size() < 3 || !SelectSlots(text.substr(1, text.size() - 3)) ||
                !ParseNumber(text.substr(text.size() - 2), n))
                return false;
            cg.SubmitMove(mkTakeCard, 0, n, nullptr, false, false);
            return true;
        case 'k':
            if (!ParseNumber(text.substr(1), n))
                return false;
            q.playExpected = 1;
            cg.SubmitMove(mkPlayCard, 0, n, nullptr, false, false);
            return true;
        case 's':
            if (!ParseNumber(text.substr(1), n) || n < 1 || n > 20)
                return false;
            q.playExpected = 1;
            // Takes from pile n at the slot given by its count, so "s11" takes the top card of
            // pile 11.
            cg.SubmitMove(mkTakeCard, n, TablePile(n).anzahl, nullptr, false, false);
            return true;
        case 'b':
            if (text.size() < 2 || text[1] < '1' || text[1] > '8')
                return false;
            return answer(0, text[1] - '0');
        case '1':
            return answer(0, 1);
        case '2':
            return answer(0, 2);
        case '3':
            return answer(10, 3);
        case '4':
            return answer(20, 3);
        case '5':
            return answer(60, 3);
        case '6':
            return answer(1, 4);
        default:
            return false;
    }
}

// The first index stands for %b, %c or %d, the second is 1 for voices from 4 up: "%c" with voice 5
// gives the fragment "f_f".
const char kPersonal[3][2][4] = {{"f_b", "f_e"}, {"f_c", "f_f"}, {"f_d", "f_g"}};

}  // namespace

// --- Lesson file --------------------------------------------------------------------------------

bool TutorialParseLessons(const std::string& text, std::string& fault) {
    fault.clear();
    // Sections are gathered apart from the running state, so a text that fails leaves the loaded
    // lesson as it was. On success, fault may still hold notes on card sections that were left
    // out.
    auto parsed = std::make_unique<TTutorialState>();
    size_t i = 0;
    // One token: up to the next "#"; "|" is skipped, "/" drops everything up to and including
    // the next carriage return.
    const auto token = [&] {
        std::string t;
        while (i < text.size() && text[i] != '#') {
            const char c = text[i++];
            if (c == '|')
                continue;
            if (c == '/') {
                // A "#" inside such a remark does not end the token. The remark needs a carriage
                // return to end: with bare line feeds it would run on to the end of the text.
                while (i < text.size() && text[i] != '\r')
                    ++i;
                if (i < text.size())
                    ++i;
                continue;
            }
            t += c;
        }
        if (i < text.size())
            ++i;  // the "#"
        return t;
    };
    int n = 0;
    while (i < text.size()) {
        const size_t at = i;
        // Header and text alternate, each closed by "#". With "\r\n71#101213#" the leading break
        // is dropped, kind is 7, param1 is 1 and the text is "101213".
        std::string header = token();
        size_t d = 0;
        while (d < header.size() && !IsDigit(header[d]))
            ++d;
        if (d == header.size()) {
            // Line breaks after the last text are the end of the file, not a section.
            if (header.find_first_not_of(" \r\n\t") == std::string::npos && i >= text.size())
                break;
            fault = "section " + std::to_string(n) + " (byte " + std::to_string(at) + "): the header \"" + header +
                    "\" has no digit";
            return false;
        }
        if (n >= kTutorialSections) {
            fault = "more than " + std::to_string(kTutorialSections) + " sections";
            return false;
        }
        header.erase(0, d);
        tTutAbschnitt s;
        s.kind = static_cast<uint8_t>(header[0] - '0');
        // A missing character, or one outside 1 to 9, leaves the parameter at the default of
        // tTutAbschnitt; the actions read 255 as "no parameter".
        if (header.size() >= 2 && header[1] >= '1' && header[1] <= '9')
            s.param1 = static_cast<uint8_t>(header[1] - '0');
        if (header.size() >= 3 && header[2] >= '1' && header[2] <= '9')
            s.param2 = static_cast<uint8_t>(header[2] - '0');
        s.text = token();
        std::string bad;
        if (HoldsCardCodes(s) && !ValidCardCodes(s.text, bad)) {
            // Only this section is lost: it stays in its place as one that does nothing, so the
            // sections after it keep their numbers and the lesson plays on.
            const std::string note =
                "section " + std::to_string(n) + ": the card code \"" + bad + "\" is no card; the section is left out";
            Log("Tutorial: " + note);
            fault += (fault.empty() ? "" : "; ") + note;
            s = tTutAbschnitt();
            // Kind 3 without a parameter falls to the default branch of its commands, and the gate
            // then walks past it.
            s.kind = 3;
        }
        parsed->sections[n++] = s;
    }
    // A lesson without a section would start and wait for ever with no panel.
    if (n == 0) {
        fault = "the file holds no section";
        return false;
    }
    TTutorialState& t = Tutorial();
    for (int k = 0; k < kTutorialSections; ++k)
        t.sections[k] = k < n ? parsed->sections[k] : tTutAbschnitt();
    t.count = n;
    return true;
}

std::string TutorialLessonPath(const std::string& fileName) {
    const std::string folder = ProgramFolder() + "/data/help/";
    const TQLXApplication* app = QLXApp();
    if (app && app->texts.column == 2 && FileExists(folder + "en/" + fileName))
        return folder + "en/" + fileName;
    return folder + fileName;
}

bool TutorialLoadLessons(const std::string& fileName) {
    const std::string path = TutorialLessonPath(fileName);
    std::ifstream in(path, std::ios::binary);
    std::string fault;
    bool ok = false;
    if (!in) {
        fault = "the file is missing";
    } else {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ok = TutorialParseLessons(text, fault);
    }
    if (ok)
        return true;
    TTutorialState& t = Tutorial();
    // A count of 0 marks that no lesson is loaded: the gate, the step back and the section search
    // then have nothing to work on.
    t.count = 0;
    Log("Tutorial: " + path + ": " + fault);
    const TTutorialServices& sv = TutorialServices();
    if (sv.Notice)
        sv.Notice(QLXApp() ? QLXApp()->GetFragment("f_lesson_faulty", fileName) : fileName + ": " + fault);
    return false;
}

// Returns a position counted from 1, leaving 0 for "not found". As t.current counts from 0, the
// result is also the index of the section after the match.
int TutorialFindSection(const std::string& prefix) {
    const TTutorialState& t = Tutorial();
    for (int i = 0; i < t.count; ++i)
        if (t.sections[i].text.compare(0, prefix.size(), prefix) == 0)
            return i + 1;
    return 0;
}

std::string TutorialSectionText(const std::string& prefix) {
    const int n = TutorialFindSection(prefix);
    if (n == 0)
        return std::string();
    const std::string& text = Tutorial().sections[n - 1].text;
    const size_t percent = text.find('%');
    if (percent == std::string::npos)
        return text;
    // Drops the character in front of the first "%" as well: "I. Basics %n" yields "I. Basics",
    // the blank going with the code. A title set directly against the "%" loses its last letter.
    return text.substr(0, percent >= 1 ? percent - 1 : 0);
}

std::string TutorialExpandText(const std::string& textArgument) {
    const TTutorialState& t = Tutorial();
    const int p1 = t.current >= 0 && t.current < t.count ? t.sections[t.current].param1 : 255;
    // The personal codes speak of the seat in the section's first parameter; without one, or when
    // no section is current, they speak of the seat on turn.
    const int ref = p1 == 255 ? cg.gs.akspieler : p1;
    std::string out;
    const std::string& text = textArgument;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[i + 1];
        if (c >= '1' && c <= '9') {
            out += cg.PlayerName(c - '0');
        } else if (c == 'a') {
            out += cg.PlayerName(ref);
        } else if ((c == 'b' || c == 'c' || c == 'd') && ref >= 1 && ref <= kMaxSeats) {
            const int voice = cg.voices[ref];
            out += Frag(kPersonal[c - 'b'][voice >= 4 ? 1 : 0]);
        } else if (c == 'n') {
            // Swallows one following blank, so "Hand.%n Next" starts its new line with "Next" and
            // not with a blank.
            out += '\r';
            if (i + 2 < text.size() && text[i + 2] == ' ')
                ++i;
        } else {
            // An unknown code keeps its "%", and since i is not moved past the next character,
            // that one is read afresh: "5% more" stays as it is, and "%%1" gives "%" and the name
            // of seat 1. %b to %d with a seat out of range come here too.
            out += text[i];
            continue;
        }
        ++i;
    }
    return out;
}

// --- Tutorial mode ------------------------------------------------------------------------------

void TutorialStart() {
    TTutorialState& t = Tutorial();
    const TTutorialServices& sv = TutorialServices();
    // Loaded before the menu or the game is touched, so a faulty lesson file leaves both as they
    // are.
    if (!TutorialLoadLessons(InternalName() + "t.txt"))
        return;
    if (sv.ArrangeMenu)
        sv.ArrangeMenu(true);
    cg.gs.phase = 0;
    // The flag goes up before the new game starts, because the name, option and deal routines
    // below return at once while it is 0.
    cg.gs.tutorial = 1;
    t.narrationStart = t.narrationEnd = -1;
    // Section 0 is set without TutorialAdvance, so its actions have not run yet; the -1 in
    // actionsRanFor makes the first gate call run them.
    t.current = 0;
    t.playerCount = 0;
    t.actionsRanFor = -1;
    t.refSeat = 0;
    if (sv.StartNewGame)
        sv.StartNewGame();
    cg.gs.phase = 0;
    cg.gs.step = 0;
    cg.gs.roundCounter = 0;
    cg.gs.akspieler = 1;
    t.startValues[1] = 1;
    t.startValues[2] = 4;
    t.startValues[3] = 0;
    t.playerCount = 0;
    if (sv.ShapePanelText)
        sv.ShapePanelText(TutorialTextLines(cg.gameType), kTutorialTextScale);
}

int TutorialTextLines(int gameType) {
    if (gameType < 0 || gameType >= kGameTypes)
        return TLessonFigures().textLines;
    return TutorialGameRows(gameType).Figures.textLines;
}

void TutorialEnd() {
    TTutorialState& t = Tutorial();
    const TTutorialServices& sv = TutorialServices();
    if (sv.ArrangeMenu)
        sv.ArrangeMenu(false);
    if (sv.HidePanel)
        sv.HidePanel();
    cg.gs.tutorial = 0;
    if (const TTutorialGameRows& rows = TutorialGameRows(cg.gameType); rows.LessonEnded)
        rows.LessonEnded();
    if (t.narrationEnd > 0) {
        if (sv.SelectMusicAgain)
            sv.SelectMusicAgain();
        // Cleared before ApplyVolumes, so that a volume hook which reads the range finds the
        // narration over.
        t.narrationEnd = 0;
        if (sv.ApplyVolumes)
            sv.ApplyVolumes();
    }
}

void TutorialSetPlayerNames() {
    if (!cg.gs.tutorial)
        return;
    const auto name = [](int seat, const std::string& text, int voice) {
        cg.seatNames[seat] = text;
        cg.gs.identities[seat].name = text;
        if (voice > 0)
            cg.SetVoice(seat, voice);
    };
    const std::vector<TLessonSeatName>& seats = CurrentLessonRows().Figures.seatNames;
    if (seats.empty())
        return;
    for (const TLessonSeatName& s : seats)
        name(s.seat, s.name, s.voice);
    // Comes after the list, so seat 1 carries this name even if the list names it; voice 0 leaves
    // the voice alone.
    name(1, "Spieler 1", 0);
}

void TutorialFixOptions() {
    if (!cg.gs.tutorial)
        return;
    const TTutorialGameRows& rows = TutorialGameRows(cg.gameType);
    if (rows.FixOptions)
        rows.FixOptions();
}

void TutorialFixSeats(int seats) {
    // A seat count given by a lesson (kind 7 without a parameter) outranks the caller's number.
    // The count is kept in two places, cg.seatCount and the global SeatCount, and both are written
    // together.
    const int n = Tutorial().playerCount > 0 ? Tutorial().playerCount : seats;
    cg.seatCount = n;
    SeatCount = n;
}

void TutorialDealSettings() {
    if (!cg.gs.tutorial)
        return;
    if (TutorialServices().DealSettings)
        TutorialServices().DealSettings();
}

void TutorialRandomVoices() {
    for (int seat = 1; seat <= kMaxSeats; ++seat)
        cg.SetVoice(seat, 4 + Random(3));
}

bool TutorialSeatAllowed(int seat) {
    const TTutorialState& t = Tutorial();
    // namedSeats holds 0 for an unused entry, so the test for seat 1 and up keeps seat 0 from
    // matching it.
    return cg.gs.tutorial && seat >= 1 && (seat == t.namedSeats[1] || seat == t.namedSeats[2]);
}

void TutorialPlaceCards(const std::string& codes) {
    TSpieler& hand = TablePile(1);
    // With no codes, the cards already in pile 1 are merely laid out anew. Otherwise pile 11 and
    // piles 1 to 6 are emptied first, and the cards go into pile 1 in the order of the codes, up
    // to kPileSlots.
    if (!codes.empty()) {
        TablePile(11).anzahl = 0;
        for (int s = 1; s <= 6; ++s)
            TablePile(s).anzahl = 0;
        for (size_t i = 0; i + 3 <= codes.size() && hand.anzahl < kPileSlots; i += 3) {
            TCardSlot& slot = hand.slot(hand.anzahl + 1);
            slot = TCardSlot();
            slot.karte = CardOfCode(codes.substr(i, 3));
            hand.anzahl += 1;
        }
    }
    const int n = hand.anzahl;
    const TLessonFigures& f = CurrentLessonRows().Figures;
    // Start and spacing depend on the card count: 3 cards keep 120 and 180, 5 cards give x = 300 -
    // 350 = -50 with 175, and 10 cards give x = -200 with 120. From 12 on the cards lie in rows
    // and the game supplies the spacing.
    float x = 120, spacing = 180;
    if (n == 1)
        x = 320;
    if (n == 2)
        x = 220;
    if (n >= 4 && n <= 9) {
        x = 300.0f - 70 * n;
        spacing = 175;
    } else if (n == 10 || n == 11) {
        x = 300.0f - 50 * n;
        spacing = 120;
    } else if (n >= 12) {
        x = 0;
        spacing = f.wideSpacing;
    }
    const float y = f.handY, z = f.handZ;
    if (f.handShiftX != 0)
        x += f.handShiftX;
    // A scale of 1 skips the rounding, so a fractional spacing is kept as it is; a scale of 0.5
    // turns 175 into 87.5 and then into 88.
    if (f.handSpacingScale != 1)
        spacing = static_cast<float>(std::nearbyint(spacing * f.handSpacingScale));
    hand.anker[0] = x;
    hand.anker[1] = y;
    hand.anker[2] = z;
    hand.anker[3] = 0;
    hand.anker[4] = 0;
    const bool columns4 = n == 16 || (n == 15 && f.fifteenInColumns);
    for (int i = 1; i <= 52 && i <= kPileSlots; ++i) {
        TCardSlot& s = hand.slot(i);
        s.pos[0] = spacing * i;
        s.pos[1] = -100;
        s.pos[2] = 200;
        s.rot[0] = -10;
        s.rot[1] = 0;
        s.rot[2] = 0;
        if (columns4) {
            // Four to a row: card 6 is column 1 of row 1, which gives spacing + 290, -100 and
            // -420.
            s.pos[0] = spacing * ((i - 1) % 4) + 290;
            s.pos[1] = ((i - 1) / 4) * 100.0f - 200;
            s.pos[2] = ((i - 1) / 4) * 400.0f - 820;
        } else if (n >= 12) {
            // Eight to a row: card 10 is column 1 of row 1 and starts at spacing - 90. With
            // wideRowsNearer the other two coordinates are replaced, so row 0 moves from -200 and
            // -820 to -180 and -620.
            const int row = (i - 1) / 8;
            s.pos[0] = spacing * ((i - 1) % 8) - 90;
            s.pos[1] = row * 100.0f - 200;
            s.pos[2] = row * 400.0f - 820;
            if (f.wideRowsNearer) {
                s.pos[1] = row * 80.0f - 180;
                s.pos[2] = row * 400.0f - 620;
                s.rot[1] = 20;
            }
        } else if (n == 10 || n == 11) {
            s.rot[1] = 10;
            s.pos[2] = 50.0f * i - 300;
        }
    }
    const TTutorialGameRows& rows = CurrentLessonRows();
    if (rows.HandLayout)
        rows.HandLayout(n);
    handsyncfromcards(hand);
}

namespace {
// Lays `card` into slot `at` of `pile`. In a game whose lessons keep the deck whole, a slot that
// held a card swaps with the named card where it lies on the table (any pile but the mirror pile
// 14, and none of the slots laid before in this lay), so the covered card takes the named card's
// place; elsewhere, or where the named card lies nowhere, the slot simply takes the named card.
void LayNamedCard(int pile, int at, TKarte card, int heldBefore, const std::vector<std::pair<int, int>>& laid) {
    TSpieler& p = TablePile(pile);
    // Slots above heldBefore held no card of the pile; swapping what is left in them would bring a
    // stray card onto the table.
    if (TutorialGameRows(cg.gameType).layKeepsDeck && at <= heldBefore) {
        const TKarte covered = p.slot(at).karte;
        auto isLaid = [&laid](int q, int i) {
            return std::find(laid.begin(), laid.end(), std::make_pair(q, i)) != laid.end();
        };
        // The first match in pile order wins. With two copies of a card in play, the laid list
        // keeps a second "101" from pulling the first one back out of its slot.
        for (int q = 1; q <= kPileRecords; ++q) {
            if (q == 14)
                continue;
            TSpieler& other = TablePile(q);
            for (int i = 1; i <= other.anzahl; ++i) {
                if ((q == pile && i == at) || isLaid(q, i))
                    continue;
                const TKarte k = other.slot(i).karte;
                if (k.rank == card.rank && k.suit == card.suit) {
                    p.slot(at).karte = k;
                    other.slot(i).karte = covered;
                    if (q != pile)
                        handsyncfromcards(other);
                    return;
                }
            }
        }
    }
    p.slot(at).karte = card;
}
}  // namespace

void TutorialSetPile(int pile, const std::string& codes) {
    TSpieler& p = TablePile(pile);
    // The old count is kept and p.anzahl changes after the loop, because LayNamedCard searches the
    // pile's old cards for swaps. At the end the pile holds as many cards as codes were laid,
    // counted from slot 1.
    const int heldBefore = p.anzahl;
    std::vector<std::pair<int, int>> laid;
    int n = 0;
    for (size_t i = 0; i + 3 <= codes.size() && n < kPileSlots; i += 3) {
        ++n;
        LayNamedCard(pile, n, CardOfCode(codes.substr(i, 3)), heldBefore, laid);
        laid.emplace_back(pile, n);
    }
    p.anzahl = n;
    handsyncfromcards(p);
}

void TutorialSetTopCards(int pile, const std::string& codes) {
    TSpieler& p = TablePile(pile);
    const int heldBefore = p.anzahl;
    std::vector<std::pair<int, int>> laid;
    // Works from the top down and leaves the count unchanged: in a pile of 32, "101213" puts 101
    // into slot 32 and 213 into slot 31. An "s" move takes the slot at the count, so the first
    // code is taken first. Codes left over once slot 1 is filled are ignored.
    int k = p.anzahl;
    for (size_t i = 0; i + 3 <= codes.size() && k >= 1; i += 3) {
        LayNamedCard(pile, k, CardOfCode(codes.substr(i, 3)), heldBefore, laid);
        laid.emplace_back(pile, k);
        --k;
    }
    handsyncfromcards(p);
}

void TutorialShowSkatButtons() {
    const TTutorialGameRows& rows = TutorialGameRows(cg.gameType);
    if (rows.AfterSnapshot)
        rows.AfterSnapshot();
}

void TutorialResetLabels(bool after) {
    const TTutorialGameRows& rows = TutorialGameRows(cg.gameType);
    if (rows.ResetLabels)
        rows.ResetLabels(after);
}

// --- Step engine --------------------------------------------------------------------------------

int TutorialProgress() {
    // One number for a point in the game: phase 3 with step 20 gives 2520, which a kind 1 section
    // can wait for. Phase 3 starts at 2500, so phase 4 is at 3000 and the later ones follow by
    // thousands. Above phase 10 just the step counts.
    static const int kBase[] = {0, 1000, 2000, 2500, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    const int phase = cg.gs.phase;
    return (phase <= 10 ? kBase[phase] : 0) + cg.gs.step;
}

int TutorialLessonStartSnapshot(int current) {
    const TTutorialState& t = Tutorial();
    if (current < 1 || current >= t.count)
        return -1;
    // The lesson title stands in the section before current. Lessons III to V share the index
    // right after the title of lesson I; the prefix "I." cannot match "III." because its second
    // character must be a dot. TutorialStepBack passes over a negative snapshot number, so -1 can
    // serve there as "no preference".
    const std::string& header = t.sections[current - 1].text;
    for (const char* lesson : {"III.", "IV.", "V."})
        if (header.rfind(lesson, 0) == 0) {
            const int first = TutorialFindSection("I.");  // position of lesson I's header, 1-based
            return first > 0 ? first : -1;
        }
    return -1;
}

void TutorialShowNext() {
    if (TutorialServices().ShowNextButtons)
        TutorialServices().ShowNextButtons(true);
}

void TutorialHideNext() {
    if (TutorialServices().ShowNextButtons)
        TutorialServices().ShowNextButtons(false);
}

// Enters the next section. Kinds that act at once run here; 1 and 6 are left to wait in the gate,
// and for 5 the cleared refSeat tells the gate that the move is still to be made. Actions may call
// back into this function, so t.current can be further on when it returns.
void TutorialAdvance() {
    TTutorialState& t = Tutorial();
    t.current += 1;
    if (t.current >= t.count) {
        // After the last section the lesson ends as its end button ends it.
        t.current = t.count;
        const TTutorialServices& sv = TutorialServices();
        if (sv.EndLessonButton)
            sv.EndLessonButton();
        else
            TutorialEnd();
        return;
    }
    const uint8_t kind = t.sections[t.current].kind;
    if (TutorialServices().EnteringSection)
        TutorialServices().EnteringSection(t.current);
    if (kind == 2 || kind == 3 || kind == 4 || kind == 7 || kind == 8 || kind == 9)
        TutorialSectionActions();
    else if (kind == 5)
        t.refSeat = 0;
}

void TutorialButtonClick(int button) {
    TTutorialState& t = Tutorial();
    if (button == 1) {
        t.chipReset = 0;
        TutorialHideNext();
        TutorialAdvance();
    } else if (button == 2) {
        t.chipReset = 0;
        TutorialStepBack();
    } else if (button == 3) {
        if (TutorialServices().EndLessonButton)
            TutorialServices().EndLessonButton();
    }
}

void TutorialStepBack() {
    TTutorialState& t = Tutorial();
    if (t.count <= 0)
        return;
    TutorialResetLabels(false);
    const auto landed = [&] {
        const tTutAbschnitt& s = t.sections[t.current];
        // Narration commands passed on the way back are run again, since the texts take their
        // sound from the stored range.
        if (s.kind == 3 && s.param1 == 7)
            RunNarration(s);
    };
    const auto kindIn = [&](std::initializer_list<int> kinds) {
        for (int k : kinds)
            if (t.sections[t.current].kind == k)
                return true;
        return false;
    };
    // After the last section current equals count, which is no index of a loaded section.
    t.current = std::min(t.current, t.count - 1);
    // Back to the text before the current one; never below the first section.
    do {
        // The first loop finds the text on show or the last click wait, the second the text before
        // it. With kinds 2, 6, 2, 6 and current at 3, they stop at 2 and then at 0. With kinds 2,
        // 6, 1 and current at 2, the first stop is the 6, so the text last read is shown again.
        if (t.current <= 0)
            break;
        --t.current;
        landed();
    } while (!kindIn({2, 4, 6}));
    do {
        if (t.current <= 0)
            break;
        --t.current;
        landed();
    } while (!kindIn({2, 4}));
    const std::string code = GameNames().code[cg.gameType];
    const std::string base = ProgramFolder() + "/data/help/tut";
    int chosen = -1;
    const TTutorialGameRows& rows = TutorialGameRows(cg.gameType);
    const int preferred = rows.PreferredSnapshot ? rows.PreferredSnapshot(t.current) : -1;
    // The game's preference goes first, then the snapshot of the target section, then its
    // neighbours: for target 12 without a preference that is 12, 11, 13. LoadGame gets the name
    // without the extension used in this test.
    for (int n : {preferred, t.current, t.current - 1, t.current + 1})
        if (n >= 0 && FileExists(base + std::to_string(n) + "." + code)) {
            chosen = n;
            break;
        }
    if (chosen >= 0) {
        cg.LoadGame(base + std::to_string(chosen));
    } else {
        const std::string message = "Error: File " + base + std::to_string(t.current) + "." + code + " is missing.";
        Log("Tutorial: " + message);
        if (TutorialServices().MessageBox)
            TutorialServices().MessageBox(message, "");
    }
    // The gate hides the Next button while this flag is set, so one left over from the game or the
    // snapshot would hold the button back.
    cg.gs.removal.flag = 0;
    cg.NewGame();
    if (t.chipReset && TutorialServices().SetupChipStacks)
        for (int seat = 1; seat <= kMaxSeats; ++seat)
            TutorialServices().SetupChipStacks(seat, 0);
    TutorialResetLabels(true);
    TutorialDealSettings();
    // Set one before the target so that TutorialAdvance enters it as new. A narration command
    // standing directly before the text is run on the way; for target 0 the position is -1 for a
    // moment, hence the test.
    t.current -= 1;
    if (t.current >= 0)
        landed();
    t.actionsRanFor = -1;
    t.refSeat = 0;
    TutorialAdvance();
}

void TutorialSectionActions() {
    TTutorialState& t = Tutorial();
    if (t.current < 0 || t.current >= t.count)
        return;
    // Noted before the actions, because some of them advance and run the next section's actions
    // from in here; noting it afterwards would overwrite the newer number.
    t.actionsRanFor = t.current;
    const tTutAbschnitt s = t.sections[t.current];
    const TTutorialServices& sv = TutorialServices();
    const auto skip = [&](const std::string& why) {
        Log("Tutorial: section " + std::to_string(t.current) + " skipped: " + why);
        TutorialAdvance();
    };
    const auto filtered = [&](const std::string& text) { return sv.FilterText ? sv.FilterText(text) : text; };
    int n = 0;
    switch (s.kind) {
        case 2:
            // 255 means no seat and becomes 0, which TutorialSeatAllowed does not accept. The text
            // itself does not wait: the gate passes on, and a kind 1 or 6 section behind it holds
            // the lesson.
            t.namedSeats[1] = s.param1 == 255 ? 0 : s.param1;
            t.namedSeats[2] = s.param2 == 255 ? 0 : s.param2;
            RequestNarrationPart();
            TutorialHideNext();
            if (sv.ShowPanelText)
                sv.ShowPanelText(TextColorCode(2) + TutorialExpandText(filtered(s.text)));
            break;
        case 3:
            switch (s.param1) {
                case 1:
                    TutorialSetTopCards(11, s.text);
                    break;
                case 2:
                    cg.gs.roundCounter += 1;
                    cg.SelectGame(cg.gameType, 1, false);
                    break;
                case 3:
                    // Once emptied, pile 12 counts as holding nothing, so LayNamedCard writes the
                    // cards without swapping; command 5 lays over the cards the pile still has.
                    TablePile(12).anzahl = 0;
                    TablePile(13).anzahl = 0;
                    TutorialSetPile(12, s.text);
                    // The meld groups follow the emptied meld pile, or a snapshot taken now
                    // would name groups the pile no longer holds.
                    k12.Clear();
                    if (CtlServices().RebuildMeldGroups)
                        CtlServices().RebuildMeldGroups();
                    break;
                case 4:
                    cg.SelectGame(cg.gameType, 0, false);
                    t.startValues[3] = 0;
                    break;
                case 5:
                    TutorialSetPile(12, s.text);
                    break;
                case 6:
                    if (sv.EndLessonButton)
                        sv.EndLessonButton();
                    break;
                case 7:
                    RunNarration(s);
                    break;
                default:
                    break;
            }
            break;
        case 4:
            if (sv.HidePanel)
                sv.HidePanel();
            if (sv.KeyboardFocusOff)
                sv.KeyboardFocusOff();
            RequestNarrationPart();
            if (sv.MessageBox)
                sv.MessageBox(TutorialExpandText(filtered(s.text)), Frag("f_tutorialtitel"));
            break;
        case 5:
            if (!ScriptedMove(s.text))
                skip("the move \"" + s.text + "\" is none");
            break;
        case 7:
            if (s.param1 == 9) {
                if (sv.LayoutTable)
                    sv.LayoutTable();
                if (sv.SetupChipStacks)
                    for (int seat = 1; seat <= kMaxSeats; ++seat)
                        sv.SetupChipStacks(seat, 1);
            } else if (s.param1 >= 1 && s.param1 <= 8) {
                TutorialSetPile(s.param1, s.text);
            } else if (s.param1 == 255) {
                if (!ParseNumber(s.text, n)) {
                    skip("\"" + s.text + "\" is no seat count");
                    break;
                }
                // Stored before the start, as TutorialFixSeats reads it to settle the number of
                // seats.
                t.playerCount = n;
                StartFixedGame();
            }
            break;
        case 8:
            if (s.param1 >= 1 && s.param1 <= 8)
                t.labels[s.param1] = s.text.substr(0, 32);
            break;
        case 9:
            if (s.param1 == 9) {
                TutorialPlaceCards(s.text);
                cg.gs.phase = 9;
                TutorialShowSkatButtons();
            } else if (s.param1 == 1) {
                t.playerCount = 0;
                std::string name = s.text;
                while (!name.empty() && (name.back() == '\r' || name.back() == '\n' || name.back() == ' '))
                    name.pop_back();
                if (!name.empty()) {
                    if (sv.MakeSnapshot)
                        sv.MakeSnapshot(name);
                    else if (!cg.LoadGame(ProgramFolder() + "/data/help/" + name))
                        Log("Tutorial: the snapshot " + name + " does not load");
                    // Raised again because a loaded game may come with the flag down, and the deal
                    // settings below depend on it. AfterSnapshot runs before NewGame,
                    // AfterLessonLoad after it.
                    cg.gs.tutorial = 1;
                    TutorialShowSkatButtons();
                    cg.NewGame();
                    const TTutorialGameRows& rows = TutorialGameRows(cg.gameType);
                    if (rows.AfterLessonLoad)
                        rows.AfterLessonLoad();
                    TutorialDealSettings();
                    if (name == "tl1")
                        TutorialRandomVoices();
                    // Moves on by itself; the gate then sees a changed position and does not
                    // advance a second time.
                    TutorialAdvance();
                }
            } else if (s.param1 == 255) {
                StartFixedGame();
            }
            break;
        default:
            break;
    }
}

// Returns true while the game still has to reach an awaited point or a scripted move is pending,
// and false where the lesson shows, waits or moves on. With no lesson loaded it is false as well.
bool TutorialGate() {
    TTutorialState& t = Tutorial();
    if (t.current < 0 || t.current >= t.count) {
        if (t.count > 0 && t.current >= t.count)
            TutorialAdvance();
        return false;
    }
    const tTutAbschnitt& s = t.sections[t.current];
    // While a bubble shows or a removal is under way, the Next button stays hidden even if the
    // lesson is ready; a later call shows it.
    const bool holdButtons = cg.gs.bubbleShowing != 0 || cg.gs.removal.flag != 0;
    switch (s.kind) {
        case 1: {
            bool holds = false;
            int n = 0;
            // The first character picks the test: "a3" waits for seat 3 to be on turn, "07" for a
            // prompt kind whose TutorialDigitValue is 7, and "2520" for phase 3 at step 20.
            if (!s.text.empty() && s.text[0] == 'a') {
                holds = s.text.size() >= 2 && IsDigit(s.text[1]) && s.text[1] - '0' == cg.gs.akspieler;
            } else if (!ParseNumber(s.text, n)) {
                Log("Tutorial: section " + std::to_string(t.current) + " skipped: \"" + s.text + "\" is no number");
                TutorialAdvance();
                return false;
            } else if (!s.text.empty() && s.text[0] == '0') {
                holds = n == TutorialDigitValue(static_cast<uint8_t>(cg.gs.promptKind));
            } else {
                holds = n == TutorialProgress();
            }
            // Reaching the point does not advance the lesson; that is left to the Next button
            // through TutorialButtonClick.
            if (holds) {
                if (holdButtons)
                    TutorialHideNext();
                else
                    TutorialShowNext();
                return false;
            }
            TutorialHideNext();
            return true;
        }
        case 2:
        case 3:
        case 4:
        case 7:
        case 8:
        case 9: {
            // A section runs its actions once per entry: an advance ran them already.
            const int at = t.current;
            if (t.actionsRanFor != at)
                TutorialSectionActions();
            // Actions that advanced on their own have changed the position, and another step here
            // would leave out a section.
            if (t.current == at)
                TutorialAdvance();
            return false;
        }
        case 5: {
            const TTutorialGameRows& rows = TutorialGameRows(cg.gameType);
            // The move waits until the game asks for one. The reference values are taken before it
            // is submitted, so a change that happens during the submit is noticed too.
            if (t.refSeat == 0 && cg.gs.promptState == psAwaiting) {
                t.refSeat = cg.gs.akspieler;
                t.refStep = cg.gs.step;
                t.refPromptKind = cg.gs.promptKind;
                t.refPhase = cg.gs.phase;
                t.refMark = rows.MoveMark ? rows.MoveMark() : 0;
                TutorialHideNext();
                const int at = t.current;
                TutorialSectionActions();
                if (t.current != at)
                    return false;
            }
            if (t.refSeat != 0) {
                // One difference is enough to count the move as carried out. MoveMark serves games
                // where a move can leave seat, step, prompt kind and phase as they were.
                if (cg.gs.akspieler != t.refSeat || cg.gs.step != t.refStep || cg.gs.promptKind != t.refPromptKind ||
                    cg.gs.phase != t.refPhase || (rows.MoveMark && rows.MoveMark() != t.refMark)) {
                    t.refSeat = 0;
                    TutorialAdvance();
                    return false;
                }
            }
            return true;
        }
        case 6:
            if (holdButtons)
                TutorialHideNext();
            else
                TutorialShowNext();
            return false;
        default:
            // A kind without a case, such as 0, is passed over so that the lesson cannot stall on
            // it.
            TutorialAdvance();
            return false;
    }
}

void InstallTutorialController() {
    TControllerServices& sv = CtlServices();
    sv.TutorialGate = [] { return TutorialGate(); };
    sv.TutorialSetPlayerNames = [] { TutorialSetPlayerNames(); };
    sv.TutorialFixOptions = [] { TutorialFixOptions(); };
}
