// Plays Zurizud in the real main form offscreen, with scripted mouse moves, clicks and keys fed
// through the platform's event queue (the path a player's input takes), and saves pictures of the
// deal, a table in mid-game and the result list.
//
//   playshot <program folder> <out folder> [--size WxH] [--seed S] [--auto 1] [--max-frames N]
//
// The human's seat is played by clicking the stock, the answer buttons and hand cards; with
// --auto 1 the developer switch (Shift+Q) lets the computer play it. The pictures are written as
// deal.png, midgame.png and results.png in the out folder.
#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canasta.h"
#include "games/games.h"
#include "platform/keys.h"
#include "platform/ticks.h"
#include "platform/window.h"
#include "shell/diagcreate.h"
#include "shell/exceptions.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tests/scene/midgame.h"

namespace {

// --- Until the menus answer clicks ------------------------------------------------------------
// The game is started as the options dialog's start button will start it: the menus hidden, the
// game on the table. Replace this by clicks through the game menu once its handlers exist.
void StartGameDirectly(Tglapp& app) {
    const TShellDialogs& s = ShellDialogs();
    for (int d : {s.gameMenu, s.mainMenu, s.optionsDialog[gtCanasta]})
        if (d > 0)
            app.HideDialog(d);
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtCanasta, 0, false);
    cg.StartGame();
}

// What the event sink does with a click that it does not answer yet in this build: the same move
// a click on the table or an answer button submits. Used only when the click changed nothing.
void SubmitLikeTheSink(int kind, int a, int b) {
    cg.SubmitMove(kind, a, b, nullptr, false, false);
    if (kind == mkPlayCard)
        aStatus = asAnimation;
}

// The window pixel of the centre of a dialog element.
bool ElementCentre(const Tglapp& app, int dialog, int element, int& x, int& y) {
    const TQLXDialog* d = app.Dialog(dialog);
    const TQLXElement* e = app.Element(dialog, element);
    if (!d || !e || !d->visible || !e->visible)
        return false;
    const double vx = d->x + e->x + e->width / 2.0, vy = d->y + e->y + e->height / 2.0;
    x = static_cast<int>(vx / 807.0 * app.viewportWidth);
    y = static_cast<int>(vy / 607.0 * app.viewportHeight);
    return true;
}

void Move(int x, int y) {
    plat::Event ev;
    ev.kind = plat::EvKind::MouseMove;
    ev.x = x;
    ev.y = y;
    plat::PushEvent(ev);
}
void Click(int x, int y) {
    plat::Event ev;
    ev.x = x;
    ev.y = y;
    ev.button = plat::mbLeft;
    ev.kind = plat::EvKind::MouseDown;
    ev.shift = plat::ssLeft;
    plat::PushEvent(ev);
    ev.kind = plat::EvKind::MouseUp;
    ev.shift = 0;
    plat::PushEvent(ev);
}
void Key(int vk, int shift) {
    plat::Event ev;
    ev.kind = plat::EvKind::KeyDown;
    ev.vk = vk;
    ev.shift = shift;
    plat::PushEvent(ev);
    ev.kind = plat::EvKind::KeyUp;
    plat::PushEvent(ev);
}

// The scripted player. It runs once per frame, inside the frame (nested frames of modal dialogs
// included), and only ever acts through the event queue, except for the marked stand-ins above.
class TScript {
public:
    TScript(Tglapp& app, bool autoPlay, uint32_t seed) : app_(app), autoPlay_(autoPlay), seed_(seed) {}

