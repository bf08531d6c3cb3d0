/*
 * Reads the player's moves out of a lesson's text, makes them through the game controller and can
 * walk a whole lesson without a person at the table. LessonPlayerMoves turns the text into lists
 * of moves keyed by section number; LessonPlayerMove carries out one of them on the global game
 * state. WalkLesson joins the two: it starts a lesson, runs it frame by frame, makes the moves of
 * the current section once the player's prompt has settled, and clicks the panel's next button
 * when that is visible. Problems are collected in the result, and they do not stop a lesson that
 * still advances.
 */
#include "tools/lessondriver.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/tutorial.h"
#include "games/canasta/romme.h"
#include "shell/diagcreate.h"
#include "shell/factory.h"
#include "shell/optdialogs.h"
#include "shell/unit1.h"
#include "table/glu.h"

void StartLessonForm(Tglapp& app) {
    app.SetLanguage("deutsch", 1);
    app.LoadFragments();
    app.LoadMessages();
    app.diagcreate();
    LoadPresetsWithoutState(app);
}

// Cuts the text at each '#' and files the moves under half the piece's number: pieces 0 and 1
// belong to section 0, pieces 6 and 7 to section 3. The key has to agree with Tutorial().current,
// by which WalkLesson looks the moves up. Sections without moves get no entry.
std::map<int, std::vector<std::string>> LessonPlayerMoves(const std::string& text) {
    std::map<int, std::vector<std::string>> moves;
    int token = 0;
    size_t from = 0;
    // The bound includes text.size(), so a text ending in '#' still yields its last, empty piece;
    // the step past the final piece then ends the loop.
    while (from <= text.size()) {
        size_t hash = text.find('#', from);
        if (hash == std::string::npos)
            hash = text.size();
        const std::string t = text.substr(from, hash - from);
        for (size_t at = t.find("/>"); at != std::string::npos; at = t.find("/>", at + 2)) {
            // A move runs to the end of its line or of the piece. Stopping at '\r' as well keeps a
            // carriage return out of the move's last word.
            size_t end = t.find_first_of("\r\n", at);
            std::string move = t.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
            while (!move.empty() && move.front() == ' ')
                move.erase(0, 1);
            while (!move.empty() && move.back() == ' ')
                move.pop_back();
            if (!move.empty())
                moves[token / 2].push_back(move);
        }
        ++token;
        from = hash + 1;
    }
    return moves;
}

namespace {

// The first digit is the suit and the other two are the rank: "312" becomes suit 3, rank 12. A
// code of any other length gives a default card; whether the characters are digits is not checked.
TKarte CodeCard(const std::string& code) {
    if (code.size() != 3)
        return TKarte();
    return makek((code[1] - '0') * 10 + (code[2] - '0'), code[0] - '0');
}

// The slot of a card (by rank and suit) in a pile, skipping slots already taken; 0 when none.
int SlotOfCard(int pile, TKarte card, const std::vector<int>& taken = {}) {
    const TSpieler& p = TablePile(pile);
    for (int i = 1; i <= p.anzahl; ++i) {
        const TKarte& k = p.slot(i).karte;
        // Slots already taken are passed over so that a code naming the same card twice finds two
        // different slots.
        bool used = false;
        for (int t : taken)
            used = used || t == i;
        if (!used && k.rank == card.rank && k.suit == card.suit)
            return i;
    }
    return 0;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;)
        w.push_back(x);
    return w;
}

}  // namespace

