// The application object: the main window with all framework state, the frame loop and the
// one event sink through which the framework reports everything to the main form.
#ifndef ZZ_FRAMEWORK_QLXAPP_H
#define ZZ_FRAMEWORK_QLXAPP_H

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "framework/qlxdialog.h"
#include "framework/qlxfullscreen.h"
#include "framework/qlxgui.h"
#include "framework/qlxinput.h"
#include "framework/qlxservices.h"
#include "framework/qlxstrings.h"
#include "framework/qlxtexts.h"
#include "framework/qlxtextures.h"
#include "platform/window.h"

// Framework events raised through the event sink; positive ids are dialog ids.
enum QLXEvent : int {
    evStartup = -1,
    evFrame = -2,
    evTableClick = -3,
    evTexturesLoaded = -4,
    evShutdown = -5,
    evOptionsApplied = -7,
    evKey = -8,
    evMusicSettings = -9,
    evMusicRestart = -10,
    evSound1 = -11,
    evSound2 = -12,
    evElementOver = -13,
    evElementOut = -14,
    evBenchmarkDraw = -15,
    evReadUserName = -17,
    evHideStartPanel = -18,
    evLayoutChanged = -22,
    evEditChanged = -88,
    // Draw-on-change frames: the scene of this frame, after its evFrame ran with the scene left out.
    evDrawScene = -23,
};

// Drawing only when the picture changed. The main loop turns `onChange` on; frames that tests and
// tools drive themselves draw every time unless they turn it on too. `everyFrame` is the developer
// switch (ZZ_DRAW_EVERY_FRAME=1 in the environment) that draws every frame as before.
struct TQLXRedraw {
    bool onChange = false;
    bool everyFrame = false;
    bool marked = true;          // a source of change marked the picture since the last drawn frame
    bool sceneDeferred = false;  // this evFrame leaves the scene out: evDrawScene follows when drawn
    uint64_t drawnDigest = 0;    // the picture's digest when the last frame was drawn
    int64_t drawnFrames = 0;     // frames drawn and swapped
    int64_t idlePasses = 0;      // passes that drew nothing
    int32_t lastWaitMs = -1;     // the wait of the last pass that drew nothing
    // Frames still to draw after a change while the dialogs' reflections show: each frame's
    // reflection shows the last frame's picture, so a change takes a few frames to settle there.
    int32_t settleFrames = 0;
    // The wait of a pass that drew nothing: until an event comes or timeoutMs pass (then the
    // pending events are handled). Tests replace it.
    std::function<void(int timeoutMs)> wait;
    // Frames drawn only in boxes: while nothing but the scene's moving things changed, the frame is
    // drawn only where they were in the frame the back buffer holds and where they are now.
    std::vector<std::vector<TWindowBox>> movingBoxes;  // of the last drawn frames, newest first
    bool screenRead = false;  // the frame's drawing read the screen back (it is then drawn whole)
    int64_t boxedFrames = 0;  // frames drawn in boxes only
    bool boxedPass = false;   // a frame drawn in boxes is being drawn (the scissor box is the box)
    bool sceneMoves = false;  // this frame's scene said where its moving things lie
    // The still part of the scene (what lies under the moving things) as last drawn whole, its
    // colours kept in a texture: a frame drawn in boxes lays it back instead of drawing it again.
    uint32_t keptTexture = 0;
    int keptWidth = 0, keptHeight = 0;
    bool stillKept = false;   // the kept picture is this frame's still part
    bool keepFailed = false;  // the driver could not keep the picture: the still part is drawn again
    // The boxes the last frame drawn in boxes was drawn in.
    std::vector<TWindowBox> drawnBoxes;
};

// Application states.
enum : uint8_t { qsNotStarted = 0, qsDisplayInit = 1, qsRunning = 2, qsQuit = 3 };

// Frame timing and frames per second.
struct TQLXInfo {
    int32_t frameCounter = 0;
    int32_t totalFrames = 0;
    uint8_t fpsUpdated = 0;
    uint32_t sampleTick = 0;
    uint32_t secondTick = 0;
    float fps = 0;
    float weightedFps = 0;
    float history[3] = {0, 0, 0};  // newest first
    float ring[5] = {0, 0, 0, 0, 0};
    int32_t ringIndex = 1;  // 1..5
    float sample = 0;
    float sampleRatio = 0;
    uint8_t tabRefresh = 0;
    // Set after frames ran inside a long computation: the next frame leaves out its once-a-second
    // and 200 ms measuring steps and starts them afresh, so the computation's time does not enter
    // the frame rate.
    uint8_t skipCatchUp = 0;
    std::string infoText;
};

// Values saved when the application goes inactive, restored when it comes back.
struct TQLXInactiveSave {
    int32_t frameCounter = 0;
    uint32_t sampleDistance = 0;
    uint32_t secondDistance = 0;
    float fps = 0;
    float ring[5] = {0, 0, 0, 0, 0};
    int32_t ringIndex = 1;
    float history[3] = {0, 0, 0};
};

// A fade advanced by the frame loop: 0 idle, 1 rising, 2 falling.
struct TQLXTimedFade {
    float value = 0;
    int32_t state = 0;
    uint32_t startTick = 0;
    uint8_t designStored = 0;  // dialogs' design positions have been stored: fitting may run
    bool destroyed = false;
    int32_t duration = 0;
};

struct TQLXColour {
    float r = 0, g = 0, b = 0, a = 0;
};

