// Writes the factory settings of the option dialogs as preset files data/settings/di_<id>_def.dco.
// It builds the dialogs as the program does, sets the factory values by caption and lets the
// framework's state-file writer store them, so the files always match the element numbering.
// Usage: gen_shellpresets <program folder holding data/>
#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "shell/diagcreate.h"
#include "shell/factory.h"
#include "shell/unit1.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_shellpresets <program folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string out = root + "/data/settings";
    // The writer keeps an index beside the files it writes; let it do so in a scratch folder.
    char scratch[] = "/tmp/zz_presetsXXXXXX";
    if (!mkdtemp(scratch))
        return 1;
    Tglapp app(false);
    app.programFolder = root;
    app.SetLanguage("deutsch", 1);
    app.LoadFragments();
    app.diagcreate();
    app.programFolder = scratch;
    plat::MakeDirectories(out);
    int written = 0;
    for (int d : ApplyFactorySettings(app)) {
        app.WriteDialogFile(d, out + "/di_" + std::to_string(d) + "_def.dco");
        ++written;
    }
    std::printf("%d preset files written to %s\n", written, out.c_str());
    return 0;
}
