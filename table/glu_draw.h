// Drawing of the card table: the scene's passes, the table in its shapes, the card mesh with its
// shading, the shadow volumes, picking and the camera.
#ifndef ZZ_TABLE_GLU_DRAW_H
#define ZZ_TABLE_GLU_DRAW_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "table/glu.h"

// --- What the drawing reads of the shell's environment ------------------------------------------
// The values of a table set's param.txt, in the order the environment record keeps them.
struct TTableParams {
    int32_t rund = 1;
    int32_t reflection = 0;
    int32_t ref_weg = 0;
    int32_t tbreite = 1;
    int32_t thoehe = 1;
    int32_t kbreite = 1;
    int32_t bbreite = 1;
    int32_t bhoehe = 1;
    int32_t wbreite = 1;
    int32_t whoehe = 1;
    int32_t wlight = 0;
    int32_t blight = 0;
    int32_t gray = 40;
    int32_t transparenz = 0;
};

// The shell publishes its environment record here whenever it changes; the drawing reads only
// this copy, so no frame depends on the shell's own layout.
struct TSceneEnvironment {
    TTableParams param;
    uint8_t paramLoaded = 0;
    int32_t room = 1;
    int32_t cardBack = 0;  // 0..8
    int32_t cardSize = 3;  // 1..3
    int32_t hideStyle = 0;
    // The card picture's size in table units.
    int32_t cardWidth = 178;
    int32_t cardHeight = 290;
    // Texture names (0: none).
    int32_t tisch = 0, tisch2 = 0, tisch3 = 0, tischlm = 0, out = 0, boden = 0, s0 = 0;
    int32_t backs[9] = {};
    int32_t backHighlights[9] = {};
};
extern TSceneEnvironment SceneEnv;

// Card faces by suit (1..4) and rank code (1..32); 0 where no face was made.
extern int32_t FaceTextures[5][33];
// The back of the chosen style.
extern int32_t BackTexture;

// Switches of the scene that the framework's options and developer keys steer. Kept here until
// the options dialogs own them; each is read where a pass needs it.
struct TSceneOptions {
    int32_t effectsDetail = 3;   // 1..5; below 3 the effects are reduced, below 2 the lowest
    uint8_t shadowDetail1 = 0;   // stacks cast block shadows
    uint8_t shadowDetail2 = 0;   // at most two strip steps in reduced passes
    uint8_t effectsOff = 0;      // developer: no reflections, no shadows
    uint8_t texturesOff = 0;     // developer: GL_TEXTURE_2D stays off
    uint8_t hideCards = 0;       // developer: no card is drawn
    uint8_t simpleShading = 0;   // key '4'
    uint8_t noShading = 0;       // key '5'
    uint8_t guiVisible = 1;      // status texts, name plates and bubbles are drawn
    int32_t cameraMode = 1;      // 1..3
    float tableAngle = 0;        // degrees about the table's vertical axis
    uint8_t letterbox = 0;
    float labelAlpha = 1;        // alpha of the label colour
};
TSceneOptions& SceneOptions();

// Drawing of the neighbours that the scene calls in its layers. Unset entries draw nothing.
struct TSceneHooks {
    std::function<void(int pass)> DrawChips;  // Poker and Blackjack
    std::function<void()> DrawSeatLabels;     // status texts, name plates, speech bubbles
    std::function<bool()> IsChipGame;
    // The chips' hover stack learns the best pick name (0: none).
    std::function<void(int name)> SetHoverStack;
    // The pointer rests on an element of the card panel: a pick that finds nothing keeps Selcard.
    std::function<bool()> PointerOnCardPanel;
};
TSceneHooks& SceneHooks();

// --- Pass state ---------------------------------------------------------------------------------
enum : int32_t { dpScene = 0, dpPicking = 1, dpShadow = 2, dpDialogMask = 3, dpMirror = 4, dpLabels = 6 };
extern uint8_t ReducedDetail;
// The shadow-volume pass under way: 1 the faces that count up, 0 those that count down, 2 both
// at once.
extern uint8_t ShadowFrontPass;
extern uint8_t PickMode;
extern int32_t PickName;
// -1 in the mirrored pass, +1 otherwise.
extern float MirrorSign;

