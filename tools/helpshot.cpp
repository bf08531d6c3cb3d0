// Pictures of the help, the hints and a lesson as a player meets them in the collection edition,
// through the real main form offscreen with clicks fed through the platform's event queue:
//
//   helpshot <program folder> <out folder> [--size WxH] [--game NAME] [--lesson N] [--help WORD]
//
// --game names the game by the name of its help file ("war", "oldmaid", "nlpoker", "plpoker",
// "slpoker", ...); a name no game has is refused. Its lesson N (1 unless told; 0: none) is walked
// instead of Zurizud's lesson I, and the pictures end with the lesson; --help WORD first shows that
// game's help as below, searching for WORD. A switch the tool does not know is refused.
//
// The search word is typed into the search field key by key, as the player's keyboard delivers it
// (in the program's Windows-1252, so that "Stöck" is one word with its umlaut). A search with no,
// one or many hits each leaves the dialog where the player can search again; the number of hits
// is printed.
//
// Zurizud from the main menu; "Extras" -> "Hilfe": help_contents.png, a search with hits
// (help_search.png) and one without (help_nohits.png); "Extras" -> the lesson dialog (lessons.png)
// -> lesson I, a picture at each text of the panel (lesson_<section>.png) and before each of the
// player's moves (lesson_<section>_move<n>.png; the moves are those the lesson file names); then a
// game: the hint panel of the first prompt of the player's turn (hint.png) and, after it is closed,
// F1 (hint_f1.png).
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "core/tutorial.h"
#include "framework/qlxrandom.h"
#include "games/games.h"
#include "core/help.h"
#include "platform/encoding.h"
#include "platform/keys.h"
#include "platform/ticks.h"
#include "platform/window.h"
#include "shell/diagcreate.h"
#include "shell/exceptions.h"
#include "shell/sink_menus.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/scene/midgame.h"
#include "tools/lessondriver.h"

