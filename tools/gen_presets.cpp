// Writes the factory presets of the meld games' options dialogs: builds the dialogs as the program
// does, at the ids the dialog construction gives them, sets the factory settings and writes each
// dialog's state file through the framework. It writes the framework's two option files
// (data/quellux/qlxopt.dco and qlxgraph.dco) the same way.
//
//   gen_presets <repository data folder>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "framework/qlxapp.h"
#include "shell/optdialogs.h"
#include "shell/presets.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_presets <data folder>\n");
        return 2;
    }
    const fs::path data = fs::absolute(argv[1]);
    std::string folder = (fs::temp_directory_path() / "zzpresets-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 2;
    std::error_code ec;
    fs::create_directories(fs::path(folder) / "data" / "local");
    for (const char* f : {"fragments.txt", "messages.txt"})
        fs::copy_file(data / "local" / f, fs::path(folder) / "data" / "local" / f, ec);
    fs::current_path(folder);
    int status = 0;
    {
        TQLXApplication app(false);
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        if (!BuildMeldOptionDialogs(app)) {
            std::fprintf(stderr, "gen_presets: the dialogs did not get their ids\n");
            status = 1;
        } else {
            SetMeldFactorySettings(app);
            const fs::path settings = data / "settings";
            fs::create_directories(settings);
            struct TPreset {
                int type, id, page;
                const char* name;
            };
            // Each file is written with the page it restores shown.
            const TPreset presets[] = {{gtCanasta, kCanastaOptionsDialogId, 2, "di_35_def.dco"},
                                       {gtCanasta, kCanastaOptionsDialogId, 3, "di_35_def2.dco"},
                                       {gtRomme, kRommeOptionsDialogId, 2, "di_34_def.dco"},
                                       {gtGinRummy, kGinRummyOptionsDialogId, 2, "di_62_def.dco"}};
            for (const TPreset& p : presets) {
                const char* name = p.name;
                app.SelectTab(p.id, GameDialogs(p.type).tabControl, p.page);
                app.WriteDialogFile(p.id, (settings / name).string());
                std::printf("gen_presets: %s\n", (settings / name).string().c_str());
            }
        }
    }
    {
        // The framework's option files as delivered: the option dialogs as built, in a window of
        // 1024 x 768, with the shadow effect and the reflection on and the standard 3D detail.
        // 1024 x 768 keeps the 4:3 picture every dialog is designed for, is larger than the
        // smallest size on today's screens and fits every screen from 1024 x 768 up.
        TQLXApplication app(false);
        const TQLXOptionElements& el = app.options.elements;
        const int t = app.input.toolsDialog, g = app.input.graphicsDialog;
        app.ChooseDisplayRadio(false);
        app.ShowGraphicsListEntry(el.windowList, 9);
        app.windowWidth = 1024;
        app.windowHeight = 768;
        app.ShowWindowSize(1024, 768);
        app.SetChecked(g, el.shadowBox, true);
        app.SetChecked(g, el.reflectionBox, true);
        app.SetChecked(g, el.softBox, false);
        app.SetTopIndex(g, el.detailList, 3);
        // Applied twice: the second leaves the apply button as a start finds it, disabled.
        app.ApplyOptions(true);
        app.ApplyOptions(true);
        const fs::path quellux = data / "quellux";
        fs::create_directories(quellux);
        app.WriteDialogFile(t, (quellux / "qlxopt.dco").string());
        app.WriteDialogFile(g, (quellux / "qlxgraph.dco").string());
        std::printf("gen_presets: %s and qlxgraph.dco\n", (quellux / "qlxopt.dco").string().c_str());
    }
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(folder, ec);
    return status;
}