// Element numbers of the two option dialogs, noted while they are built (0: not built).
struct TQLXOptionElements {
    // The tools dialog.
    int32_t toolsTab = 0, fontTab = 0, borderTab = 0;
    int32_t fontEdit = 0, spacingEdit = 0, folderEdit = 0;
    int32_t colourEdits[8] = {};  // text normal, focused, disabled; border top, normal, bottom, gone; background
    int32_t windowStyleList = 0, highlightList = 0;
    int32_t widthLabel = 0, heightLabel = 0;
    int32_t refreshButton = 0, graphicsButton = 0, glInfoButton = 0, toolsBackButton = 0;
    int32_t speedEdits[3] = {};
    // The graphics and sound dialog.
    int32_t graphicsBack = 0, graphicsTab = 0, radioGroup = 0, windowRadio = 0, fullRadio = 0;
    int32_t windowList = 0, fullList = 0;
    int32_t textureList = 0, detailList = 0, effectsList = 0, effectsDetailList = 0;
    int32_t shadowBox = 0, reflectionBox = 0, softBox = 0, applyButton = 0;
    int32_t volumeLists[3] = {};  // speech, effects, music
    int32_t trackList = 0;
    int32_t previews[4] = {};     // picture elements showing the detail texture
};

// Options and switches of the framework. The option values are rebuilt from the two option
// dialogs by ApplyOptions; the option files store the dialogs, never this record.
struct TQLXOptions {
    uint8_t showFps = 0;
    uint8_t wireframe = 0;
    uint8_t noNormalPass = 0;
    uint8_t lightingOff = 0;
    uint8_t sparseDrawing = 0;
    uint8_t noWaitWhenInactive = 0;
    uint8_t noPauseWhenInactive = 0;
    uint8_t guiDrawing = 1;
    uint8_t debugW = 0;
    uint8_t reflection = 0;
    int32_t detail3D = 3;
    uint8_t fullScreen = 0;
    uint8_t noBlend = 0;
    TQLXTimedFade fades[11];

    // From the graphics and sound dialog.
    int32_t windowSizeIndex = 1;      // entry of the window-size list
    int32_t fullScreenIndex = 1;      // entry of the full-screen list
    int32_t textureDetail = 2;        // 1 low, 2 standard, 3 high (2 again after applying)
    int32_t effectsDetail = 3;
    int32_t speechLevel = 1, effectsLevel = 1, musicLevel = 1;  // 1 loudest .. 6 off
    int32_t musicTrack = 1;           // 1 mixed, 2..6 one track
    uint8_t shadowEffect = 0;         // "Schatteneffekt"
    uint8_t softShadows = 0;          // "Weiche Schatten"
    int32_t displayCode = 0;          // texture detail + window size x 2 + full-screen mode x 10, doubled in full screen
    int32_t detailCode = 0;           // texture detail, + 100 in full screen
    int32_t detailCodeInForce = 0;    // the detail code at the last display switch
    // The values of the last apply.
    int32_t appliedDisplayCode = 0, appliedTrack = 0, appliedSpeech = 0, appliedEffects = 0, appliedMusic = 0;
    uint8_t effectsLevelAtMost1 = 0, effectsLevelAtMost2 = 1;
    // From the tools dialog.
    int32_t rotationSpeeds[3] = {550, 200, 50};
    std::string fontName = "Arial";
    std::string folder = "data\\quellux\\";  // the framework folder; "first" marks a first start
    float letterSpacing = 1.1f;
    TQLXColour colours[8];
    int32_t windowStyle = 1, highlightStyle = 1;
    // The program window, from the tools dialog's "Infos" labels.
    int32_t windowWidth = 640, windowHeight = 480, windowLeft = 0, windowTop = 0;
    TQLXOptionElements elements;
};

// Four floats from a colour text: decimal pairs divided by 99 ("99999999" is opaque white).
TQLXColour ParseColour(const std::string& text);

// A window size as the graphics dialog lists it, with its aspect when it is 16:10 or 16:9.
std::string WindowSizeText(int width, int height);

// Major x 10 + minor from a GL version text ("1.5 Mesa" gives 15).
int ParseGLVersion(const char* text);

// The dialogs' reflections on the table: below each shown dialog's window its picture in `texture`
// (the last frame's screen copy) mirrored about the window's lower edge, at opacity `alpha` there
// and fading out away from it.
void DrawDialogReflections(uint32_t texture, float alpha);
// The window box (x, y, width, height in pixels from the lower left corner) that those reflections
// cover this frame, with a little room; false when no dialog's window is drawn.
bool DialogReflectionsScreenBox(int box[4]);

// The framework's stopwatches: timers 0..20, timer 0 stamped by the reset. Totals are
// milliseconds; labels are shown in the result and nothing fills them.
struct TQLXTimer {
    uint32_t start = 0;
    uint32_t stamps[21] = {};  // 1..20; timer 0's stamp is `start`
    uint32_t totals[21] = {};
    int32_t count = 0;
    int32_t reserved = 0;
    std::string labels[21];
};

// The result of the graphics auto-configuration (qlxautoconfig.h computes it).
struct TQLXGraphicsChoice {
    uint8_t colour32 = 0;
    uint8_t effects = 0;
    uint8_t soft = 0;
    int32_t resolution = 1;     // 1 640 x 480, 2 800 x 600, 3 1024 x 768, 4 the screen size
    int32_t texture = 2;        // 1..3
    int32_t detail3D = 2;       // 1..6
    int32_t effectsDetail = 1;  // 1..3
};

class TQLXApplication {
public:
    using EventSink = std::function<void(int id, int param)>;
    using CloseQuery = std::function<bool()>;

