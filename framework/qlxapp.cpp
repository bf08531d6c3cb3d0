#include "framework/qlxapp.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>

#include <GL/gl.h>
#include <sys/resource.h>

#include "framework/qlxerrors.h"
#include "framework/qlxprefetch.h"
#include "framework/qlxprotocol.h"
#include "framework/qlxservices.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ticks.h"

namespace {
TQLXApplication* gApp = nullptr;

const char* kSlowGraphicsText =
    "HARDWARE-GRAPHICS-ACCELERATION FOR OPENGL POSSIBLY \rNOT ENABLED OR NOT AVAILABLE. INSTALL THE "
    "LATEST GRAPHICS DRIVER.\r\rGame can only be executed with slow graphical performance.\rYou will "
    "find help to this problem in the start menu at \"Technical Problems\".";

uint32_t Since(uint32_t tick) { return plat::GetTickCount() - tick; }

// The dialogs' reflection lays each frame's picture over the next at a fifth of its strength or
// less: after this many frames a change no longer moves a pixel.
constexpr int kReflectionSettleFrames = 6;
}  // namespace

TQLXNeighbours& QLXNeighbours() {
    static TQLXNeighbours neighbours;
    return neighbours;
}

TQLXApplication* QLXApp() { return gApp; }

TQLXColour ParseColour(const std::string& text) {
    std::string t = text;
    while (t.size() < 8) t += '0';
    auto pair = [&](int i) {
        const char a = t[i], b = t[i + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9') return 0.0f;
        return static_cast<float>((a - '0') * 10 + (b - '0')) / 99.0f;
    };
    return {pair(0), pair(2), pair(4), pair(6)};
}

int ParseGLVersion(const char* text) {
    if (!text) return 0;
    const std::string s(text);
    int major = 0, minor = 0;
    if (!s.empty() && s[0] >= '0' && s[0] <= '9') major = s[0] - '0';
    const auto dot = s.find('.');
    if (dot != std::string::npos && dot + 1 < s.size() && s[dot + 1] >= '0' && s[dot + 1] <= '9')
        minor = s[dot + 1] - '0';
    return major * 10 + minor;
}

TQLXApplication::TQLXApplication(bool display) : withDisplay(display) {
    gApp = this;
    // The log of whichever application runs takes the lines written from below it.
    ProtocolLineSink = [](const std::string& text) {
        if (gApp)
            gApp->WriteProtocol(text);
    };
    // The program folder and a fresh protocol log.
    mainLoopStartTick = 0;
    programFolder = plat::CurrentDirectory();
    protocolFile = programFolder + "/proto3.txt";
    std::remove((programFolder + "/proto3.old.txt").c_str());  // the rest of an earlier run's log
    if (FILE* f = std::fopen(protocolFile.c_str(), "wb"))
        std::fclose(f);
    else
        throw EInOutError("Cannot create " + protocolFile);
    // Flags and the error log.
    closing = 0;
    errorFlag = 0;
    if (QLXNeighbours().SetErrorLogFile) QLXNeighbours().SetErrorLogFile(programFolder + "/errors.txt");
    // Defaults.
    pause = 0;
    reactivationTick = 0;
    pauseExtension = 0;
    skipQuitQuestion = 0;
    fontScale = 1.14f;
    options.guiDrawing = 1;
    options.noPauseWhenInactive = 0;
    options.noWaitWhenInactive = 0;
    textureFilter = 0x2601;
    // Folders and the program's file name.
    frameworkFolder = programFolder + "/data/quellux";
    const std::string exe = plat::ExecutablePath();
    const auto cut = exe.find_last_of("\\/:");
    programFileName = cut == std::string::npos ? exe : exe.substr(cut + 1);
    // Field of view.
    fovBase = 47;
    // Font and colours.
    fontName = "Arial";
    fontNormal = fontFocus = fontDisabled = ParseColour("99999999");
    border1 = ParseColour("00354570");
    border2 = ParseColour("00003380");
    // The display modes.
    displayChoices.fullScreen.Create(withDisplay);
    // The framework's own dialogs; new dialogs take the top border colour.
    dlg.dialogColour[0] = border1.r;
    dlg.dialogColour[1] = border1.g;
    dlg.dialogColour[2] = border1.b;
    dlg.dialogColour[3] = border1.a;
    CreateFrameworkDialogs();
    // The option files, applied, and the window's last size and place.
    LoadOptionsAndWindow();
    // The display modes in the form the player reads.
    FillDisplayModeList();
}

TQLXApplication::~TQLXApplication() {
    Destroy();
    if (gApp == this) gApp = nullptr;
}

void TQLXApplication::Destroy() {
    if (destroyed) return;
    destroyed = true;
    // The main form saves its state and frees its objects.
    try {
        Raise(evShutdown, evShutdown);
    } catch (...) {
        HandleShutdownError();
    }
    // Framework options.
    try {
        SaveOptionFiles();
    } catch (...) {
        HandleShutdownError();
    }
    // The desktop's own mode back, should the display still be in full screen.
    displayChoices.fullScreen.Destroy();
    // The rendering context.
    ReleaseGLContext();
}

void TQLXApplication::HandleShutdownError() {
    // Called inside a handler: the report is written, but no message box can be answered now.
    if (QLXNeighbours().FormatExceptionReport) QLXNeighbours().FormatExceptionReport(std::current_exception(), nullptr);
}

void TQLXApplication::Raise(int id, int param) {
    if (OnEvent) OnEvent(id, param);
}

bool TQLXApplication::SetInfoText(const std::string& text) {
    info.infoText = text;
    return true;
}

void TQLXApplication::SetAngle(int index, int value) {
    if (index < 1 || index > 11) throw ERangeError();
    angles[index - 1] = static_cast<float>(value);
}

float TQLXApplication::GetAngle(int index) const {
    if (index < 1 || index > 11) throw ERangeError();
    return angles[index - 1];
}

void TQLXApplication::StartTimedFade(int index, bool rising, int durationMs) {
    if (index < 1 || index > 11) throw ERangeError();
    TQLXTimedFade& f = options.fades[index - 1];
    f.state = rising ? 1 : 2;
    f.startTick = plat::GetTickCount();
    f.duration = durationMs;
}

void TQLXApplication::StepTimedFades() {
    for (TQLXTimedFade& f : options.fades) {
        if (f.state == 0) continue;
        float v = f.duration > 0 ? static_cast<float>(Since(f.startTick)) / static_cast<float>(f.duration) : 1.0f;
        if (v > 1) v = 1;
        f.value = f.state == 1 ? v : 1 - v;
        if (v > 0.99999f) f.state = 0;
    }
}

void TQLXApplication::StartUp() {
    if (state != qsNotStarted) return;
    // Reset the debug switches and the timers.
    modal = 0;
    options.showFps = options.wireframe = options.noNormalPass = options.lightingOff = 0;
    options.sparseDrawing = options.debugW = 0;
    glVersion = 0;
    startTick = plat::GetTickCount();
    slowFrameCheck = -1;
    const std::string arg1 = Args.empty() ? std::string() : Args[0];
    const char second = arg1.size() >= 2 ? arg1[1] : 0;
    // The graphics auto-configuration on request or at a marked first start; it reads the
    // player's name itself. Otherwise the name is read here, so a name from the settings store
    // reaches the seat.
    if (second == '1' || second == '9' || firstStartMarker == "first") {
        slowFrameCheck = 1;
        RunAutoConfiguration(second == '9');
    } else {
        Raise(evReadUserName, evReadUserName);
    }
    // The window presets of the command line.
    if (second == '2' || second == '3') ApplyWindowPreset(second == '3');
    Raise(evOptionsApplied, evOptionsApplied);
    // The pictures are decoded on workers while the window and its context are made.
    if (withDisplay) {
        std::vector<std::string> pictures;
        AddStartPictures(pictures);
        StartPicturePrefetch(pictures);
    }
    StartPhase("options");
    // The display: full screen or the window at its chosen size.
    InitDisplay(0, 0, false);
    StartPhase("framework pictures");
    if (state == qsQuit) {
        // The display could not be switched; the player has been told and the program ends.
        closing = 1;
        return;
    }
    // A colour depth of 8 bits or less cannot happen with the contexts this program asks
    // for; the check stays, the desktop is never switched.
    if (colourDepthFailure) {
        MessageText("Error: Please change the desktop color depth to 16 Bit or more.", "Error", false);
        state = qsQuit;
        CloseForm();
        return;
    }
    // Fonts, surfaces and the start-up event.
    LoadFonts();
    LoadSurfaces();
    StartPhase("fonts and surfaces");
    Raise(evStartup, evStartup);
    StartPhase("start-up event");
    // Every picture of the start is loaded, unless some were left for the frames after the first;
    // what was decoded ahead and not taken goes.
    if (deferredLoads.empty()) EndPicturePrefetch();
    state = qsRunning;
    info.sampleTick = info.secondTick = plat::GetTickCount();
    info.frameCounter = 20;
    CreateMessageButtons();
    FitDialogsToAspect(true, -1, false);
    if (!benchmarkReport.empty()) {
        WriteProtocol(benchmarkReport);
        ShowNotice(benchmarkReport, Title);
        benchmarkReport.clear();
    }
    StartPhase("after the start-up event");
    mainLoopStartTick = plat::GetTickCount();
    // The main loop, paced to the display so an idle menu does not keep the processor busy.
    plat::SetFramePacing(true);
    // Frames are drawn only when the picture changed; ZZ_DRAW_EVERY_FRAME=1 draws every one.
    redraw.onChange = true;
    const char* every = std::getenv("ZZ_DRAW_EVERY_FRAME");
    redraw.everyFrame = every && std::string(every) == "1";
    MarkChanged();
    do {
        RunFrameGuarded(false);
        IdleMeasureStep();
    } while (!(state == qsQuit && closing));
    plat::SetFramePacing(false);
    redraw.onChange = false;
    // Loads still waiting are not needed any more.
    deferredLoads.clear();
    deferredLoadsRun = 0;
    EndPicturePrefetch();
    // The desktop's own mode back.
    if (options.fullScreen) LeaveDisplay();
}

void TQLXApplication::RunFrameGuarded(bool nested) {
    try {
        DoFrame(nested);
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void TQLXApplication::SaveInactiveValues() {
    const uint32_t now = plat::GetTickCount();
    inactiveSave.frameCounter = info.frameCounter;
    inactiveSave.sampleDistance = now - info.sampleTick;
    inactiveSave.secondDistance = now - info.secondTick;
    inactiveSave.fps = info.fps;
    for (int i = 0; i < 5; ++i) inactiveSave.ring[i] = info.ring[i];
    inactiveSave.ringIndex = info.ringIndex;
    for (int i = 0; i < 3; ++i) inactiveSave.history[i] = info.history[i];
}

void TQLXApplication::RestoreInactiveValues() {
    const uint32_t now = plat::GetTickCount();
    info.frameCounter = inactiveSave.frameCounter;
    info.sampleTick = now - inactiveSave.sampleDistance;
    info.secondTick = now - inactiveSave.secondDistance;
    RestoreSavedFps();
}

void TQLXApplication::RestoreSavedFps() {
    info.fps = inactiveSave.fps;
    for (int i = 0; i < 5; ++i) info.ring[i] = inactiveSave.ring[i];
    info.ringIndex = inactiveSave.ringIndex;
    for (int i = 0; i < 3; ++i) info.history[i] = inactiveSave.history[i];
}

void TQLXApplication::DoHeldInputFrame() {
    struct Hold {
        int& count;
        explicit Hold(int& c) : count(c) { ++count; }
        ~Hold() { --count; }
    } hold(inputHeld);
    DoFrame(true);
}

void TQLXApplication::DoFrame(bool nested) {
    const auto handler = [this](const plat::Event& ev) { HandlePlatformEvent(ev); };
    // The input that waited through frames that held it.
    if (inputHeld == 0 && !heldInput.empty()) {
        std::vector<plat::Event> waiting;
        waiting.swap(heldInput);
        for (const plat::Event& ev : waiting)
            HandlePlatformEvent(ev);
    }
    // Frame counters.
    info.frameCounter += 1;
    info.totalFrames += 1;
    info.fpsUpdated = 0;
    uint32_t now = plat::GetTickCount();
    if (info.skipCatchUp) {
        // Frames ran inside a long computation: measure afresh from this frame.
        info.skipCatchUp = 0;
        info.secondTick = now;
        info.sampleTick = now;
        info.frameCounter = 0;
    }
    // Once a second.
    if (now - info.secondTick > 1000) {
        if (info.totalFrames > 10000) info.totalFrames = 0;
        info.weightedFps = 0.4f * info.fps + 0.3f * info.history[0] + 0.2f * info.history[1] + 0.1f * info.history[2];
        info.history[2] = info.history[1];
        info.history[1] = info.history[0];
        info.history[0] = info.fps;
        info.secondTick = now;
    }
    // Every 200 ms.
    if (now - info.sampleTick > 200) {
        info.ringIndex = info.ringIndex >= 5 ? 1 : info.ringIndex + 1;
        const float elapsed = static_cast<float>(now - info.sampleTick);
        info.sample = static_cast<float>(info.frameCounter) / (elapsed / 200.0f);
        const float old = info.ring[info.ringIndex - 1];
        info.sampleRatio = old != 0 ? info.sample / old : 0;
        if (info.sampleRatio < 0.7f || info.sampleRatio > 1.3f)
            for (float& r : info.ring) r = info.sample;
        info.ring[info.ringIndex - 1] = info.sample;
        info.fps = 0;
        for (float r : info.ring) info.fps += r;
        info.sampleTick = now;
        UpdateFpsLabel();
        info.frameCounter = 0;
        info.fpsUpdated = 1;
    }
    // Inactivity wait.
    const bool active = plat::IsAppActive();
    const bool tutorial = QLXNeighbours().TutorialMode && QLXNeighbours().TutorialMode();
    if (mainLoopStartTick != 0 && now - mainLoopStartTick > 5000 && !active && !options.sparseDrawing &&
        !options.debugW && info.frameCounter % 50 != 0 && !options.noWaitWhenInactive && slowFrameCheck == -1 &&
        !tutorial && inputHeld == 0) {
        plat::WaitForEvent(handler, 100);
        if (inactiveFrames == 0) {
            SaveInactiveValues();
            if (!options.noPauseWhenInactive) {
                pause = 1;
                pausedByInactivity = 1;
            }
        }
        if (inactiveFrames < 100) inactiveFrames += 1;
        return;
    }
    // Reactivation.
    if (active && inactiveFrames >= 1) {
        RestoreInactiveValues();
        reactivationTick = plat::GetTickCount();
    }
    if (reactivationTick != 0 && Since(reactivationTick) < 200) {
        // The first frames after a pause would spoil the figures; keep those of before it.
        RestoreSavedFps();
    }
    // The count belongs to the inactive period; the drawn 50th frame of it does not end it.
    if (active) inactiveFrames = 0;
    if (!options.noPauseWhenInactive && pausedByInactivity && reactivationTick != 0) {
        const uint32_t limit = fullScreenFlag ? 800 : 200;
        if (Since(reactivationTick) > limit) {
            pause = 0;
            pausedByInactivity = 0;
        }
    }
    StepTimedFades();
    // Drawing on change: the frame's work runs first with the scene left out, and the frame is
    // drawn only when the picture changed since the last drawn one. The developer switch, the
    // sparse-drawing mode and the debug passes draw as before.
    const bool lazy = redraw.onChange && !redraw.everyFrame && glReady && !options.sparseDrawing &&
                      !options.wireframe && !options.noNormalPass;
    const bool sparseSkip = options.sparseDrawing && info.frameCounter % 200 != 0;
    bool drew = true;
    if (lazy) {
        SetPassState(1);
        StepDialogFades();
        redraw.sceneDeferred = true;
        try {
            Raise(evFrame, nested ? 0 : evFrame);
        } catch (...) {
            redraw.sceneDeferred = false;
            throw;
        }
        redraw.sceneDeferred = false;
        // Whether the picture changed, apart from the frames that let the reflections settle:
        // those count from the last change, so a change in a settling frame gets its own.
        const int settle = redraw.settleFrames;
        redraw.settleFrames = 0;
        const bool stillChanged = skipGui || StillPictureChanged();
        const bool changed = stillChanged || (QLXNeighbours().SceneAnimating && QLXNeighbours().SceneAnimating());
        redraw.settleFrames = settle;
        drew = changed || settle > 0;
        if (drew) {
            // Where the scene's moving things lie now, when they are all that moves.
            std::vector<TWindowBox> moving, damage;
            const bool known = QLXNeighbours().SceneMovingBoxes && QLXNeighbours().SceneMovingBoxes(moving);
            const bool boxed = known && !stillChanged && settle == 0 && FrameDamage(moving, damage);
            gui.anglesDrawn = 0;
            redraw.screenRead = false;
            redraw.sceneMoves = known;
            if (!boxed) redraw.stillKept = false;
            redraw.boxedPass = boxed;
            if (boxed) {
                // Only where they were and are: the rest of the back buffer holds the same picture.
                CopyKeptPicture(damage);
                for (const TWindowBox& b : damage) {
                    glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
                    glEnable(GL_SCISSOR_TEST);
                    DrawFramePictures(nested);
                    glDisable(GL_SCISSOR_TEST);
                }
                redraw.boxedPass = false;
                redraw.boxedFrames += 1;
                redraw.drawnBoxes = damage;
            } else {
                DrawFramePictures(nested);
            }
            KeepMovingBoxes(known, moving);
            redraw.settleFrames = changed ? (reflectionPassesDrawn ? kReflectionSettleFrames : 0) : settle - 1;
        }
    } else {
        // Drawn whole without keeping where the moving things were: the next frame drawn on change
        // is drawn whole too.
        redraw.movingBoxes.clear();
        for (int pass = 1; pass <= 2; ++pass) {
            if (pass == 1 && options.noNormalPass) continue;
            if (pass == 2 && !options.wireframe) continue;
            if (glReady) SetPassState(pass);
            if (!sparseSkip) {
                if ((pass == 1 || options.noNormalPass) && glReady) {
                    glClear(GL_DEPTH_BUFFER_BIT);
                    glClear(GL_COLOR_BUFFER_BIT);
                }
                StepDialogFades();
            }
            const uint8_t wire = options.wireframe;
            if (pass == 1) options.wireframe = 0;
            Raise(evFrame, nested ? 0 : evFrame);
            if (!sparseSkip) {
                DrawReflectionPasses();
                if (pass == 1 && options.guiDrawing && !skipGui) DrawGui();
                if (pass == 1 && reflectionPassesDrawn) CopyScreenForOverlay();
            }
            options.wireframe = wire;
        }
    }
    // The page flip, then the pause that holds the display's pace.
    if (drew && !skipGui) {
        SwapFrame();
        redraw.drawnFrames += 1;
        ReportFirstFrame();
        if (glReady && !sparseSkip) plat::PaceFrame();
    }
    // After a shown frame, one piece of the start's loads left for later.
    if (redraw.drawnFrames > 0) RunDeferredLoad();
    skipGui = 0;
    if (drew) {
        // What this frame showed, to compare the next frames' pictures with.
        redraw.drawnDigest = lazy ? PictureDigest() : 0;
        redraw.marked = !lazy;
        // Pending window events.
        plat::ProcessPendingEvents(handler);
    } else {
        // Nothing changed: wait for the next input event or the next timer that is due.
        redraw.idlePasses += 1;
        // A frame inside a computation does not wait: the computation goes on at once.
        redraw.lastWaitMs = inputHeld ? 0 : IdleWaitMs(nested);
        if (inputHeld)
            plat::ProcessPendingEvents(handler);
        else if (redraw.wait)
            redraw.wait(redraw.lastWaitMs);
        else
            plat::WaitForEvent(handler, redraw.lastWaitMs);
        // The frame-rate figure measures the drawn frames: a pass that drew nothing and its wait
        // count neither as a frame nor as time (the animations step by that figure).
        const uint32_t spent = plat::GetTickCount() - now;
        info.frameCounter -= 1;
        info.sampleTick += spent;
        info.secondTick += spent;
    }
    // Slow-frame check.
    if (slowFrameCheck == 1) {
        slowFrameCheck = static_cast<int32_t>(plat::GetTickCount());
        slowFrameCount = 0;
    } else if (slowFrameCheck != -1) {
        if (Since(static_cast<uint32_t>(slowFrameCheck)) >= 2000) {
            slowFrameCheck = -1;
            firstStartMarker = "second";
            if (slowFrameCount <= 20) MessageText(kSlowGraphicsText, "Attention", false);
        } else {
            slowFrameCount += 1;
        }
    }
    // Mouse poll (not while input is held: a held drag or press would act on the dialogs).
    if (!sparseSkip && inputHeld == 0) {
        int x = 0, y = 0;
        plat::GetCursorPos(x, y);
        if (aspectMode == 3) x = static_cast<int>(std::nearbyint(x / 1.25 * 1.3333333333333333));
        mouseX = x;
        mouseY = y;
        if (active) MouseDispatch(x, y, 1, true, x == prevMouseX && y == prevMouseY, false);
        prevMouseX = x;
        prevMouseY = y;
    }
}

void TQLXApplication::DrawFramePictures(bool nested) {
    // A box of a frame drawn in boxes has its still part laid back already; the scene clears the
    // depth under what moves.
    if (!(redraw.boxedPass && redraw.stillKept)) {
        glClear(GL_DEPTH_BUFFER_BIT);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    Raise(evDrawScene, nested ? 0 : evFrame);
    DrawReflectionPasses();
    if (options.guiDrawing && !skipGui) DrawGui();
    if (reflectionPassesDrawn) CopyScreenForOverlay();
}

void TQLXApplication::SetPassState(int pass) {
    if (!glReady) return;
    if (pass == 2) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_LINE_SMOOTH);
        glEnable(GL_TEXTURE_2D);
        if (options.lightingOff)
            glDisable(GL_LIGHTING);
        else
            glEnable(GL_LIGHTING);
        glEnable(GL_COLOR_MATERIAL);
    }
}

void TQLXApplication::RunModal() {
    modal = 1;
    while (ActiveDialogVisible()) {
        RunFrameGuarded(true);
        if (!modal || !ActiveDialogVisible() || state == qsQuit) break;
    }
    modal = 0;
}

void TQLXApplication::RequestQuit() {
    if (OnCloseQuery && !OnCloseQuery()) return;
    state = qsQuit;
}

void TQLXApplication::CloseForm() {
    // The form closes through its close hook, which asks the close query again.
    RequestQuit();
}

void TQLXApplication::ForceQuit() {
    state = qsQuit;
    closing = 1;
}

void TQLXApplication::HandlePlatformEvent(const plat::Event& ev) {
    if (inputHeld > 0) {
        switch (ev.kind) {
        case plat::EvKind::MouseDown:
        case plat::EvKind::MouseUp:
        case plat::EvKind::Wheel:
        case plat::EvKind::KeyDown:
        case plat::EvKind::Char:
        case plat::EvKind::KeyUp:
        case plat::EvKind::CloseRequest:
            // Kept for the next frame that takes input; a flood beyond this is dropped.
            if (heldInput.size() < 1024)
                heldInput.push_back(ev);
            return;
        default:
            break;
        }
    }
    // Input, a resize, an expose or a change of focus may change the picture; a plain mouse move
    // changes it only through what it hovers, which the picture's digest sees.
    if (ev.kind != plat::EvKind::MouseMove) MarkChanged();
    switch (ev.kind) {
    case plat::EvKind::MouseDown:
        inputSeen = 1;
        MouseDownHook(ev.button, ev.shift, ev.x, ev.y);
        break;
    case plat::EvKind::MouseUp:
        MouseUpHook(ev.button, ev.shift, ev.x, ev.y);
        break;
    case plat::EvKind::Wheel:
        MouseWheelHook(ev.wheel, ev.shift, ev.x, ev.y);
        break;
    case plat::EvKind::KeyDown:
        inputSeen = 1;
        KeyDownHook(ev.vk, ev.shift);
        break;
    case plat::EvKind::Char:
        CharHook(ev.ch);
        break;
    case plat::EvKind::KeyUp:
        KeyUpHook(ev.vk);
        break;
    case plat::EvKind::Resize:
        if (ev.w > 0 && ev.h > 0) {
            windowWidth = ev.w;
            windowHeight = ev.h;
        }
        ResizeHook();
        break;
    case plat::EvKind::Minimise:
        if (QLXNeighbours().PauseMusic) QLXNeighbours().PauseMusic();
        break;
    case plat::EvKind::Restore:
        if (QLXNeighbours().ForceResumeMusic) QLXNeighbours().ForceResumeMusic();
        break;
    case plat::EvKind::Activate:
        if (QLXNeighbours().ResumeMusic) QLXNeighbours().ResumeMusic();
        break;
    case plat::EvKind::CloseRequest:
        RequestQuit();
        break;
    case plat::EvKind::Terminate:
        ForceQuit();
        break;
    case plat::EvKind::RaiseRequest:
        plat::RestoreAndRaise();
        break;
    default:
        break;
    }
}

// The start-up timing: with ZZ_START_TIMING set, the time from the process start to the first frame
// the main loop presents (the menu at a start) is printed once; the value "quit" then ends the
// program, so that a benchmark can time a start.
void TQLXApplication::AddStartPictures(std::vector<std::string>& paths) {
    // Every picture of the framework's folder: the loading screen's first, then the rest in the
    // order of their names.
    const std::string folder = frameworkFolder + "/";
    for (const char* first : {"load0.jpg", "loadback.bmp", "loadbacka.bmp", "back.bmp", "titel.bmp", "titela.bmp"})
        paths.push_back(folder + first);
    std::vector<std::string> rest;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(plat::MapPath(frameworkFolder), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 4) continue;
        const std::string ext = name.substr(name.size() - 4);
        if ((ext == ".bmp" || ext == ".jpg") &&
            std::find(paths.begin(), paths.end(), folder + name) == paths.end())
            rest.push_back(folder + name);
    }
    std::sort(rest.begin(), rest.end());
    paths.insert(paths.end(), rest.begin(), rest.end());
}

void TQLXApplication::StartPhase(const char* name) {
    static const bool timing = std::getenv("ZZ_START_TIMING") != nullptr;
    if (!timing) return;
    startPhases.push_back({name, plat::ThreadCpuMilliseconds(), plat::ProcessCpuMilliseconds(),
                           plat::MillisecondsSinceProcessStart()});
}

void TQLXApplication::DeferLoad(std::function<void()> work) {
    deferredLoads.push_back(std::move(work));
}

bool TQLXApplication::RunDeferredLoad() {
    if (deferredLoadsRun >= deferredLoads.size()) return false;
    // Taken out first: a piece that needs the rest (or fails) does not run twice.
    std::function<void()> work = std::move(deferredLoads[deferredLoadsRun++]);
    if (deferredLoadsRun == deferredLoads.size()) {
        deferredLoads.clear();
        deferredLoadsRun = 0;
    }
    // The piece binds and uploads textures: the frame around it finds the texture state it left.
    if (glReady) {
        glPushAttrib(GL_TEXTURE_BIT | GL_ENABLE_BIT);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    }
    struct Restore {
        bool gl;
        ~Restore() {
            if (!gl) return;
            glPopClientAttrib();
            glPopAttrib();
        }
    } restore{glReady};
    work();
    if (deferredLoads.empty()) EndPicturePrefetch();
    return true;
}

void TQLXApplication::FinishDeferredLoads() {
    while (RunDeferredLoad()) {
    }
}

void TQLXApplication::ReportFirstFrame() {
    static bool reported = false;
    const char* timing = std::getenv("ZZ_START_TIMING");
    if (reported || !timing || !glReady) return;
    reported = true;
    glFinish();
    StartPhase("first menu frame");
    std::printf("first frame presented %.0f ms after the start\n", plat::MillisecondsSinceProcessStart());
    // The steps: processor time of the main thread and of all other threads (Mesa's, the picture
    // decoders), and wall time, each since the step before.
    TStartPhase last{"", 0, 0, 0};
    for (const TStartPhase& p : startPhases) {
        std::printf("start step %-28s main %6.1f ms, other threads %6.1f ms, wall %6.1f ms\n", p.name,
                    p.mainCpu - last.mainCpu, (p.processCpu - p.mainCpu) - (last.processCpu - last.mainCpu),
                    p.wall - last.wall);
        last = p;
    }
    std::printf("start total: main thread %.1f ms processor (%d loading frames %.1f ms), other threads %.1f ms\n",
                last.mainCpu, loadingFrames, loadingFramesCpu, last.processCpu - last.mainCpu);
    std::fflush(stdout);
    if (std::string(timing) == "quit") ForceQuit();
}

// The idle measure: with ZZ_IDLE_CPU=<seconds>, once the main loop's picture is at rest (the menu
// at once; a game started by ZZ_IDLE_GAME once it waits for the player's move) the processor time
// the program takes over that many seconds is printed, and the program ends.
void TQLXApplication::IdleMeasureStep() {
    static double startCpu = -1, startWall = 0;
    static int64_t startFrames = 0, startBoxed = 0;
    static bool done = false;
    const char* seconds = std::getenv("ZZ_IDLE_CPU");
    if (done || !seconds || !glReady) return;
    const auto cpu = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    const double wall = plat::MillisecondsSinceProcessStart() / 1000.0;
    if (startCpu < 0) {
        const char* name = std::getenv("ZZ_IDLE_GAME");
        const bool game = name && *name;
        const bool waiting = QLXNeighbours().SceneWakeMs && QLXNeighbours().SceneWakeMs() < 0 &&
                             !(QLXNeighbours().SceneAnimating && QLXNeighbours().SceneAnimating());
        if (game && !waiting) return;
        // A second for the fades to end.
        static double readySince = -1;
        if (readySince < 0) readySince = wall;
        if (wall - readySince < 1.0) return;
        startCpu = cpu();
        startWall = wall;
        startFrames = redraw.drawnFrames;
        startBoxed = redraw.boxedFrames;
        return;
    }
    if (wall - startWall < std::atof(seconds)) return;
    done = true;
    const double used = cpu() - startCpu;
    const char* name = std::getenv("ZZ_IDLE_GAME");
    const long residentKb = plat::ResidentKilobytes();
    std::printf("idle %s: %.1f %% of one core over %.1f s (%lld frames drawn, %lld of them in boxes), %.1f MB "
                "resident (shadows %d, reflections %d)\n",
                name && *name ? name : "menu", 100.0 * used / (wall - startWall), wall - startWall,
                static_cast<long long>(redraw.drawnFrames - startFrames),
                static_cast<long long>(redraw.boxedFrames - startBoxed), residentKb / 1024.0, effShadows,
                effReflections);
    std::fflush(stdout);
    ForceQuit();
}

void TQLXApplication::DrawReflectionPasses() {
    reflectionPassesDrawn = false;
    const int viewStep = QLXNeighbours().TableViewStep ? QLXNeighbours().TableViewStep() : 0;
    const bool onTable = QLXNeighbours().ReflectionsOnTable && QLXNeighbours().ReflectionsOnTable();
    if (!options.reflection || (viewStep != 1 && viewStep != 2 && !onTable) || options.detail3D < 3 || !glReady)
        return;
    if (screenTextureWidth != windowWidth || screenTextureHeight != windowHeight) PrepareScreenTextures();
    reflectionPassesDrawn = true;
    // The dialogs' reflections show last frame's dialogs; before the first copy there are none.
    // They lie on the table's top alone, its mirror: the table's pass marks where the top shows
    // (the cards and chips standing on it hide it), and each window is laid there mirrored below
    // its lower edge, as strong as the table mirrors its cards.
    // The table's pass marks only the box the reflections are laid in: the marks serve them alone,
    // and every later use of the stencil clears it first. With no window drawn there is nothing to
    // lay, and the pass is left out.
    const float strength = QLXNeighbours().TableMirrorStrength ? QLXNeighbours().TableMirrorStrength() : 0.0f;
    int box[4] = {};
    if (overlayPicture && strength > 0 && DialogReflectionsScreenBox(box)) {
        constexpr int kTableLayer = 1;
        reflectionPass = 3;
        BeginReflectionPass();
        GLint scissor[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
        glScissor(box[0], box[1], box[2], box[3]);
        glEnable(GL_SCISSOR_TEST);
        if (QLXNeighbours().DrawLayer) QLXNeighbours().DrawLayer(kTableLayer, 8);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        if (!scissored) glDisable(GL_SCISSOR_TEST);
        EndReflectionPass();
        DrawDialogReflections(screenTextures[1], strength);
        FinishReflectionPass();
        reflectionPass = -1;
    }
    LeaveTableOutOfOverlayCopy();
}