// Makes one of the player's moves; false with a reason when it cannot be made.
bool LessonPlayerMove(const std::string& move, std::string& why) {
    const std::vector<std::string> w = Words(move);
    // A blank move counts as made. For the others, true means that the move was handed to the
    // game; whether the game accepted it is not looked at here.
    if (w.empty())
        return true;
    // A missing word or one that is not a number reads as 0.
    const auto number = [&](size_t i) { return i < w.size() ? std::atoi(w[i].c_str()) : 0; };
    if (w[0] == "take") {
        const int pile = number(1);
        // The slot submitted is the pile's last one: 20 for a pile of 20 cards, 0 for an empty
        // pile.
        cg.SubmitMove(mkTakeCard, pile, TablePile(pile).anzahl, nullptr, false, false);
    } else if (w[0] == "answer") {
        cg.SubmitMove(mkAnswer, 0, number(1), nullptr, false, false);
    } else if (w[0] == "select") {
        const std::string codes = w.size() >= 2 ? w[1] : std::string();
        THand sel;
        std::vector<int> taken;
        // Codes stand together without a separator, three characters each: "312105" is 312 and
        // 105. An incomplete tail is ignored.
        for (size_t i = 0; i + 3 <= codes.size(); i += 3) {
            const TKarte c = CodeCard(codes.substr(i, 3));
            const int slot = SlotOfCard(1, c, taken);
            if (slot == 0) {
                // Returns before anything is marked or submitted, so a selection with one missing
                // card leaves the hand as it was.
                why = "card " + codes.substr(i, 3) + " is not in the player's hand";
                return false;
            }
            taken.push_back(slot);
            handaddk(sel, TKarte{c.rank, c.suit, static_cast<uint16_t>(slot)});
        }
        // In this game the selection lives in the hand's own slots. Every slot is written, the
        // unchosen ones with 0, so that an earlier selection does not linger.
        if (cg.gameType == gtRomme) {
            TSpieler& hand = TablePile(1);
            for (int i = 1; i <= hand.anzahl; ++i) {
                bool chosen = false;
                for (int t : taken)
                    chosen = chosen || t == i;
                TCardSlot& c = hand.slot(i);
                c.bewegt = chosen ? 1 : 0;
                c.animart = chosen ? 1 : 0;
                c.hubphase = 0;
            }
            RommeUpdateSelection();
        } else {
            cg.gs.canSelhand = sel;
            cg.SubmitMove(mkSelection, 0, 0, &sel, false, false);
        }
    } else if (w[0] == "layoff" || w[0] == "pick") {
        const int pile = number(1);
        const int slot = w.size() >= 3 ? SlotOfCard(pile, CodeCard(w[2])) : 0;
        if (slot == 0) {
            why = "no card " + (w.size() >= 3 ? w[2] : std::string()) + " in pile " + std::to_string(pile);
            return false;
        }
        cg.SubmitMove(mkTakeCard, pile, slot, nullptr, false, false);
    } else if (w[0] == "discard") {
        const int slot = w.size() >= 2 ? SlotOfCard(1, CodeCard(w[1])) : 0;
        if (slot == 0) {
            why = "card " + (w.size() >= 2 ? w[1] : std::string()) + " is not in the player's hand";
            return false;
        }
        cg.SubmitMove(mkPlayCard, 0, slot, nullptr, false, false);
    } else if (w[0] == "draw") {
        // A card drawn from another seat's hand (Old Maid): the seat and the card's place in it.
        const int seat = number(1);
        // The seat is checked before the search, so a missing or wrong number ends as "no card"
        // instead of asking for a pile outside 1 to 6.
        const int slot = w.size() >= 3 && seat >= 1 && seat <= 6 ? SlotOfCard(seat, CodeCard(w[2])) : 0;
        if (slot == 0) {
            why = "no card " + (w.size() >= 3 ? w[2] : std::string()) + " in hand " + std::to_string(seat);
            return false;
        }
        cg.SubmitMove(mkPlayCard, seat, slot, nullptr, false, false);
    } else {
        why = "unknown move \"" + move + "\"";
        return false;
    }
    return true;
}