    // withDisplay false: a headless application for tests and tools; it never opens a window,
    // and every GL step is skipped.
    explicit TQLXApplication(bool withDisplay = true);
    virtual ~TQLXApplication();
    TQLXApplication(const TQLXApplication&) = delete;
    TQLXApplication& operator=(const TQLXApplication&) = delete;

    // The main form sets these before the first paint.
    EventSink OnEvent;
    CloseQuery OnCloseQuery;
    // Command-line arguments after the program name.
    std::vector<std::string> Args;
    std::string Title = "Zurizud";

    // Raises an event through the sink.
    void Raise(int id, int param);

    // Lifecycle.
    void StartUp();                 // the first paint: display, evStartup, then the main loop
    void DoFrame(bool nested);      // one frame
    // A nested frame run from inside a long computation of the game (the poker estimate): it draws
    // and takes the window's events, but clicks, keys, wheel turns and a close request wait for the
    // next frame that does not hold them, and the mouse is not polled: no dialog or menu action
    // runs while the computation still reads the table.
    void DoHeldInputFrame();
    bool InputHeld() const { return inputHeld > 0; }
    void RunModal();
    void RequestQuit();
    // The destruction steps (evShutdown first). The main form calls it from its own destructor,
    // while it can still answer the event; later calls do nothing.
    void Destroy();
    bool IsQuitting() const { return state == qsQuit; }
    bool SkipQuitQuestion() const { return skipQuitQuestion != 0; }
    bool SetInfoText(const std::string& text);
    void SetAngle(int index, int value);
    float GetAngle(int index) const;
    void StepTimedFades();
    // --- Drawing on change (qlxredraw.cpp) -----------------------------------------------------
    // Any source of a change the player would see marks it; the next frame draws.
    void MarkChanged() { redraw.marked = true; }
    // The one rule: the frame draws when the developer switch is on, a change was marked, the
    // picture's digest differs from the last drawn frame's, or something runs on its own (fades,
    // the caret, an icon hint, the scene's animations).
    bool FrameNeedsDrawing();
    // The same rule without the scene's own motion: whether anything but what moves on its own
    // changed.
    bool StillPictureChanged();
    // The boxes this frame is to be drawn in (false: the frame is drawn whole), from where the
    // scene's moving things are now (`now`) and were in the frames since the back buffer's.
    bool FrameDamage(const std::vector<TWindowBox>& now, std::vector<TWindowBox>& damage);
    // After a drawn frame: keeps where the moving things were drawn (`known` false: the scene
    // cannot say, and the next frame is drawn whole).
    void KeepMovingBoxes(bool known, const std::vector<TWindowBox>& now);
    // The frame's drawing: the scene, the reflection passes and the dialogs.
    void DrawFramePictures(bool nested);
    // The scene's still part, drawn whole, is kept for the frames drawn in boxes (called by the
    // scene between its still part and what moves over it). Only its colours are kept: what moves
    // over it must not rely on its depth (the menu clears the depth before its cards).
    void KeepStillPicture();
    // Whether the still part of this pass is in place already: in a frame drawn in boxes with the
    // still part kept, it was copied back into the boxes before the frame's passes (the scene then
    // draws only what moves); false: the scene draws its still part.
    bool StillPartInPlace();
    // Copies the kept still part back into the boxes of a frame drawn in boxes.
    void CopyKeptPicture(const std::vector<TWindowBox>& boxes);
    // The digest of everything the dialogs and the scene show.
    uint64_t PictureDigest();
    // How long a pass that drew nothing may wait: until the next timer that is due.
    int IdleWaitMs(bool nested);
    // Whether this evFrame draws the scene itself (false: evDrawScene follows when the frame draws).
    bool SceneDrawnInFrame() const { return !redraw.sceneDeferred; }
    TQLXRedraw redraw;
    void StartTimedFade(int index, bool rising, int durationMs);
    // Closes the form: the main loop ends after this frame.
    void CloseForm();
    // Ends the program like an accepted close request (SIGTERM, SIGINT).
    void ForceQuit();
    // Prints the time from the process start to the first presented frame once (ZZ_START_TIMING),
    // with the start's steps: the main thread's and the other threads' processor time and the wall
    // time of each.
    void ReportFirstFrame();
    // The pictures the start loads, decoded ahead on workers while the window opens: the
    // framework's own; a derived application adds its own.
    virtual void AddStartPictures(std::vector<std::string>& paths);
    // Marks the end of one step of the start (recorded only with ZZ_START_TIMING set).
    void StartPhase(const char* name);
    struct TStartPhase {
        const char* name;
        double mainCpu, processCpu, wall;
    };
    std::vector<TStartPhase> startPhases;
    bool loadingFrameShown = false;
    uint32_t lastLoadingFrameTick = 0;
    double loadingFramesCpu = 0;  // the main thread's processor time in loading frames
    int loadingFrames = 0;
    // Prints the processor use of the resting main loop once (ZZ_IDLE_CPU) and ends the program.
    void IdleMeasureStep();
    // Loads of the start that the first frame does not need (pictures it does not show), left for
    // the frames after it: one piece a frame, or all at once where something is about to use them.
    // The pictures decoded ahead stay until the last piece has taken its own.
    void DeferLoad(std::function<void()> work);
    // Runs the next waiting piece; false when none was waiting.
    bool RunDeferredLoad();
    // Runs every waiting piece now.
    void FinishDeferredLoads();
    bool DeferredLoadsPending() const { return !deferredLoads.empty(); }
    std::vector<std::function<void()>> deferredLoads;
    size_t deferredLoadsRun = 0;