    void Tick(bool nested) {
        ++frames_;
        if (trace) {
            const std::string now = std::to_string(cg.gs.phase) + "/" + std::to_string(cg.gs.step) + " seat " +
                                    std::to_string(cg.gs.akspieler) + " prompt " + std::to_string(cg.gs.promptState) +
                                    " aStatus " + std::to_string(aStatus) + " flights " +
                                    std::to_string(FlightsInProgress) + " menu " + std::to_string(MenuButtonMode) +
                                    (nested ? " nested" : "") + " hands " + std::to_string(spi(1).anzahl) + "," +
                                    std::to_string(spi(2).anzahl) + "," + std::to_string(spi(3).anzahl) + "," +
                                    std::to_string(spi(4).anzahl) + " stock " + std::to_string(spi(11).anzahl);
            if (now != traced_)
                std::fprintf(stderr, "frame %ld: %s\n", frames_, now.c_str());
            traced_ = now;
        }
        if (nested) {
            AnswerMessageBox();
            return;
        }
        switch (stage_) {
            case 0:  // the game menu
                if (frames_ == 20)
                    shot = "menu";
                if (frames_ >= 30) {
                    if (autoPlay_) {
                        app_.input.developerMode = 1;
                        Key('Q', plat::ssShift);
                    }
                    // The deck is shuffled before the game seeds the random source: seed it here.
                    RandSeed(seed_);
                    StartGameDirectly(app_);
                    stage_ = 1;
                }
                break;
            case 1:  // the deal
                // The cards are on their way to the seats.
                if (cg.gs.phase > 1 || (cg.gs.phase == 1 && cg.gs.step >= 3 && FlightsInProgress > 4)) {
                    shot = "deal";
                    stage_ = 2;
                }
                break;
            case 2:  // play
                if (MenuButtonMode == 2 && ShellDialogs().gameList > 0 &&
                    app_.Dialog(ShellDialogs().gameList)->visible) {
                    stage_ = 3;
                    wait_ = frames_ + 40;
                    break;
                }
                if (!autoPlay_)
                    Play();
                break;
            case 3:  // the result list, once it has faded in
                if (frames_ >= wait_) {
                    shot = "results";
                    stage_ = 4;
                }
                break;
            default:
                done = true;
                break;
        }
    }

    std::string shot;  // a picture to take after this frame
    bool done = false;
    int humanTurns = 0;
    int fallbacks = 0;
    bool trace = false;

private:
    bool HumanToAct() const {
        return cg.gs.phase == 4 && cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting && aStatus == asWaiting &&
               FlightsInProgress == 0;
    }

    void AnswerMessageBox() {
        const int d = app_.dlg.messageDialog;
        int x = 0, y = 0;
        if (d > 0 && app_.dlg.active == d && frames_ >= wait_ && ElementCentre(app_, d, app_.dlg.messageOk, x, y)) {
            Move(x, y);
            Click(x, y);
            wait_ = frames_ + 10;
        }
    }

    // One action of the human at a time: point, wait for the pick, click; when the click changed
    // nothing within a while, the stand-in submits the move.
    void Play() {
        if (pending_ && frames_ < wait_)
            return;
        if (pending_) {
            const bool unchanged = cg.gs.step == pendStep_ && cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 &&
                                   spi(1).anzahl == pendHand_;
            pending_ = false;
            if (unchanged && HumanToAct()) {
                ++fallbacks;
                SubmitLikeTheSink(pendKind_, pendA_, pendB_);
            }
            wait_ = frames_ + 5;
            return;
        }
        if (!HumanToAct() || frames_ < wait_)
            return;
        int x = 0, y = 0;
        if (cg.gs.step == 1) {
            // Draw from the stock.
            const int n = spi(kCanastaStock).anzahl;
            double cx = 0, cy = 0;
            if (n < 1 || !CardScreenCentre(kCanastaStock, n, cx, cy))
                return;
            ++humanTurns;
            Act(static_cast<int>(cx), static_cast<int>(cy), mkTakeCard, kCanastaStock, n);
        } else if (cg.gs.step == 3) {
            // No melds of our own: the turn's melding ends with the last answer ("fertig").
            const int count = cg.gs.prompt.answerCount;
            int code = 0, button = 0;
            for (int k = 1; k <= count; ++k)
                if (cg.gs.prompt.codes[k] == 37) {
                    code = 37;
                    button = AnswerButton(count, k);
                }
            if (code == 0 || !ElementCentre(app_, ShellDialogIds().actionPanel, button, x, y))
                return;
            Act(x, y, mkAnswer, 0, code);
        } else if (cg.gs.step == 6) {
            // Point at a hand card; it rises under the mouse, then it is discarded.
            const int n = spi(1).anzahl;
            const int card = hoverCard_ >= 1 && hoverCard_ <= n ? hoverCard_ : (n + 1) / 2;
            double cx = 0, cy = 0;
            if (n < 1 || !CardScreenPoint(1, card, 0.5f, 0.8f, cx, cy))
                return;
            if (hoverCard_ != card || frames_ < hoverUntil_) {
                if (hoverCard_ != card) {
                    hoverCard_ = card;
                    hoverUntil_ = frames_ + 25;
                    Move(static_cast<int>(cx), static_cast<int>(cy));
                }
                if (humanTurns == 3 && frames_ == hoverUntil_ - 1 && !midShot_) {
                    shot = "midgame";
                    midShot_ = true;
                }
                return;
            }
            hoverCard_ = 0;
            Act(static_cast<int>(cx), static_cast<int>(cy), mkPlayCard, 0, card);
        }
    }