// --- Scene passes -------------------------------------------------------------------------------
// kind: 0 plain, 1 picking, 2 shadows, 4 reflections, 5 both. timing: the benchmark's stand-in.
void RenderScene(uint8_t kind, bool timing);
void DrawLayer(uint8_t layer, uint8_t mode, bool maskFlag, bool timing);
// The kind the frame asks for from the framework's reflection and shadow options.
uint8_t SceneKindFromOptions();
// The kind the menu draws its hidden table with: the plain scene while no card or chip lies on the
// table (the mirror and the shadows would show nothing), else `kind`.
uint8_t MenuSceneKind(uint8_t kind);
// The table set allows reflections: its param.txt was read and its reflection value is not 0.
bool TableAllowsReflections();
// Installs DrawLayer as the framework's layer service.
void InstallSceneDrawing();

void BeginReflectionMask();
void BeginReflectedDraw();
void EndReflection();
void BeginShadowVolumes();
void ShadowVolumeSecondPass();
void BeginShadowDarkening();
void EndShadows();

// Per-pass times of the last RenderScene, for the profiling tool: while `on`, every pass ends with
// glFinish so that the software renderer's work lands in the pass that caused it. Off in the game.
enum : int32_t {
    spBackdrop = 0,  // the room picture behind the table
    spTable = 1,     // table top, edge and lightmap
    spMirror = 2,    // reflection: stencil mask, mirrored cards, depth of the table
    spCards = 3,     // cards and chips
    spShadows = 4,   // shadow volumes and the darkening
    spLabels = 5,    // name plates, status pictures, bubbles
    spPassCount = 6
};
struct TSceneProfile {
    bool on = false;
    double ms[spPassCount] = {};   // wall-clock time
    double cpu[spPassCount] = {};  // processor time of all the renderer's threads: the work, which a
                                   // loaded machine stretches far less than the wall clock
    // Called at the end of every pass of a profiled frame (the benchmark counts GL calls there).
    void (*onMark)(int pass) = nullptr;
};
TSceneProfile& SceneProfile();
const char* ScenePassName(int pass);
// Under an opaque table the room picture is drawn after the table (see RenderScene); off, it is
// drawn first. The frame is the same either way, only its cost differs.
extern bool BackdropBehindTable;
// The table pass marks the mirror's stencil mask (see RenderScene); off, the mask has a pass of its
// own. The frame is the same either way.
extern bool MirrorMaskInTablePass;
// The shadow volumes are drawn once with both faces, the stencil counting up on the faces turned to
// the eye and down on the others (see RenderScene); off, once per face in two passes. The frame is
// the same either way.
extern bool ShadowVolumesInOnePass;
// How far a shadow volume reaches past its card, as a multiple of the light-to-card distance.
extern double ShadowExtrusion;
// The card faces are sent as vertex arrays, a face in one go; off, vertex by vertex. The frame is
// the same either way.
extern bool CardMeshArrays;
// The plane below the table top where the shadow volumes may end: every surface that can receive
// a shadow (table top, rim, cards) lies above it. Eye space, n . x = d as {n, d}; set each frame
// before the volumes are drawn.
struct TShadowFloor {
    bool known = false;
    double plane[4] = {0, 0, 1, 0};
};
extern TShadowFloor ShadowFloor;
// How far below the table top the shadow floor lies, in table units (the rims hang 0.2 down).
extern double ShadowFloorDepth;
// Sets ShadowFloor from the table's frame of this frame.
void SetShadowFloor();

// Repeats of the floor texture in the top view for the room and screen aspect.
int FloorRepeats(int room, double aspect);