    // Display and OpenGL.
    // The display at start-up. An explicit size keeps the window at exactly that size (tests and
    // tools); 0 x 0 lets the options choose full screen or the window at its chosen size.
    void InitDisplay(int width, int height, bool reuse);
    void InitGLContext(int width, int height);
    void SetView(int width, int height);
    void SetupLights();
    void QueryGLCaps(bool readVersion);
    void UpdateEffectAvailability(int colourDepth);
    void ReleaseGLContext();
    void ShowGLInfo();
    void SetLoadingText(const std::string& text);
    void ShowLoadingProgress(int percent, int mode);
    void SwapFrame();
    void BindBaseTexture();
    bool SoftShadowsActive() const;
    bool HasGL() const { return glReady; }
    void BeginReflectionPass();
    void EndReflectionPass();
    void FinishReflectionPass();

    // Protocol log and exception report. The log stays below protocolLimit bytes: the line that
    // would pass it first moves the log to "proto3.old.txt" (over an older one) and starts it anew.
    void WriteProtocol(const std::string& text);
    size_t protocolLimit = 8u << 20;
    void AppendLine(const std::string& fileName, const std::string& text);
    void Trace(const std::string&) {}
    void HandleException(const std::exception_ptr& ex);
    void ShowExceptionReport(const std::string& report);

    // A file the program reads at start and writes back at shut-down that it refused: a copy is
    // kept beside it ("<name>.bad", never over an earlier kept copy) with a protocol-log line, and
    // listed in one notice to the player after start-up. True when the copy was made; when it
    // could not be, the file is protected and never replaced by this run (MayReplaceFile).
    bool KeepRefusedFile(const std::string& path, const std::string& why);
    bool MayReplaceFile(const std::string& path) const;
    // Shows the notice of the files kept since the last one; nothing when there are none.
    void ShowKeptFilesNotice();
    std::vector<std::string> keptFiles;      // kept copies not yet told to the player
    std::vector<std::string> protectedFiles;  // refused files of which no copy could be kept

    // Message boxes. Until the dialog model exists (or when a test installs a sink) a message
    // goes to the message sink; answers are 1 (OK), 6 (yes) and 7 (no).
    int MessageText(const std::string& text, const std::string& caption, bool yesNo);

    // Hooks of the window (the platform's events).
    void HandlePlatformEvent(const plat::Event& ev);
    // The input held back by DoHeldInputFrame, handled at the start of the next frame that holds none.
    std::vector<plat::Event> heldInput;
    int inputHeld = 0;
    // phase: 0 release, 1 move, 2 press; with wheel the phase carries the wheel delta. True when
    // an element was hit.
    bool MouseDispatch(int x, int y, int phase, bool live, bool unchanged, bool wheel);
    void MouseDownHook(int button, int shift, int x, int y);
    void MouseUpHook(int button, int shift, int x, int y);
    void MouseWheelHook(int wheel, int shift, int x, int y);
    void KeyDownHook(int vk, int shift);
    void CharHook(int ch);
    void KeyUpHook(int vk);
    void ResizeHook();

    // Drawing of the dialogs, the overlay and the aspect fitting; filled by the GUI.
    void DrawGui();
    // Whether DrawGui draws dialog i this frame: shown, or still fading.
    bool DialogDrawn(int i) const;
    // Whether dialog i's own window stands on the screen this frame (the screen-wide layers carry
    // elements only and have none).
    bool DialogWindowDrawn(int i) const;
    // Sets the stencil buffer to 1 where a shown dialog's window lies, drawing nothing else: the
    // scene drawn under the stencil test then stays out of the see-through windows.
    void MaskShownDialogs();
    // The dialog model: fades of all dialogs and elements, and the active dialog's visibility.
    void StepDialogFades();
    bool ActiveDialogVisible() const;
    // Copies the picture into the first screen texture and blends it back in wobbling passes;
    // soft: the multiplicative variant of soft shadows, read from the auxiliary buffer.
    void DrawBlurOverlay(bool soft);
    // (Re)creates the two screen-copy textures at the window's size.
    void PrepareScreenTextures();
    // Copies the finished picture into the second screen texture, which the next frame's
    // reflection passes lay over the table.
    void CopyScreenForOverlay();
    // Clears the alpha of the picture drawn so far: the dialogs drawn over it write their own, so
    // the copy for the overlay plane holds the dialogs alone. With the table in it, the plane laid
    // a faint copy of every card a few pixels off over the card itself.
    void LeaveTableOutOfOverlayCopy();
    // The four reflection passes of the dialogs after the scene (when the options allow them).
    void DrawReflectionPasses();
    void FitDialogsToAspect(bool store, int dialog, bool keepWidth);  // dialog -1: all
    void LoadFonts();
    void LoadSurfaces();
    void LoadFrameworkTextures();
    void LoadOptionFiles();
    void SaveOptionFiles();
    // Copies the option dialogs' values into `options` and the switches the renderer reads, and
    // enables the apply button when something differs from the last apply; with apply set the
    // current values become the applied ones.
    void ApplyOptions(bool apply);
    // The graphics page (radio buttons and size lists shown) or the sound page (hidden).
    void ShowGraphicsOptions();
    void ShowSoundOptions();
    // Loads the option files, takes the window's size and place from the tools dialog's "Infos"
    // labels (kept on the screen) and applies the options.
    void LoadOptionsAndWindow();
    // The buttons of the two option dialogs; true when (dialog, element) was one of theirs.
    bool AnswerOptionButtons(int dialog, int element);
    // The window's size in the tools dialog's "Infos" labels.
    void ShowWindowSize(int width, int height);
    // The graphics dialog's detail-texture previews, after the framework textures are loaded.
    void PrepareOptionPreviews();