namespace {

// A file that cannot be opened gives an empty string, from which LessonPlayerMoves makes an empty
// map.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TLessonWalkResult WalkLesson(Tglapp& app, int menuGame, int lesson, const std::string& snapshotFolder,
                             const std::function<void()>& tick, bool trace) {
    TLessonWalkResult r;
    const TShellDialogs& s = ShellDialogs();
    // The names of a variant played before (Sechsundsechzig's in Schnapsen's slot) go first.
    resetGameNames(app);
    SelectMenuGame(app, menuGame, 0);
    const std::string file = GameNames().internal[menuGame] + "t.txt";
    const std::map<int, std::vector<std::string>> moves = LessonPlayerMoves(ReadAll(TutorialLessonPath(file)));

    TTutorialServices& sv = TutorialServices();
    // The services are shared by the whole program. The functions installed below refer to the
    // local r, so each return from here on must first put the kept ones back.
    const TTutorialServices kept = sv;
    sv.MessageBox = [&r, kept](const std::string& text, const std::string& caption) {
        if (text.rfind("Error: File", 0) == 0)
            r.problems.push_back(text);
        if (kept.MessageBox)
            kept.MessageBox(text, caption);
    };
    if (!snapshotFolder.empty()) {
        const auto save = [&r, snapshotFolder](const std::string& name) {
            // SaveGame returning true is taken as failure.
            if (cg.SaveGame(snapshotFolder + "/" + name, name, true))
                r.problems.push_back("the snapshot " + name + " could not be saved");
            else
                r.snapshots.push_back(name + "." + GameNames().code[cg.gameType]);
        };
        sv.MakeSnapshot = save;
        sv.EnteringSection = [save](int section) {
            // Only sections of kind 2 or 4 are saved on entry, section 7 for example as "tut7".
            const uint8_t kind = Tutorial().sections[section].kind;
            if (kind == 2 || kind == 4)
                save("tut" + std::to_string(section));
        };
    }

    app.OpenLessonDialog();
    app.ClickElement(s.tutorialMenu, s.lessonButtons[lesson]);
    if (!cg.gs.tutorial) {
        r.problems.push_back("the lesson did not start");
        sv = kept;
        return r;
    }
    int last = -1, idle = 0, movesFor = -1, settle = 0;
    size_t next = 0;
    // The limit ends the walk even if the lesson keeps moving between sections; r.ended then stays
    // false.
    for (; r.frames < 300000; ++r.frames) {
        tick();
        app.Raise(evFrame, -2);
        if (!cg.gs.tutorial) {
            if (trace)
                std::printf("lesson ended at section %d: phase %d step %d menu mode %d\n", Tutorial().current,
                            int(cg.gs.phase), int(cg.gs.step), int(MenuButtonMode));
            r.ended = true;
            break;
        }
        const TTutorialState& t = Tutorial();
        if (t.current != last) {
            // A step back enters earlier sections again: their moves are made again.
            if (t.current < last)
                movesFor = -1;
            last = t.current;
            idle = 0;
            // Counts entries, so a section entered again after a step back counts twice.
            ++r.sectionsSeen;
            if (trace && t.current < t.count)
                std::printf("[%d seats] section %d kind %d seat %d phase %d step %d prompt %d: %.50s\n", int(SeatCount),
                            t.current, int(t.sections[t.current].kind), int(cg.gs.akspieler), int(cg.gs.phase),
                            int(cg.gs.step), int(cg.gs.prompt.code), t.sections[t.current].text.c_str());
            if (trace && t.current < t.count)
                for (int seat : {1, 2, 3, 4, 12}) {
                    if (seat != 12 && seat > SeatCount)
                        continue;
                    std::printf("  %s %d:", seat == 12 ? "pile" : "seat", seat);
                    // Suit and two-digit rank, the same form that CodeCard reads, so traced cards
                    // can be compared with the codes in the moves.
                    for (int i = 1; i <= TablePile(seat).anzahl; ++i)
                        std::printf(" %d%02d", int(TablePile(seat).slot(i).karte.suit),
                                    int(TablePile(seat).slot(i).karte.rank));
                    std::printf("\n");
                }
        } else if (++idle > 30000) {
            // The idle count starts again at each new section and after each move, so this means
            // over 30000 frames with neither.
            r.problems.push_back("the lesson stalls at section " + std::to_string(t.current));
            break;
        }
        const auto found = moves.find(t.current);
        // next counts within the section held in movesFor. If section 5 had the last moves and the
        // lesson steps back from 6 to 5, only the reset above makes this condition true again;
        // otherwise next would still stand at the end of the list.
        if (found != moves.end() && movesFor != t.current) {
            movesFor = t.current;
            next = 0;
        }
        const bool flying = CtlServices().CardsFlying && CtlServices().CardsFlying();
        const bool ready = cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting && !flying;
        // The ready frames must follow one another: a single frame with a flying card or another
        // seat's turn starts the count from 0.
        settle = ready ? settle + 1 : 0;
        if (found != moves.end() && next < found->second.size() && settle >= 3) {
            std::string why;
            if (trace)
                std::printf("  player: %s\n", found->second[next].c_str());
            // A move that fails is noted and passed over, not tried again.
            if (!LessonPlayerMove(found->second[next], why))
                r.problems.push_back("section " + std::to_string(t.current) + ": " + why);
            if (trace)
                std::printf("    meld pile %d cards, prompt %d, hand %d cards\n", TablePile(12).anzahl,
                            int(cg.gs.prompt.code), TablePile(1).anzahl);
            // A choice of cards goes with the move that uses it, as a click on a button follows
            // the raised cards.
            if (found->second[next].rfind("select", 0) == 0 && next + 1 < found->second.size()) {
                // The following move is made in the same frame, without waiting for the prompt to
                // settle again.
                ++next;
                if (trace)
                    std::printf("  player: %s\n", found->second[next].c_str());
                if (!LessonPlayerMove(found->second[next], why))
                    r.problems.push_back("section " + std::to_string(t.current) + ": " + why);
            }
            ++next;
            settle = 0;
            idle = 0;
            continue;
        }
        // Reached only in frames without a player's move.
        const TQLXElement* nextButton = app.Element(s.tutorialPanel, s.tutorialNext);
        if (nextButton && nextButton->visible)
            app.ClickElement(s.tutorialPanel, s.tutorialNext);
    }
    sv = kept;
    return r;
}
