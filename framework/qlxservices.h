// What the framework uses of the subsystems above it. The framework may not include their
// headers (it sits below them), so each service is a function the owner installs at start-up.
// An unset service answers with the neutral value given beside it.
#ifndef ZZ_FRAMEWORK_QLXSERVICES_H
#define ZZ_FRAMEWORK_QLXSERVICES_H

#include <exception>
#include <functional>
#include <string>
#include <vector>

// A box of the window in pixels, in GL's window coordinates (from the lower left), ends excluded.
struct TWindowBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TQLXNeighbours {
    // Card-table engine: draws one layer of the scene with the GL state it finds.
    std::function<void(int layer, int mode)> DrawLayer;
    // Application shell: the table-view step byte (0 when unset) and the top-view option.
    std::function<int()> TableViewStep;
    std::function<bool()> IsTopView;
    // Card-table engine: a game is on a table that shows the dialogs' reflections (false when unset).
    std::function<bool()> ReflectionsOnTable;
    // Card-table engine: how strongly the table's top mirrors what stands on it, 0 to 1 (0 when
    // unset: nothing is mirrored).
    std::function<float()> TableMirrorStrength;
    // Game controller: the tutorial flag (false when unset).
    std::function<bool()> TutorialMode;
    // Game controller: the seat on turn (akspieler; 0 when unset).
    std::function<int()> SeatOnTurn;
    // Application shell: the layout kind of its environment record (0 when unset).
    std::function<int()> EnvLayoutKind;
    // Application shell: the digest of what the scene shows (0 when unset), whether it moves on its
    // own (false when unset), and the milliseconds until its next timer is due (-1 none, 0 at the
    // next frame).
    std::function<uint64_t()> SceneDigest;
    std::function<bool()> SceneAnimating;
    std::function<int()> SceneWakeMs;
    // Application shell: where what moves on its own lies in the window now, when all of it moves
    // over a still picture (the menu's flying cards); false when the motion reaches further (or
    // unset). Between two frames that differ only by such motion the picture changes only in the
    // boxes of the two frames.
    std::function<bool(std::vector<TWindowBox>& boxes)> SceneMovingBoxes;
    // Sound container: music pause and resume around minimise, restore and activation.
    std::function<void()> PauseMusic;
    std::function<void()> ResumeMusic;
    std::function<void()> ForceResumeMusic;
    // Error log of the application shell.
    std::function<void(const std::string& file)> SetErrorLogFile;
    std::function<void()> EnsureCallStackText;
    // Builds and logs the report of an exception; returns the text for the user.
    std::function<std::string(const std::exception_ptr& ex, const std::string* additional)> FormatExceptionReport;
};

// The one set of neighbour services of this program.
TQLXNeighbours& QLXNeighbours();

#endif