    // --- Localised texts ---------------------------------------------------------------------
    void SetLanguage(const std::string& name, int column);
    void LoadMessages();
    void LoadFragments();
    std::string GetFragment(const std::string& key, const std::string& s1 = "", const std::string& s2 = "",
                            const std::string& s3 = "", const std::string& s4 = "", bool alternative = false) const;
    TQLXMessageRecord MessageByNumber(int number) const;
    static std::string InsertSuitSymbols(const std::string& text);

    // --- String container --------------------------------------------------------------------
    int ReserveStrings(int n);
    void StoreString(const std::string& text, int slot);
    std::string FetchString(int slot) const;
    std::string GetContainerString(int dialog, int element, int entry) const;
    void SetContainerString(const std::string& text, int dialog, int element, int entry);

    // --- Fitting element texts and dialogs to the screen aspect ------------------------------
    void FitElementText(int dialog, int element, int mode, float startScale, float minScale);
    void FitAllDialogsToAspect() { FitDialogsToAspect(false, -1, false); }

    // --- Dialogs and elements ----------------------------------------------------------------
    // Checked access; a bad number is refused with a protocol-log line and gives nullptr.
    TQLXDialog* Dialog(int dialog);
    const TQLXDialog* Dialog(int dialog) const;
    TQLXElement* Element(int dialog, int element);
    const TQLXElement* Element(int dialog, int element) const;
    void LogDialogFault(const std::string& text) const;

    bool GetChecked(int dialog, int element) const;
    bool ReadChecked(int dialog, int element, uint8_t& value) const;
    void SetChecked(int dialog, int element, bool value);
    bool GetEnabled(int dialog, int element) const;
    void SetEnabled(int dialog, int element, bool value);
    void SetVisible(int dialog, int element, bool value);
    void SetVisibleNow(int dialog, int element, bool value);
    bool IsVisible(int dialog, int element) const;
    std::string GetElementText(int dialog, int element) const;
    // The first element of the dialog whose text is this caption (0 when none or no such dialog).
    int ElementByCaption(int dialog, const std::string& caption) const;
    std::string GetElementValueText(int dialog, int element, bool zeroWhenEmpty) const;
    std::string GetElementHint(int dialog, int element) const;
    std::string GetHintValueText(int dialog, int element, bool zeroWhenEmpty) const;
    std::string GetThirdText(int dialog, int element) const;
    std::string GetThirdValueText(int dialog, int element, bool zeroWhenEmpty) const;
    void SetElementText(int dialog, int element, int mode, const std::string& text);
    void SetElementHint(int dialog, int element, const std::string& text);
    void SetThirdText(int dialog, int element, const std::string& text);
    void SetButtonIcon(int dialog, int element, int icon, const std::string& hint);
    void SetElementImage(int dialog, int element, int image);
    int GetSelIndex(int dialog, int element);
    void SetSelIndex(int dialog, int element, int value);
    int GetTopIndex(int dialog, int element);
    void SetTopIndex(int dialog, int element, int value);
    // Stores a 16-bit list index (TopIndex when top, else SelIndex); refuses what does not fit.
    bool SetIndexField(int dialog, int element, int value, const char* name, bool top);
    std::string GetCurrentItemText(int dialog, int element);
    std::string GetCurrentItemValueText(int dialog, int element, bool zeroWhenEmpty);
    std::string GetListString(int dialog, int element, int n) const;
    void AddString(int element, const std::string& text, int mode);
    void ClearList(int dialog, int element, bool full);
    void SelectTab(int dialog, int element, int page);
    void AddLink(int a, int b);
    void LinkElement(int a, int b);
    // Walks the links below an element depth first: `visit` gets each linked element that exists
    // with the value handed down to it and returns the value its own links get. A link back onto
    // the path is logged as a dialog fault and not followed.
    using TLinkVisitor = std::function<bool(int id, TQLXElement& child, bool value)>;
    void WalkLinks(int dialog, int element, bool value, const TLinkVisitor& visit);
    void SetLinkedEnabled(int dialog, int element, bool value);
    void SetLinkedVisible(int dialog, int element, bool value);

    void SetCurrentDialog(int dialog);
    void ActivateDialog(int dialog);
    void OpenDialog(int dialog);
    void CloseDialog(int dialog);
    void HideDialog(int dialog);
    void SetDialogVisible(int dialog, int flag);
    void UpdateFades();

    // Creation.
    int CreateDialog(int x, int y, int width, int height, bool activeOnly, const std::string& name, bool glowFrame,
                     int border, const std::string& unused, float scale);
    int CreateStandardDialog(int kind, const std::string& name);
    int CreateElement(int kind, int x, int y, const std::string& caption, int width, int height, float param,
                      float textScale);
    int AddElement(int kind, int x, int y, const std::string& caption);
    int CreateRawElement(int kind, int x, int y, int width, int height, int buttonKind, const std::string& caption);
    int CreateTabButton(int kind, int x, int y, int width, int height, int buttonKind, const std::string& caption,
                        const std::string& unused, int iconState, int iconWidth, int iconHeight, int iconValue,
                        float textScale);
    // The framework's own dialogs (constructor) and the message box's buttons (start-up).
    void CreateFrameworkDialogs();
    // The tools dialog and the graphics and sound dialog (ids 6 and 7).
    void CreateOptionDialogs();
    // Refills the graphics dialog's display-mode list in the form the player reads and keeps
    // its entry (the desktop's mode when it holds none).
    void FillDisplayModeList();
    void CreateMessageButtons();