namespace {

bool Centre(const Tglapp& app, int dialog, int element, int& x, int& y) {
    const TQLXDialog* d = app.Dialog(dialog);
    const TQLXElement* e = app.Element(dialog, element);
    if (!d || !e || !d->visible || !e->visible)
        return false;
    x = static_cast<int>((d->x + e->x + e->width / 2.0) / 807.0 * app.viewportWidth);
    y = static_cast<int>((d->y + e->y + e->height / 2.0) / 607.0 * app.viewportHeight);
    return true;
}

void Push(plat::EvKind kind, int x, int y, int vk = 0) {
    plat::Event ev;
    ev.kind = kind;
    ev.x = x;
    ev.y = y;
    ev.vk = vk;
    ev.button = plat::mbLeft;
    ev.shift = kind == plat::EvKind::MouseDown ? plat::ssLeft : 0;
    plat::PushEvent(ev);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: helpshot <program folder> <out folder> [--size WxH]\n");
        return 2;
    }
    int width = 1280, height = 720;
    std::string lessonGame, helpWord = "Zurizud";
    bool gameHelp = false;
    int lesson = 1;
    for (int i = 3; i < argc; i += 2) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "helpshot: %s wants a value\n", a.c_str());
            return 2;
        }
        if (a == "--size") {
            if (std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2 || width < 320 || height < 240) {
                std::fprintf(stderr, "helpshot: --size is WxH, at least 320x240\n");
                return 2;
            }
        } else if (a == "--game") {
            lessonGame = argv[i + 1];
        } else if (a == "--lesson") {
            lesson = std::atoi(argv[i + 1]);
            if (lesson < 0 || lesson > 5 || std::to_string(lesson) != argv[i + 1]) {
                std::fprintf(stderr, "helpshot: --lesson is 0 (none) or 1 to 5\n");
                return 2;
            }
        } else if (a == "--help") {
            gameHelp = true;
            helpWord = argv[i + 1];
        } else {
            std::fprintf(stderr, "helpshot: unknown switch %s\n", a.c_str());
            return 2;
        }
    }
    // The game by the name of its help file: the Poker variants by theirs, each behind its own
    // button after Poker's.
    int game = gtCanasta, variant = 0;
    if (!lessonGame.empty()) {
        const char* variants[3] = {"nlpoker", "plpoker", "slpoker"};
        game = lessonGame == "poker" ? -1 : GameTypeByInternalName(lessonGame);
        for (int v = 0; v < 3; ++v)
            if (lessonGame == variants[v]) {
                game = gtPoker;
                variant = v;
            }
        if (game < 0) {
            std::fprintf(stderr, "helpshot: no game is named \"%s\"\n", lessonGame.c_str());
            return 2;
        }
    } else if (lesson == 0) {
        std::fprintf(stderr, "helpshot: --lesson 0 goes with --game\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path out = std::filesystem::absolute(argv[2]);
    std::filesystem::create_directories(out);
    if (chdir(argv[1]) != 0)
        return 1;
    InstallErrorLog();
    InstallTableEngine();
    RegisterGames();
    int status = 0;
    {
        auto app = std::make_unique<Tglapp>(true, static_cast<uint8_t>(18));
        CtlServices().SeedFromClock = [] { RandSeed(7); };
        app->startTick = plat::GetTickCount();
        app->Raise(evOptionsApplied, evOptionsApplied);
        app->InitDisplay(width, height, false);
        // The window's size picks the picture format, as a resized window's does: 1280 x 720 is 16:9
        // (the pictures were 4:3 at every size before).
        app->ResizeHook();
        app->SetView(width, height);
        app->LoadFonts();
        app->LoadSurfaces();
        app->Raise(evStartup, evStartup);
        app->state = qsRunning;
        app->CreateMessageButtons();
        app->FitDialogsToAspect(true, -1, false);
        app->mainLoopStartTick = plat::GetTickCount();
        if (!app->HasGL()) {
            std::fprintf(stderr, "helpshot: no OpenGL context\n");
            return 1;
        }
        const TShellDialogs& s = ShellDialogs();
        long frames = 0;
        const auto frame = [&](int n) {
            for (int i = 0; i < n; ++i) {
                app->DoFrame(false);
                ++frames;
            }
        };
        const auto shot = [&](const std::string& name) {
            glFinish();
            const std::string file = (out / (name + ".png")).string();
            if (WriteFrameImage(file, app->viewportWidth, app->viewportHeight))
                std::printf("helpshot: %s\n", file.c_str());
            else
                status = 1;
        };
        const auto click = [&](int d, int e, const char* what) {
            int x = 0, y = 0;
            frame(2);
            if (!Centre(*app, d, e, x, y)) {
                std::fprintf(stderr, "helpshot: %s is not shown\n", what);
                status = 1;
                return false;
            }
            Push(plat::EvKind::MouseMove, x, y);
            frame(3);
            Push(plat::EvKind::MouseDown, x, y);
            Push(plat::EvKind::MouseUp, x, y);
            frame(3);
            return true;
        };
        // The player's keys as the platform delivers them: the key itself, then the character it
        // typed (Windows-1252, as the program's texts are).
        // A key with no virtual-key code of its own (an umlaut on a German keyboard is one here)
        // arrives as its character alone.
        const auto typeKey = [&](int vk, int ch) {
            if (vk != 0)
                Push(plat::EvKind::KeyDown, 0, 0, vk);
            plat::Event c;
            c.kind = plat::EvKind::Char;
            c.ch = ch;
            plat::PushEvent(c);
            if (vk != 0)
                Push(plat::EvKind::KeyUp, 0, 0, vk);
            frame(1);
        };
        // A search as the player makes one: the field clicked, its old word taken back, the new
        // word typed, "Suche starten" pressed. Whatever it finds, the search page stays open or
        // "Neue Suche" brings the field back.
        const auto search = [&](const std::string& word, const std::string& picture) {
            if (!app->IsVisible(s.help, s.helpField))
                click(s.help, s.helpAgain, "Neue Suche");
            click(s.help, s.helpField, "the search field");
            for (size_t k = app->GetElementText(s.help, s.helpField).size() + 2; k > 0; --k)
                typeKey(plat::VK_BACK, 8);
            for (const char c : plat::W1252(word)) {
                const int ch = static_cast<unsigned char>(c);
                typeKey(ch >= 'a' && ch <= 'z' ? ch - 32 : ch < 128 ? ch : 0, ch);
            }
            if (app->GetElementText(s.help, s.helpField) != plat::W1252(word)) {
                std::fprintf(stderr, "helpshot: the search field holds \"%s\", not \"%s\"\n",
                             plat::Utf8FromW1252(app->GetElementText(s.help, s.helpField)).c_str(), word.c_str());
                status = 1;
            }
            click(s.help, s.helpStart, "Suche starten");
            frame(40);
            std::printf("helpshot: search \"%s\": %d hits\n", word.c_str(),
                        helpContainer ? int(helpContainer->results.count) : -1);
            shot(picture);
        };
        frame(40);
        click(s.mainMenu, GameMenuButton(game) + variant, "the game's button");
        frame(20);
        // The program names the chosen game's help and lesson files: they must be those asked for.
        const std::string named = GameNames().internal[cg.ChosenGameType()];
        std::printf("helpshot: game \"%s\"\n", named.c_str());
        if (!lessonGame.empty() && named != lessonGame && !(lessonGame == "poker" && game == gtPoker)) {
            std::fprintf(stderr, "helpshot: the program chose \"%s\" for \"%s\"\n", named.c_str(),
                         lessonGame.c_str());
            return 1;
        }
        click(s.gameMenu, s.gameMenuExtras, "Extras");
        frame(20);
        if (!lessonGame.empty() && !gameHelp)
            goto lessons;
        click(s.extrasMenu, app->ElementByCaption(s.extrasMenu, "Hilfe"), "Hilfe");
        frame(40);
        std::printf("helpshot: help \"%s\"\n", helpContainer ? helpContainer->fileName.c_str() : "");
        shot("help_contents");
        click(s.help, s.helpPage2, "Suchen");
        search(helpWord, "help_search");
        search("Xylophon", "help_nohits");
        click(s.help, BackButtonOf(*app, s.help), "the help's back button");
        frame(20);
    lessons:
        if (lesson == 0) {
            std::printf("helpshot: %ld frames\n", frames);
            return status;
        }
        click(s.extrasMenu, app->ElementByCaption(s.extrasMenu, app->GetFragment("f_tutorialtitel")), "the lessons");
        frame(30);
        shot("lessons");
        click(s.tutorialMenu, s.lessonButtons[lesson], "the lesson");
        // The lesson: a picture at each text, "next" when offered, the player's moves when waited for.
        std::ifstream in(TutorialLessonPath(GameNames().internal[game] + "t.txt"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto moves = LessonPlayerMoves(text.str());
        int last = -1, movesFor = -1, settle = 0;
        size_t next = 0;
        for (int i = 0; i < 20000 && cg.gs.tutorial; ++i) {
            frame(1);
            const TTutorialState& t = Tutorial();
            if (t.current != last && t.current < t.count && t.sections[t.current].kind != 2) {
                last = t.current;
            }
            const TQLXElement* nextButton = app->Element(s.tutorialPanel, s.tutorialNext);
            const auto found = moves.find(t.current);
            if (found != moves.end() && movesFor != t.current) {
                movesFor = t.current;
                next = 0;
            }
            const bool flying = CtlServices().CardsFlying && CtlServices().CardsFlying();
            settle = (cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting && !flying) ? settle + 1 : 0;
            if (found != moves.end() && next < found->second.size() && settle >= 30) {
                // The table as the player meets the move: the text, the prompt's buttons.
                shot("lesson_" + std::to_string(t.current) + "_move" + std::to_string(next + 1));
                std::string why;
                if (!LessonPlayerMove(found->second[next], why))
                    std::fprintf(stderr, "helpshot: %s\n", why.c_str());
                if (found->second[next].rfind("select", 0) == 0 && next + 1 < found->second.size())
                    LessonPlayerMove(found->second[++next], why);
                ++next;
                settle = 0;
                continue;
            }
            if (nextButton && nextButton->visible && nextButton->fade.alpha >= 0.99f) {
                frame(20);
                shot("lesson_" + std::to_string(t.current));
                click(s.tutorialPanel, s.tutorialNext, "next");
            }
        }
        frame(30);
        if (!lessonGame.empty()) {
            std::printf("helpshot: %ld frames\n", frames);
            return status;
        }
        // A game: the hint of the player's first prompt, then F1 after the panel was closed.
        if (!app->Dialog(s.gameMenu)->visible)
            click(s.mainMenu, GameMenuButton(gtCanasta), "Zurizud's button");
        click(s.gameMenu, s.gameMenuNew, "Neues Spiel");
        click(s.newGameMenu, s.newGameSingle, "Einzelspiel");
        frame(20);
        click(GameDialogs(gtCanasta).optionsDialog, GameDialogs(gtCanasta).startButton, "Starten");
        for (int i = 0; i < 20000 && !(cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting && cg.gs.phase == 4);
             ++i)
            frame(1);
        frame(60);
        shot("hint");
        for (int d = 1; d < static_cast<int>(app->dlg.list.size()); ++d)
            if (const TQLXDialog* dd = app->Dialog(d); dd && dd->visible)
                std::printf("helpshot: dialog %d \"%s\" shown\n", d, dd->name.c_str());
        click(s.helpPanel, s.helpButton, "the hint panel's close button");
        frame(30);
        shot("hint_closed");
        Push(plat::EvKind::KeyDown, 0, 0, plat::VK_F1);
        Push(plat::EvKind::KeyUp, 0, 0, plat::VK_F1);
        frame(40);
        shot("hint_f1");
        std::printf("helpshot: %ld frames, prompt %d\n", frames, int(cg.gs.prompt.code));
    }
    return status;
}