    void Act(int x, int y, int kind, int a, int b) {
        Move(x, y);
        Click(x, y);
        pending_ = true;
        pendKind_ = kind;
        pendA_ = a;
        pendB_ = b;
        pendStep_ = cg.gs.step;
        pendHand_ = spi(1).anzahl;
        wait_ = frames_ + 30;
    }

    Tglapp& app_;
    bool autoPlay_;
    uint32_t seed_;
    long frames_ = 0;
    long wait_ = 0;
    int stage_ = 0;
    bool pending_ = false;
    int pendKind_ = 0, pendA_ = 0, pendB_ = 0, pendStep_ = 0, pendHand_ = 0;
    int hoverCard_ = 0;
    long hoverUntil_ = 0;
    bool midShot_ = false;
    std::string traced_;
};

// The framework's start-up up to its main loop, which the tool runs itself.
void StartUpWithoutLoop(Tglapp& app, int width, int height) {
    app.startTick = plat::GetTickCount();
    app.Raise(evOptionsApplied, evOptionsApplied);
    app.InitDisplay(width, height, false);
    app.LoadFonts();
    app.LoadSurfaces();
    app.Raise(evStartup, evStartup);
    app.state = qsRunning;
    app.info.sampleTick = app.info.secondTick = plat::GetTickCount();
    app.info.frameCounter = 20;
    app.CreateMessageButtons();
    app.FitDialogsToAspect(true, -1, false);
    app.mainLoopStartTick = plat::GetTickCount();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: playshot <program folder> <out folder> [--size WxH] [--seed S] [--auto 1] "
                     "[--max-frames N]\n");
        return 2;
    }
    int width = 1280, height = 720, autoPlay = 0;
    long maxFrames = 60000;
    uint32_t seed = 1;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--size")
            std::sscanf(value, "%dx%d", &width, &height);
        else if (key == "--seed")
            seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        else if (key == "--auto")
            autoPlay = std::atoi(value);
        else if (key == "--max-frames")
            maxFrames = std::atol(value);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path out = std::filesystem::absolute(argv[2]);
    std::filesystem::create_directories(out);
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", argv[1]);
        return 1;
    }
    InstallErrorLog();
    InstallTableEngine();
    RegisterGames();
    int status = 0;
    {
        auto app = std::make_unique<Tglapp>(true);
        TScript script(*app, autoPlay != 0, seed);
        script.trace = std::getenv("PLAYSHOT_TRACE") != nullptr;
        // The same seed for every run, whatever the clock says at the game's start.
        CtlServices().SeedFromClock = [seed] { RandSeed(seed); };
        const auto sink = app->OnEvent;
        app->OnEvent = [&](int id, int param) {
            sink(id, param);
            if (id == evFrame)
                script.Tick(param == 0);
        };
        StartUpWithoutLoop(*app, width, height);
        if (!app->HasGL()) {
            std::fprintf(stderr, "playshot: no OpenGL context\n");
            return 1;
        }
        long frames = 0;
        while (!script.done && !app->IsQuitting() && frames < maxFrames) {
            try {
                app->DoFrame(false);
            } catch (...) {
                app->HandleException(std::current_exception());
                status = 1;
                break;
            }
            ++frames;
            if (!script.shot.empty()) {
                const std::string file = (out / (script.shot + ".png")).string();
                glFinish();
                if (WriteFrameImage(file, app->viewportWidth, app->viewportHeight))
                    std::printf("playshot: %s (frame %ld)\n", file.c_str(), frames);
                else
                    status = 1;
                script.shot.clear();
            }
        }
        if (!script.done) {
            std::fprintf(stderr, "playshot: stopped after %ld frames (phase %d, step %d)\n", frames, cg.gs.phase,
                         cg.gs.step);
            status = 1;
        }
        std::printf("playshot: %ld frames, %d human turns, %d clicks answered by the stand-in\n", frames,
                    script.humanTurns, script.fallbacks);
    }
    return status;
}