    // Message boxes and notices.
    int MessageDialog(const std::string& text, const std::string& title, int type, const std::string& okCaption,
                      int layout, bool withoutStacking);
    int MessageById(int id, const std::string& s1 = "", const std::string& s2 = "", const std::string& s3 = "",
                    const std::string& s4 = "");
    void ShowError(const std::string& text);
    void ShowNotice(const std::string& text, const std::string& title);
    void ShowExceptionNotice(const std::exception& e, const std::string& title);
    int ShowTextDialog(int dialog, int textElement, bool doNotOpen, const std::string& text);
    // The activation step of the built-in dialogs' buttons; true when (dialog, element) was one.
    bool AnswerBuiltinDialog(int dialog, int element);

    // Element activation and the mouse-driven element behaviour (qlxactivate.cpp).
    void ClickElement(int dialog, int element);
    void PressElement(int dialog, int element);
    void DragElement(int dialog, int element);
    void HoverElement(int dialog, int element);
    void LeaveElement(int dialog, int element);
    void SetElementCallback(const TQLXInputState::ElementHandler& handler) { input.enterKeyHandler = handler; }
    void SetInputDialog(int dialog) { dlg.input = dialog; }
    void ClampWindowSize();
    // --- Display modes, full screen and window size (qlxwindowmode.cpp) ----------------------
    // Full screen at a display mode (1-based; -1 the selected one). With reload a failure falls
    // back to an 800 x 600 window setting, saves it and ends the program with a message; without
    // it the failure is silent. True when the display is in full screen afterwards.
    bool SwitchToFullScreen(int mode, bool reload);
    void SetWindowMode();
    int FitWindowHeight(int height);
    // At the end of the main loop: the desktop's own mode back.
    void LeaveDisplay();
    void UpdateWindowButtons();
    // The window's place and size; passed on to the platform window when there is one.
    void GetWindowPlace(int& left, int& top) const;
    void MoveWindowTo(int left, int top);
    void SizeWindow(int width, int height);
    // The graphics dialog's radio buttons: the window (with its size list) or full screen.
    void ChooseDisplayRadio(bool fullScreen);
    // Shows entry n of a spinner list of the graphics dialog.
    void ShowGraphicsListEntry(int element, int entry);
    // --- Graphics auto-configuration (qlxautoconfig.cpp) -------------------------------------
    // Measures the machine (video memory, else the test scenes) and writes the chosen settings
    // into the graphics dialog, then applies them. showReport: the measured figures are shown.
    void RunAutoConfiguration(bool showReport);
    // The graphics dialog as the auto-configuration leaves it, for a mode position (0: none).
    void WriteGraphicsChoice(const TQLXGraphicsChoice& choice, int modePosition);
    // The "2" and "3" window presets of the command line.
    void ApplyWindowPreset(bool plainEffects);
    // --- Timers (qlxtimers.cpp) --------------------------------------------------------------
    bool ResetTimers(int count);
    void StartTimer(int n);
    bool StopTimer(int n);
    std::string TimerResultText() const;
    void ShowResultDialog();
    TQLXTimer timers;
    // Keyboard, focus and edit fields (qlxkeys.cpp).
    void KeyNavigation(int key, bool shift);
    void MoveFocus(int direction);
    void FocusElement(int dialog, int element);
    bool CanTakeFocus(int dialog, int element) const;
    // A typed character for an edit field, and an editing key (Home, End, Left, Right, Delete as
    // virtual-key codes); the two never share codes.
    void EditKey(int dialog, int element, bool shifted, int character);
    void EditCommand(int dialog, int element, bool shifted, int key);
    // Dialog state files, option files and whole dialog records (qlxoptions.cpp).
    void SaveDialogStates();
    void LoadDialogStates();
    void SaveOptions() { SaveOptionFiles(); }
    void LoadOptions() { LoadOptionFiles(); }
    void WriteDialogFile(int dialog, const std::string& fileName);
    // True when the file had damaged records (they are logged and skipped; the rest is read).
    bool LoadDialogFile(int dialog, const std::string& fileName, int page);
    bool SaveDialogRecord(int dialog, const std::string& fileName);
    bool LoadDialogRecord(int dialog, const std::string& fileName);
    int FirstProgramDialog() const;
    TQLXInputState input;
    // Textures (qlxtextures.cpp): variables hold a texture name, 40 or more, or 0 for none.
    // A fresh texture name of 40 or more (names below 40 are the icon sheet's).
    int32_t NewCustomTextureName();
    int32_t LoadCustomTexture(int32_t& texture, const std::string& fileName, const std::string& alphaFileName,
                              bool mipmaps, bool alphaWanted);
    int32_t LoadTextureInto(int16_t& texture, const std::string& fileName, const std::string& alphaFileName,
                            bool mipmaps, bool alphaWanted);
    int32_t LoadTextureCached(int32_t& texture, const std::string& fileName, bool mipmaps, int filterSetting);
    int32_t LoadTextureCachedInto(int16_t& texture, const std::string& fileName, bool mipmaps, int filterSetting);
    int32_t FreeTexture(int32_t name);
    void ForceStandardTextureDetail();
    void LoadFrameworkTextures(const std::string& folder);

