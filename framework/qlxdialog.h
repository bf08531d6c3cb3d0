// The dialog model: dialogs of numbered elements, their fades, the icon-button table and the
// state of the open-dialog stack. Everything is addressed by numbers (dialog 1..count, element
// 1..138); the byte layout that saved games keep is written only by qlxdialogio.
#ifndef ZZ_FRAMEWORK_QLXDIALOG_H
#define ZZ_FRAMEWORK_QLXDIALOG_H

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

constexpr int kMaxElements = 138;
constexpr int kMaxLinks = 80;
constexpr int kMaxLinkedElement = 127;  // links are stored as signed bytes
constexpr int kInlineTextLength = 26;
constexpr int kDialogNameLength = 100;
constexpr int kFadeDuration = 350;
constexpr int kIconButtons = 26;  // entries 0..25, 1..25 used
// The caption field of an element whose text lives in the string container.
inline const char* const kSconMarker = "@scon";

// Element kinds.
enum : uint8_t {
    ekButton = 0,
    ekLabel = 1,
    ekTextHolder = 2,
    ekPlain3 = 3,
    ekCheckBox = 4,
    ekRadioGroup = 5,
    ekOwnerDrawn = 6,
    ekArrow = 7,
    ekScrollBar = 8,
    ekSlider = 9,
    ekImageButton = 10,
    ekPlain11 = 11,
    ekEdit = 12,
    ekListBox = 13,
    ekDragArea = 14,
    ekMultiColumnList = 15,
    ekPlain16 = 16,
    ekSpinnerList = 17,
    ekGroupFrame = 18,
    ekTabControl = 19,
};

// Button kinds with a behaviour of their own; other values only choose the picture.
enum : uint8_t {
    bkQuit = 3,
    bkWindowTitle = 4,
    bkWindowCorner = 5,
    bkMinimise = 6,
    bkTabHeader = 8,
    bkDecoration = 9,
    bkIconButton = 12,
    bkHintSwitch = 13,
};

// Fade of a dialog or an element: 0 idle, 1 fading in, 2 fading out.
struct TQLXFade {
    uint8_t shown = 0;
    uint8_t target = 0;
    int32_t duration = 0;
    uint32_t start = 0;
    int32_t direction = 0;
    float alpha = 0;
};

using TQLXDrawCallback = std::function<void(int dialog, int element)>;

struct TQLXElement {
    uint8_t kind = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint8_t enabled = 0;
    uint8_t visible = 0;
    std::string caption;  // at most 26 characters, or "@scon"
    std::string hint;
    std::string thirdText;
    int16_t mouseState = 0;  // 0 idle, 1 over, 2 pressed
    int16_t tabNumber = 0;
    int16_t iconNumber = 0;  // buttons: icon-button table entry; lists: row height
    int32_t width = 0;
    int32_t height = 0;
    int32_t thumbLength = 0;
    float relief = 0;
    uint8_t checked = 0;  // arrows: direction (1 forward)
    uint8_t editMark = 0;
    int16_t SelIndex = 0;
    int16_t TopIndex = 0;
    int16_t visibleRows = 0;  // edit fields: maximum length; labels: most lines shown (0: all)
    int16_t editWidth = 0;    // scroll bars and drag areas: drag anchor
    int16_t visibleChars = 0;
    int16_t mousePosition = 0;
    int16_t columns = 0;  // spinner lists: mouse position at the press
    float scrollOffset = 0;
    float textScale = 0;
    int16_t controlling = 0;
    std::vector<int16_t> links;  // 1..127, at most 80
    int32_t textBlock = 0;
    int16_t blockSize = 0;
    uint8_t pairedTexts = 0;
    int16_t Stringscount = 0;
    int16_t scrollTotal = 0;
    int16_t variant = 0;  // image, allowed characters, radio flag, pick mode or tab width
    uint8_t buttonKind = 0;
    TQLXDrawCallback drawCallback;  // never part of a saved record
    uint8_t secret = 0;             // holds a password or key: never in a file or the log
    TQLXFade fade;
    int32_t designX = 0;
    int32_t fitWidth = 0;
    // Labels: a line also ends before its ink would run past the dialog's inner edge, as the line
    // is drawn (never part of a saved record).
    uint8_t breakByInk = 0;
    // Labels: the step from one line to the next in design units, 0 for the usual 20.88; a label
    // drawn smaller than made keeps its lines as close as its letters (never part of a saved record).
    float lineStep = 0;
};

