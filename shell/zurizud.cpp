// The program block: command line, the write test of the program folder, the single-instance
// check, then the main form and its frame loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "framework/qlxerrors.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "platform/window.h"
#include "shell/exceptions.h"
#include "shell/services.h"
#include "shell/unit1.h"
#include "table/glu.h"

// The edition this executable is built as (the build setting EditionGame).
constexpr uint8_t kBuildEdition = ZZ_EDITION_GAME;

int main(int argc, char** argv) {
    InstallErrorLog();
    InstallTableEngine();
    RegisterGames();
    plat::InstallSignalHandlers();
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string first = args.empty() ? std::string() : args[0];
    // Music is decoded by the program itself, so there are no codecs to register or remove; the
    // install step only leaves its markers.
    if (first == "/install") {
        try {
            RecordOggRegistration();
        } catch (...) {
        }
        return 0;
    }
    if (first == "/uninstall") return 0;

    if (FILE* f = std::fopen("errors.txt", "ab")) {
        std::fclose(f);
    } else {
        plat::FallbackMessageBox(plat::W1252("Fehler: Dateizugriff verweigert. Entfernen Sie den Schreibschutz oder "
                                             "führen Sie die Anwendung als Administrator aus."),
                                 "Zurizud");
        return 1;
    }
    if (IsAlreadyRunning()) {
        std::fprintf(stderr, "Zurizud is already running: its window was brought to the front.\n");
        return 0;
    }

    auto app = std::make_unique<Tglapp>(true, kBuildEdition);
    app->Args = args;
    app->Title = "Zurizud";
    try {
        app->StartUp();
    } catch (const EPlatformError& e) {
        // The framework passes platform errors over in play; at the start one means there is no
        // window (no display, no OpenGL), so the program says so and ends as failed.
        std::fprintf(stderr, "Zurizud: %s\n", e.what());
        app->errorFlag = 1;
    } catch (...) {
        app->HandleException(std::current_exception());
    }
    const bool failed = app->errorFlag != 0;
    app.reset();
    return failed ? 1 : 0;
}