    // Text drawing (qlxfonts.cpp) and text width (qlxaspect.cpp).
    void SetTextOrigin(float x, float y);
    void DrawText(const std::string& text, int scheme, float scale, float x, float y, float relief = 0,
                  int style = 0, int alignment = 0, float alpha = 1, float maxWidth = 0,
                  bool alwaysReturnRest = false, const std::string& mask = std::string(), int margin = -1,
                  std::string* rest = nullptr);
    void DrawText3D(const std::string& text, float size, float alpha, float barSize);
    // How far DrawText3D at this size moves along its line, in GL units.
    float Text3DWidth(const std::string& text, float size) const;
    void DrawSymbolGlyph(uint8_t c, bool special, float alpha, int mode, float size);
    void DrawSpecialGlyph(uint8_t c, bool special, float alpha, int mode, float size);
    float AspectFactor() const;
    // A text's width in the text-width units of the dialog layout, at the font scale the dialogs
    // are drawn with; `corrected` false gives three quarters of it (the unit of the design's
    // element widths).
    float TextWidth(const std::string& text, bool corrected = true) const;
    // The font scale of dialog text: inside the GUI viewport of a wide screen its glyphs are
    // narrowed by the ratio the viewport stretches them.
    float GuiFontScale() const;
    // How much narrower the dialogs' layout is than their 4:3 design (4:3 / aspect once the dialogs
    // are fitted to a wide screen, else 1), and a text's width in the design's units, to set
    // against design widths.
    float DesignRatio() const;
    float DesignTextWidth(const std::string& text, bool corrected = true) const;
    // Whether the dialogs' 4:3 layout is stretched over a wider viewport (16:10, 16:9 and free shapes).
    bool StretchesGui() const;
    // The width in layout units of one line as DrawText draws it at `scale` in the current font; a
    // leading "!" draws the line 1.3 times larger. DrawText starts the line 5 x (scale - 1) left of
    // its x (the larger scale for a "!" line).
    float LineWidth(const std::string& text, float scale) const;
    // The same for a line taken as it is: no leading "!" and no second column looked for.
    float PlainLineWidth(const std::string& line, float scale) const;
    // The lines label `E` of dialog `D` draws for `text` (without a leading "!"): broken by its fit
    // width, and for a label that breaks by ink also where a line as drawn would pass the dialog's
    // inner edge, 10 units in from its right side.
    std::vector<std::string> LabelLines(const TQLXDialog& D, const TQLXElement& E, const std::string& text) const;
    // Whether DrawText with this maximum width and margin draws the line whole (not moving its end
    // to the rest), measured as it is drawn; its fitting rule, for the code that breaks lines
    // before they are drawn.
    // `drawnLength` is the length of the whole text DrawText was given.
    bool LineFitsWidth(const std::string& text, float scale, float x, float maxWidth, int margin,
                       size_t drawnLength) const;
    // A caption cut at the blank that leaves its wider part narrowest, as measured at `scale` in the
    // current font: the two lines; the caption alone when it holds no blank.
    std::vector<std::string> CaptionInTwoLines(const std::string& caption, float scale) const;
    // The lines of a button's caption as the button draws them at its scale in the button font: two
    // where the caption holds a blank, is wider than the button keeps room for, and the button is
    // tall enough for two lines; else one.
    std::vector<std::string> ButtonCaptionLines(const TQLXElement& button, const std::string& caption) const;
    // A cell text of column `column` of a multi-column list broken at blanks into lines that each
    // end inside the list as the list draws them (in its font and scale, measured as DrawText
    // draws); a word longer than the room stays whole on its own line
    // (the list draws such a word smaller).
    std::vector<std::string> BreakListCell(int dialog, int element, int column, const std::string& text);
    float SelectByAspect(float value169, float value1610, float value43) const;

    // Image and icon primitives (qlximages.cpp), in layout units.
    void DrawImage(int image, float x, float y, float width, float height, int emboss = 0, bool tint = false,
                   float blend = 0, float relief = 0, int mode = 0, float alpha = 1, float repeatS2 = 1,
                   float repeatS1 = 1, float extentT = 1);
    void DrawBar(int image, float x, float y, float width, float height, int state, bool red, float alpha);
    void DrawTextureRegion(int texture, float x, float y, float width, float height, int emboss, float sStart,
                           float sEnd, float alpha, int regionKind);
    TQLXTextureSet textures;

    // The GUI renderer (qlxgui.cpp, qlxelements.cpp) and the window frames and panels
    // (qlxframes.cpp), in layout units.
    void BeginGuiViewport();
    void EndGuiViewport();
    void DrawGlowFrame(float x, float y, float width, float height, bool noView, bool fill, bool edges, float alpha);
    float DialogSlideOffset(int dialog, bool slideLeft, float alpha);
    bool DrawSurfacePanel(int surface, float cornerWidth, float cornerHeight, float x, float y, float width,
                          float height, float alpha, int emboss, int mode);
    void DrawWindowBorder(int texture, float width, float height, float cornerSize, float alpha, bool small);
    void DrawCurvedFrame(int kind, float x, float y, float width, float height, float alpha);
    void SetDialogHeader(int dialog, int headerStyle, const std::string& picture, float scale, int headerFlag);
    void DrawPictureAt(int texture, float width, float height, float grey, float x, float y);
    void DrawPictureCell(int texture, float width, float height, float grey, float x, float y);
    int HelpPanelOffset() const;
    void ApplyBlackjackPanelLayout();
    bool IsBlackjackListOnTop() const;
    int AdjustPanelColumn(int& x, int column) const;
    // Whether a text in column `column` of a multi-column list shows whole: a text that does not
    // fit is cut at its last word where the list ends.
    bool ListCellFits(int dialog, int element, int column, const std::string& text);
    // The scale the list draws a cell text (no leading "!" or "^") of column `column` at: its own,
    // or smaller for a single word too long for the cell.
    float ListCellScale(int dialog, int element, int column, const std::string& text);
    // The overlay's frame-rate label: its text and whether it shows.
    void UpdateFpsLabel();
    TQLXGuiState gui;