// --- Table geometry -----------------------------------------------------------------------------
// The working values of one table drawing.
struct TTableDraw {
    float x0 = 0, y0 = 0.02f, z = 0, w = 3.3f, h = -3.625f;
    int32_t sizeW = 1, sizeH = 1;
    int32_t texture = 0, second = 0;
    bool lightmap = false, untextured = false, maskPass = false, maskFlag = false;
    // The lightmap rides on the second texture unit in the table's own pass (its coordinates are
    // the top's, scaled to the whole table, and moved by lightmapOffset in s).
    bool foldedLightmap = false;
    float lightmapOffset = 0;
    // The table pass marks the mirror's stencil mask as it draws: the parts the mask pass would
    // draw count up the stencil, the others leave it.
    bool mirrorMask = false;
};
// The lightmap can be laid on the table in its own pass through a second texture unit: an opaque
// table of the flat shapes, whose lightmap covers the top the table pass draws. (A lightmap pass of
// its own, drawn without the depth test, also shaded the ends of the oval's rim where they cover
// the top in the side view; folded, the rim keeps its own shading there.)
bool LightmapFoldable();
// Off, the lightmap keeps its pass of its own wherever it could be folded (for comparisons).
extern bool LightmapFolding;
// Lays the lightmap on the second texture unit for the table drawing t.
void BeginFoldedLightmap(TTableDraw& t);
// Ends the second texture unit of a folded lightmap (before the parts the lightmap never covers).
void EndFoldedLightmap(TTableDraw& t);
// In a table pass that marks the mirror's mask, the parts drawn next count up the stencil (inMask)
// or leave it as it is.
void MarkMirrorPart(const TTableDraw& t, bool inMask);
void SetTableTransform(TTableDraw& t);
void DrawTableRect(TTableDraw& t);
void DrawTableOval(TTableDraw& t);
void DrawTableStrips(TTableDraw& t);
void DrawTableRound(TTableDraw& t);
void DrawShadowRect(bool soft);
// The window rectangle (x, y, width, height, GL's lower-left origin) that holds the darkening
// rectangle: no shadow can show outside it. False when it cannot be projected.
bool ShadowRectScreenBox(bool soft, int box[4]);
// Segment counts of the round shapes by the 3D detail level.
int OvalSegments(int detail, bool wide);
int RoundSegments(int detail);
int StripCount(int detail);

// Poker's board: its five cards are drawn this much smaller than the hands' cards, so that they lie
// side by side in the middle between the bank and the seats' chips. The stock, at the table's left
// edge below the bank and so nearer to the player than the board, smaller still: it looks no larger
// than a card of the board.
constexpr float kPokerBoardCardScale = 0.8f;
constexpr float kPokerStockCardScale = 0.55f;
// The size a pile's cards are drawn at against the card size (1 for every pile but Poker's board
// and stock).
float PileCardScale(int pile);

// --- Camera, picking ----------------------------------------------------------------------------
void SetupCamera();
// How much smaller the table is drawn while a lesson of a family game, of Schafkopf, of Jass, of
// Blackjack or of Poker runs (1 otherwise): the lesson panel at the top of the window then leaves
// the far seats' cards and name plates free.
constexpr float kLessonTableShrink = 0.75f;
float LessonTableShrink();
// The height of the table's surface for a pile laid at `base`, moved by the hidden slider varz
// (274 at rest).
float TableHeight(float base);
// The play pile's place left of the middle (anchor x and z, and its three angles), where Mau-Mau
// lays its pile and from which Skat's lies further right and nearer.
void PlacePlayPileLeftOfMiddle(TSpieler& p);
// On the smaller table of a lesson seat 1's fan comes nearer, in front of the table's rim (a game's
// seat layout calls it after the fan is laid; other piles and other times stay as they are).
void LessonHandNearer(TSpieler& pile);
// glEnable, unless a developer switch forbids the capability; then glDisable.
void GLSwitch(uint32_t capability);
void SetGreyColor(int n);
int32_t PickCard(int mouseX, int mouseY);
// Whether the table answers a pick now: a local seat is on turn, no card flies and the table takes
// clicks. While it does not, PickCard leaves the card under the mouse unfound.
bool TableTakesPick();
bool MeldHitNearer(int a, int b);
// A pick the shell forces for the next PickCard that hits (0: none).
extern int32_t ForcedPick;
// The hits of the last pick for the debug panel: the count, then "s<name>," per hit.
const std::string& PickDebugText();
// Decodes a selection name: the hand index for a hand card, or 0 with `draw` set to the table
// pile and index it names (piles 11..13 by the name's range).
int32_t DecodePickName(int32_t name, TPileIndex& draw);