struct TQLXDialog {
    uint8_t exists = 0;
    uint8_t visible = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    float colour[4] = {0, 0, 0, 0};
    std::array<TQLXElement, kMaxElements> elements{};  // element e is elements[e - 1]
    int16_t elementCount = 0;
    int16_t editElement = 0;
    int16_t inputElement = 0;
    int16_t rememberedFocus = 0;
    uint8_t activeOnly = 0;
    int16_t dialogBelow = -1;
    std::string name;
    int16_t background = 0;
    uint8_t glowFrame = 0;
    uint8_t keepOpen = 0;
    int16_t border = 0;
    TQLXFade fade;
    int32_t designX = 0;
    int32_t designWidth = 0;
    int16_t headerStyle = 0;  // window frame corners (never part of a saved record)

    TQLXElement& El(int e) { return elements[static_cast<size_t>(e - 1)]; }
    const TQLXElement& El(int e) const { return elements[static_cast<size_t>(e - 1)]; }
};

struct TQLXIconButton {
    int32_t key = 0;  // dialog x 1000 + element, 0 empty
    uint8_t shown = 0;
    TQLXFade fade;
};

// One waiting message box; each call keeps its own answer, so a box raised while another
// waits cannot hand its answer to the outer caller.
struct TQLXMessageCall {
    std::string text, title, okCaption;
    int type = 0;
    int layout = 0;
    bool withoutStacking = false;
    int answer = 2;  // cancel until a button answers
    bool answered = false;
};

// The dialog state of the application object.
struct TQLXDialogState {
    // Dialog 0 is a never used slot; a deque keeps references stable while dialogs are added.
    std::deque<TQLXDialog> list = std::deque<TQLXDialog>(1);
    int32_t count = 0;
    int32_t active = 0;
    int32_t defaultDialog = 0;
    int32_t current = 0;
    int32_t input = 0;
    int32_t focusedDialog = 0;
    int32_t focusedElement = 0;
    std::array<TQLXIconButton, kIconButtons> icons{};
    float dialogColour[4] = {0, 0, 0, 0};

    // The framework's own dialogs.
    int32_t errorDialog = 0;  // the notice dialog
    int32_t messageDialog = 0;
    int32_t firstPanel = 0;
    int32_t hintDialog = 0;
    int32_t overlayDialog = 0;
    // The main form's screen-wide panel of table elements (0: none); a layer like the overlay.
    int32_t tablePanel = 0;
    // Elements of the message box and the notice dialog.
    int32_t messageText = 0;
    int32_t messageOk = 0;  // then Yes and No
    int32_t noticeText = 0;
    int32_t noticeButton = 0;
    int32_t hintText = 0;
    int32_t fpsLabel = 0;
    int32_t infoLabel = 0;
    // The answer values of OK, Yes and No and the last answer given.
    int32_t answerValues[3] = {1, 6, 7};
    int32_t answer = 2;
    std::vector<TQLXMessageCall*> messageCalls;
    // The main form's own message dialog, whose button sits differently in text dialogs.
    int32_t mainFormMessageDialog = 0;
    // The icon the renderer draws for help icon buttons.
    int16_t helpIcon = 21;
};

// Field n (1-based) of a text whose fields are separated by "|"; 0 gives the whole text.
std::string TextField(const std::string& text, int n);
// The fade is shown or still fading out.
bool IsFadeShowing(const TQLXFade& fade);
// One step of a fade towards the wanted state at the given tick.
void StepFade(TQLXFade& fade, bool wanted, uint32_t now);

// Element kinds that can hold the keyboard focus (decorations aside).
bool IsFocusKind(uint8_t kind);

#endif