    // --- State -------------------------------------------------------------------------------
    // Folders and files.
    std::string programFolder;
    std::string frameworkFolder;
    std::string programFileName;
    std::string protocolFile;

    // Lifecycle.
    uint8_t state = qsNotStarted;
    uint8_t closing = 0;
    uint8_t errorFlag = 0;
    uint8_t skipQuitQuestion = 0;
    uint8_t modal = 0;
    uint8_t pause = 0;
    uint8_t pausedByInactivity = 0;  // the pause came from the inactivity wait, not the space bar
    uint8_t fullScreenFlag = 0;
    uint8_t skipGui = 0;
    uint8_t inputSeen = 0;
    uint32_t mainLoopStartTick = 0;
    uint32_t startTick = 0;
    uint8_t designStored = 0;  // dialogs' design positions have been stored: fitting may run
    bool destroyed = false;

    TQLXInfo info;
    TQLXInactiveSave inactiveSave;
    int32_t inactiveFrames = 0;
    uint32_t reactivationTick = 0;
    int32_t pauseExtension = 0;
    int32_t slowFrameCheck = -1;
    int32_t slowFrameCount = 0;
    std::string firstStartMarker;
    TQLXOptions options;
    TQLXDisplayChoices displayChoices;

    // Display.
    bool withDisplay = true;
    bool glReady = false;
    int32_t desktopDepth = 32;
    uint8_t colourDepthFailure = 0;
    uint8_t restartAllowed = 0;
    uint8_t noAuxBuffer = 1;
    int32_t glVersion = 0;
    double aspectValue = 1.3333333333333333;
    int32_t aspectMode = 0;  // 0 4:3, 1 16:10, 2 16:9, 3 5:4, 4 free, 5 free-fixed
    int32_t layoutOffset[3] = {0, 0, 0};
    float windowAspect = 1.3333334f;   // the aspect the resize rules keep the window at
    int32_t videoMemoryMB = 0;          // the auto-configuration's estimate
    TQLXGraphicsChoice graphicsChoice;  // and its result
    std::string benchmarkReport;        // its figures, shown once the start-up is done
    int32_t viewportWidth = 640;
    int32_t viewportHeight = 480;
    uint8_t windowMode = 1;
    int32_t fovBase = 47;
    uint8_t effShadows = 0;
    uint8_t effSoftShadows = 0;
    uint8_t effReflections = 0;
    uint8_t effectsUnavailable = 0;
    std::string loadingText;
    int32_t loadingPercent = 0;
    int32_t windowWidth = 640;
    int32_t windowHeight = 480;
    int32_t reflectionPass = -1;
    uint8_t reflectionPassFlag = 0;
    uint32_t textureFilter = 0x2601;  // GL_LINEAR
    uint32_t baseTexture = 0;
    // The screen copies of the overlays and the window size they were made for.
    uint32_t screenTextures[2] = {0, 0};
    int32_t screenTextureWidth = 0, screenTextureHeight = 0;
    bool overlayPicture = false;         // the second screen texture holds a picture
    bool reflectionPassesDrawn = false;  // this frame ran the reflection passes
    float angles[11] = {0};
    std::string fontName = "Arial";
    float fontScale = 1.14f;
    TQLXColour fontNormal, fontFocus, fontDisabled, border1, border2;

    // Mouse.
    int32_t mouseX = 0, mouseY = 0;
    int32_t prevMouseX = -1, prevMouseY = -1;

    // Keyboard focus bytes (focus shown first).
    uint8_t keyFocus[4] = {0, 0, 0, 1};
    uint8_t& FocusShown() { return keyFocus[0]; }
    uint8_t& KeyboardMode() { return keyFocus[3]; }

    // The display and GL switches from the options dialog's lists (1-based positions).
    int32_t glSwitchCulling = 1;
    int32_t glSwitchDepth = 1;
    int32_t glSwitchColourMaterial = 4;
    int32_t glSwitchMaterial = 1;
    int32_t glSwitchBlend = 1;


    // Dialogs and elements, the string container and the localised texts.
    TQLXDialogState dlg;
    TQLXStringContainer scon;
    TQLXTexts texts;

private:
    void ReportEvent(const plat::Event& ev);
    void SaveInactiveValues();
    void RestoreInactiveValues();
    void RestoreSavedFps();
    void RunFrameGuarded(bool nested);
    // The GL state of a drawing pass: 1 normal, 2 wireframe overlay.
    void SetPassState(int pass);
    void HandleShutdownError();
    void DrawGlyph(uint8_t c, bool special, float alpha, int mode, float size, bool honourSpecial);
    void SetTextColour(int scheme, int style, float alpha);
};

// The one application object of the program (the main form), or nullptr before it exists.
TQLXApplication* QLXApp();

// Appends the text and CR LF to a log file; when the file would grow past limit bytes it is first
// renamed to rotated (an older copy there is replaced) and the line starts a new file.
void AppendRotatedLine(const std::string& file, const std::string& rotated, const std::string& text, size_t limit);

#endif