// --- Card mesh ----------------------------------------------------------------------------------
// The state of the card being drawn, owned by the card drawing and read by the mesh.
struct TCardMeshState {
    float W = 178, H = 290;  // table units, scaled by the card scale
    float corner = 5;
    float bend = 0, skew = 0;
    bool kipp = false, backside = false, turned = false;  // kipp: the bend axis ("tilt")
    int32_t pile = 0, index = 0;
    bool moving = false;
    uint8_t animart = 0;
    float slotZ = 0;
    // Shading.
    float L = 1, h = 0;
    float rA = 1, rB = 1;
    bool dimmed = false, lifted = false;
    float g = 0;
    float progress = 0;
    int32_t target = 0;
    TKarte card{};  // the card of the pile's slot (none outside the piles)
};
extern TCardMeshState CardMesh;

struct TOutlineList {
    float p[40][3];
    int32_t count = 0;
    void Add(float x, float y, float z);
};
extern TOutlineList OutlineA, OutlineB, OutlineC;

// Offset of point (u, v) of the face along axis 1 (x), 2 (y) or 3 (z).
float CardBend(int mode, float bend, float v, float u);
// Same, for an explicit card state (the function above reads CardMesh).
float CardBendOf(const TCardMeshState& c, int mode, float bend, float v, float u);
int StripSubdivisions();
int CornerPoints();
bool IsSideMeldReflection();
void DrawCardFace();
void CollectCardOutline();
void DrawCardShadowVolume();

// --- Card shading -------------------------------------------------------------------------------
void CardShadeColour(float u, float v);
void ReflectionColour(float v);
// The alpha ReflectionColour sets for the point at height v of the face.
float ReflectionAlpha(float v);
// The end alphas of a card's reflection at height d above the table with the hand weight w.
void ReflectionEndAlphas(float d, float w, float& rA, float& rB);
// The colour CardShadeColour would set, without setting it (r = g = b).
void CardShadeValue(float u, float v, float& c, float& a);

// --- Cards and piles ----------------------------------------------------------------------------
void DrawCard(int32_t texture, bool kipp, bool backside, float x, float y, float z, float W, float H, float corner,
              float bend, float skew, float a1, float a2, float a3, float extraAngle, int32_t pile, int32_t index,
              bool hoverTint);
void DrawPiles();
// The piles the picking pass draws for the local human.
bool PilePickable(int pile);
// Where the centre of a card at rest appears in the window (pixels, y from the top).
bool CardScreenCentre(int pile, int index, double& x, double& y);
// The same for the point (u, v) of the card's face, both 0..1 from its lower left corner.
bool CardScreenPoint(int pile, int index, float u, float v, double& x, double& y);
// The same for place `index` of the pile, whether a card lies there or not (1..kPileSlots): where
// a pile whose places stay put shows its next cards.
bool CardPlaceScreenPoint(int pile, int index, float u, float v, double& x, double& y);
// The window box (pixels from the window's lower left: x0, y0, x1, y1) that a card of no pile, drawn
// with these values under the current projection and viewport, covers.
bool FreeCardWindowBox(bool kipp, bool backside, float x, float y, float z, float W, float H, float bend, float skew,
                       float a1, float a2, float a3, double box[4]);

// The meld cards the last scene pass drew: the texture each face was given (a test tells a face
// from a stand-in by it) and the card's screen box (pixels, y downwards: x0, y0, x1, y1), which
// the name plates keep clear of.
struct TDrawnMeldCard {
    int index = 0;
    int32_t texture = 0;
    float box[4] = {0, 0, 0, 0};
};
std::vector<TDrawnMeldCard>& DrawnMeldCards();

// --- What the card drawing asks the shell's panels ----------------------------------------------
// (What it asks the game being played is in the game's table hooks, TTableHooks.) Unset entries
// answer as no panel: no highlights, no mode.
struct TCardDrawHooks {
    // The controller's special choosing mode: the seat it names, 0 while it is off.
    std::function<int()> SpecialChoiceSeat;
    // The highlight (0..1) of an element of the in-game panel "#ipanel", below 0 while it is hidden:
    // its seat elements (1..), its card-position elements (CardElementId) and the stock's element.
    std::function<float(int element)> PanelHighlight;
    std::function<int()> StockElement;
    std::function<int(int seat)> SeatElement;
    // The meld groups of other seats may wiggle: the game list or the message box is on top and no
    // help panel shows.
    std::function<bool()> MeldWiggleAllowed;
};
// Mirrors the current model-view matrix in y (the mirrored object shows its other side).
void MirrorModelView();

TCardDrawHooks& CardDrawHooks();

#endif
