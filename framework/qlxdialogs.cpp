// The dialog model: dialogs of numbered elements, their fades and the open-dialog stack.
#include <algorithm>
#include <cmath>

#include "framework/qlxapp.h"
#include "platform/ticks.h"

// Keeps the state of numbered dialogs and their elements: texts, list entries, links, visibility,
// focus and fades. Most calls go through Dialog or Element, which turn 1-based numbers into
// pointers and log and refuse bad ones, so callers test for null. Setters change flags, and
// UpdateFades later compares those flags with what was shown before to start and advance fades.
// List and link building works on dlg.current, so SetCurrentDialog has to come first. OpenDialog
// and CloseDialog maintain the stack, a chain through dialogBelow starting at dlg.active.
void TQLXApplication::StepDialogFades() {
    UpdateFades();
}

bool IsFocusKind(uint8_t kind) {
    switch (kind) {
        case ekButton:
        case ekCheckBox:
        case ekArrow:
        case ekScrollBar:
        case ekSlider:
        case ekImageButton:
        case ekEdit:
        case ekListBox:
        case ekMultiColumnList:
        case ekSpinnerList:
            return true;
        default:
            return false;
    }
}

// The range is tested here instead of through Dialog, so having no active dialog gives plain false
// and no fault in the log.
bool TQLXApplication::ActiveDialogVisible() const {
    const TQLXDialog* d =
        dlg.active > 0 && dlg.active <= dlg.count ? &dlg.list[static_cast<size_t>(dlg.active)] : nullptr;
    return d && d->visible;
}


namespace {

// Tested before an int is narrowed into one of the 16-bit element fields, where a larger value
// would silently become another number.
bool Fits16(int v) {
    return v >= -32768 && v <= 32767;
}

// Kinds that can take the focus when a dialog is activated.
bool TakesFocusOnActivate(const TQLXElement& el) {
    // Neither visibility nor the enabled flag is looked at, so a hidden or disabled element can
    // still be chosen.
    return IsFocusKind(el.kind) && el.buttonKind != bkDecoration;
}

}  // namespace

// Returns the n-th part of a text split at bars, counted from 1; 0 gives the whole text. For
// "a|b|c" and n = 2 the loop moves start to 2, the next bar is at 3, and the result is "b". With n
// = 4 a bar is missing and the result is empty.
std::string TextField(const std::string& text, int n) {
    if (n == 0)
        return text;
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const auto bar = text.find('|', start);
        if (bar == std::string::npos)
            return std::string();
        start = bar + 1;
    }
    const auto end = text.find('|', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Direction 2 is the fade-out, during which shown is already 0 although the thing still has to be
// drawn.
bool IsFadeShowing(const TQLXFade& fade) {
    return fade.shown || fade.direction == 2;
}

// Advances one fade by a frame. shown holds the wanted state of the previous call, so a new fade
// starts just on a change; repeated calls with the same value let the running one continue.
void StepFade(TQLXFade& fade, bool wanted, uint32_t now) {
    const uint8_t w = wanted ? 1 : 0;
    fade.target = w;
    if (w && !fade.shown) {
        fade.start = now;
        fade.duration = kFadeDuration;
        fade.direction = 1;
    } else if (!w && fade.shown) {
        fade.start = now;
        fade.duration = kFadeDuration;
        fade.direction = 2;
    }
    if (fade.direction != 0) {
        // The unsigned subtraction stays right when the tick counter wraps round. A duration of
        // zero counts as finished at once and avoids the division.
        float c = fade.duration > 0 ? static_cast<float>(now - fade.start) / static_cast<float>(fade.duration) : 1.0f;
        c = std::clamp(c, 0.0f, 1.0f);
        // At a quarter of the duration c is 0.25, which gives alpha 0.25 when fading in and 0.75
        // when fading out.
        fade.alpha = fade.direction == 1 ? c : 1 - c;
        if (c > 0.99999f)
            fade.direction = 0;
    }
    // Written last, because the tests above need the value from the previous call.
    fade.shown = w;
}

// --- Checked access ------------------------------------------------------------------------

void TQLXApplication::LogDialogFault(const std::string& text) const {
    try {
        // The const getters report faults too, so constness is cast away here for the one call
        // that writes the log.
        const_cast<TQLXApplication*>(this)->WriteProtocol("ACHTUNG! Logikfehler: " + text);
    } catch (...) {
        // A log line that cannot be written must not turn a refused call into a crash.
    }
}

TQLXDialog* TQLXApplication::Dialog(int dialog) {
    // Reuses the checks of the const version; casting the result back is legal since this object
    // is not const here.
    return const_cast<TQLXDialog*>(static_cast<const TQLXApplication*>(this)->Dialog(dialog));
}

const TQLXDialog* TQLXApplication::Dialog(int dialog) const {
    // Valid numbers run from 1 to dlg.count, so slot 0 of the list is not handed out.
    if (dialog < 1 || dialog > dlg.count) {
        LogDialogFault("dialog " + std::to_string(dialog) + " does not exist");
        return nullptr;
    }
    return &dlg.list[static_cast<size_t>(dialog)];
}

TQLXElement* TQLXApplication::Element(int dialog, int element) {
    return const_cast<TQLXElement*>(static_cast<const TQLXApplication*>(this)->Element(dialog, element));
}

const TQLXElement* TQLXApplication::Element(int dialog, int element) const {
    const TQLXDialog* d = Dialog(dialog);
    if (!d)
        return nullptr;
    // The limit is the capacity kMaxElements and not the dialog's elementCount, so slots beyond
    // the elements in use can be reached as well.
    if (element < 1 || element > kMaxElements) {
        LogDialogFault("element " + std::to_string(element) + " of dialog " + std::to_string(dialog) +
                       " is out of range");
        return nullptr;
    }
    return &d->El(element);
}

// --- Element properties --------------------------------------------------------------------

bool TQLXApplication::GetChecked(int dialog, int element) const {
    const TQLXElement* el = Element(dialog, element);
    return el && el->checked;
}

// Hands out the stored byte as it is, where GetChecked reduces it to a bool. A missing element
// gives 0 and false.
bool TQLXApplication::ReadChecked(int dialog, int element, uint8_t& value) const {
    const TQLXElement* el = Element(dialog, element);
    value = el ? el->checked : 0;
    return value != 0;
}

void TQLXApplication::SetChecked(int dialog, int element, bool value) {
    if (TQLXElement* el = Element(dialog, element))
        el->checked = value ? 1 : 0;
}

bool TQLXApplication::GetEnabled(int dialog, int element) const {
    const TQLXElement* el = Element(dialog, element);
    return el && el->enabled;
}

void TQLXApplication::SetEnabled(int dialog, int element, bool value) {
    if (TQLXElement* el = Element(dialog, element))
        el->enabled = value ? 1 : 0;
}

void TQLXApplication::SetVisible(int dialog, int element, bool value) {
    if (TQLXElement* el = Element(dialog, element))
        el->visible = value ? 1 : 0;
}

void TQLXApplication::SetVisibleNow(int dialog, int element, bool value) {
    if (TQLXElement* el = Element(dialog, element)) {
        // Setting shown together with visible means the next StepFade of a showing dialog finds no
        // change and starts no fade. SetVisible leaves shown alone and so lets the element fade.
        el->visible = el->fade.shown = el->fade.target = value ? 1 : 0;
    }
}

bool TQLXApplication::IsVisible(int dialog, int element) const {
    const TQLXElement* el = Element(dialog, element);
    // An element that was just switched off still counts as visible until its fade-out has ended.
    return el && (el->visible || IsFadeShowing(el->fade));
}

int TQLXApplication::ElementByCaption(int dialog, const std::string& caption) const {
    // A number of 0 or less returns 0 without a log line; one above the dialog count is logged by
    // Dialog.
    const TQLXDialog* d = dialog > 0 ? Dialog(dialog) : nullptr;
    if (!d) return 0;
    // The lowest number wins when several elements share a caption. Comparing through
    // GetElementText lets captions stored in pieces match too.
    for (int e = 1; e <= d->elementCount; ++e)
        if (GetElementText(dialog, e) == caption) return e;
    return 0;
}

std::string TQLXApplication::GetElementText(int dialog, int element) const {
    const TQLXElement* el = Element(dialog, element);
    if (!el)
        return std::string();
    // Short captions lie in the element itself. The marker says that the text is in the string
    // container, cut into pieces from 0 on, which are joined until the end mark or after six
    // pieces.
    if (el->caption != kSconMarker)
        return el->caption;
    std::string text;
    for (int piece = 0; piece < 6; ++piece) {
        const std::string s = GetContainerString(dialog, element, piece);
        if (IsContainerEnd(s))
            break;
        text += s;
    }
    return text;
}

namespace {
std::string ZeroWhenEmpty(const std::string& s, bool zero) {
    return s.empty() && zero ? std::string("0") : s;
}
}  // namespace

std::string TQLXApplication::GetElementValueText(int dialog, int element, bool zeroWhenEmpty) const {
    return ZeroWhenEmpty(GetElementText(dialog, element), zeroWhenEmpty);
}

namespace {
// A hint or third text: inline, or pieces 1, 2, ... of the element's block.
std::string ReadSecondaryText(const TQLXApplication& app, int dialog, int element, const std::string& field) {
    if (field != kSconMarker)
        return field;
    std::string text;
    for (int piece = 1; piece <= 6; ++piece) {
        const std::string s = app.GetContainerString(dialog, element, piece);
        if (IsContainerEnd(s))
            break;
        text += s;
    }
    return text;
}
}  // namespace

std::string TQLXApplication::GetElementHint(int dialog, int element) const {
    const TQLXElement* el = Element(dialog, element);
    return el ? ReadSecondaryText(*this, dialog, element, el->hint) : std::string();
}

std::string TQLXApplication::GetHintValueText(int dialog, int element, bool zeroWhenEmpty) const {
    return ZeroWhenEmpty(GetElementHint(dialog, element), zeroWhenEmpty);
}

std::string TQLXApplication::GetThirdText(int dialog, int element) const {
    const TQLXElement* el = Element(dialog, element);
    return el ? ReadSecondaryText(*this, dialog, element, el->thirdText) : std::string();
}

std::string TQLXApplication::GetThirdValueText(int dialog, int element, bool zeroWhenEmpty) const {
    return ZeroWhenEmpty(GetThirdText(dialog, element), zeroWhenEmpty);
}

// Stores a caption inline when it fits, otherwise in numbered container pieces with the marker
// left in its place. Tab headers are then resized to the text, and mode 1 also resets the view of
// an edit field.
void TQLXApplication::SetElementText(int dialog, int element, int mode, const std::string& text) {
    TQLXElement* el = Element(dialog, element);
    if (!el)
        return;
    if (text.size() <= static_cast<size_t>(kInlineTextLength)) {
        el->caption = text;
    } else {
        // A block of at least four entries is reused, so changing a long text again and again does
        // not reserve new strings each time.
        if (el->blockSize < 4) {
            el->textBlock = ReserveStrings(4);
            el->blockSize = 4;
        }
        el->caption = kSconMarker;
        int entry = 0;
        for (size_t at = 0; at < text.size(); at += kContainerTextLength, ++entry)
            SetContainerString(text.substr(at, kContainerTextLength), dialog, element, entry);
        // The loop leaves entry one past the last piece. A text of two and a half pieces fills 0,
        // 1 and 2 and gets its end mark at 3, where GetElementText stops.
        SetContainerString(kInvalidConPointer, dialog, element, entry);
    }
    if (el->kind == ekImageButton && el->buttonKind == bkTabHeader) {
        // A tab header grows with its text but is at least 140 wide. At scale 1 a text width of 10
        // gives 115 + 83 = 198, while 4 gives 129 and is raised to 140.
        const int w = static_cast<int>(std::nearbyint(TextWidth(text, false) * 11.5f * el->textScale + 83));
        el->width = w <= 140 ? 140 : w;
    }
    if (mode == 1 && el->kind == ekEdit) {
        // The caption is already stored at this point; a length beyond 16 bits leaves just
        // visibleChars, the caret and the event untouched.
        if (!Fits16(static_cast<int>(text.size()))) {
            LogDialogFault("edit field text too long");
            return;
        }
        el->visibleChars = static_cast<int16_t>(text.size());
        // Texts set before the application runs fill the field without raising a change event.
        if (state == qsRunning) {
            // The Home key: caret and first visible character to the start.
            el->SelIndex = 0;
            el->TopIndex = 0;
            Raise(evEditChanged, 36);
        }
    }
}

namespace {
// Shared by hint and third text, which differ in the field that takes the inline text or the
// marker. Pieces start at 1 to match ReadSecondaryText, and no block is reserved here, so the
// element must already have one for long texts.
void SetSecondaryText(TQLXApplication& app, int dialog, int element, const std::string& text, bool hint) {
    TQLXElement* el = app.Element(dialog, element);
    if (!el)
        return;
    std::string& field = hint ? el->hint : el->thirdText;
    if (text.size() <= static_cast<size_t>(kInlineTextLength)) {
        field = text;
        return;
    }
    field = kSconMarker;
    int entry = 1;
    for (size_t at = 0; at < text.size(); at += kContainerTextLength, ++entry)
        app.SetContainerString(text.substr(at, kContainerTextLength), dialog, element, entry);
    // A shorter text must not run on into the pieces of a longer one written before.
    const int i = el->pairedTexts ? entry * 2 : entry;
    // The end mark is written just when it fits the block. Three pieces leave entry at 4, so a
    // plain element needs a blockSize of 4 and one with paired texts needs 8.
    if (i <= el->blockSize)
        app.SetContainerString(kInvalidConPointer, dialog, element, entry);
}
}  // namespace

void TQLXApplication::SetElementHint(int dialog, int element, const std::string& text) {
    SetSecondaryText(*this, dialog, element, text, true);
}

void TQLXApplication::SetThirdText(int dialog, int element, const std::string& text) {
    SetSecondaryText(*this, dialog, element, text, false);
}

// An icon number of 0 or less sets the hint alone. A number that is too high is refused before
// anything changes, the hint included.
void TQLXApplication::SetButtonIcon(int dialog, int element, int icon, const std::string& hint) {
    TQLXElement* el = Element(dialog, element);
    if (!el)
        return;
    if (icon >= kIconButtons) {
        LogDialogFault("icon number " + std::to_string(icon) + " is above 25");
        return;
    }
    SetElementHint(dialog, element, hint);
    if (icon >= 1) {
        // Packs both numbers into one key that UpdateFades takes apart again: dialog 12, element
        // 34 becomes 12034. This holds while element numbers stay below 1000.
        dlg.icons[static_cast<size_t>(icon)].key = dialog * 1000 + element;
        el->iconNumber = static_cast<int16_t>(icon);
    }
}

void TQLXApplication::SetElementImage(int dialog, int element, int image) {
    TQLXElement* el = Element(dialog, element);
    if (!el)
        return;
    if (!Fits16(image)) {
        LogDialogFault("image " + std::to_string(image) + " does not fit");
        return;
    }
    el->variant = static_cast<int16_t>(image);
}

namespace {
// A spinner list's index never points past its entries; other kinds keep what they were given.
int16_t& ClampedIndex(TQLXElement& el, int16_t& index) {
    if (el.kind == ekSpinnerList)
        index = std::clamp<int16_t>(index, 0, std::max<int16_t>(el.Stringscount, 0));
    return index;
}
}  // namespace

// Stores the value without limiting it to the list, so an index may be set before the entries are
// added. The name is used for the log line.
bool TQLXApplication::SetIndexField(int dialog, int element, int value, const char* name, bool top) {
    TQLXElement* el = Element(dialog, element);
    if (!el)
        return false;
    if (!Fits16(value)) {
        LogDialogFault(std::string(name) + " " + std::to_string(value) + " does not fit");
        return false;
    }
    (top ? el->TopIndex : el->SelIndex) = static_cast<int16_t>(value);
    return true;
}

int TQLXApplication::GetSelIndex(int dialog, int element) {
    TQLXElement* el = Element(dialog, element);
    return el ? ClampedIndex(*el, el->SelIndex) : 0;
}

void TQLXApplication::SetSelIndex(int dialog, int element, int value) {
    SetIndexField(dialog, element, value, "SelIndex", false);
}

int TQLXApplication::GetTopIndex(int dialog, int element) {
    TQLXElement* el = Element(dialog, element);
    return el ? ClampedIndex(*el, el->TopIndex) : 0;
}

void TQLXApplication::SetTopIndex(int dialog, int element, int value) {
    SetIndexField(dialog, element, value, "TopIndex", true);
}

std::string TQLXApplication::GetCurrentItemText(int dialog, int element) {
    if (!Element(dialog, element))
        return std::string();
    // The current item is the one at TopIndex, not at SelIndex.
    return GetListString(dialog, element, GetTopIndex(dialog, element));
}

std::string TQLXApplication::GetCurrentItemValueText(int dialog, int element, bool zeroWhenEmpty) {
    return ZeroWhenEmpty(GetCurrentItemText(dialog, element), zeroWhenEmpty);
}

std::string TQLXApplication::GetListString(int dialog, int element, int n) const {
    const std::string s = GetContainerString(dialog, element, n);
    // Reading past the last entry gives an empty text, so the end mark does not reach the caller.
    return IsContainerEnd(s) ? std::string() : s;
}

// Mode -1 inserts at the front, 0 appends, and a positive mode writes the entry of that number
// without changing the count.
void TQLXApplication::AddString(int element, const std::string& text, int mode) {
    const int d = dlg.current;
    TQLXElement* el = Element(d, element);
    if (!el)
        return;
    // Just the modes that add an entry are refused; at 32767 one more would overflow a 16-bit
    // count.
    if (mode <= 0 && el->Stringscount >= 32767) {
        LogDialogFault("list " + std::to_string(d) + "." + std::to_string(element) + " is full");
        return;
    }
    if (mode == -1) {
        el->Stringscount += 1;
        // Moves from the top down so that no entry is overwritten before it is copied. With three
        // entries, 3 goes to 4, 2 to 3 and 1 to 2, which frees 1 for the new text.
        for (int k = el->Stringscount; k >= 2; --k)
            SetContainerString(GetContainerString(d, element, k - 1), d, element, k);
        SetContainerString(text, d, element, 1);
        el->scrollTotal = el->Stringscount;
        return;
    }
    if (mode == 0) {
        el->Stringscount += 1;
        SetContainerString(text, d, element, el->Stringscount);
    } else {
        SetContainerString(text, d + 1000, element, mode);
    }
    if (el->kind == ekMultiColumnList) {
        // A list made with no column count would divide by zero; it counts as one column.
        const int columns = el->columns >= 1 ? el->columns : 1;
        // The strings are cells, so they are divided into rows first: 30 strings in 3 columns are
        // 10 rows and give 8.
        el->scrollTotal = static_cast<int16_t>(el->Stringscount / columns - 2);
    } else {
        el->scrollTotal = el->Stringscount;
    }
}

// Empties the list by resetting its counters; the strings in the container are not touched. With
// full the positions go back to 0 as well, for a list box also those of its linked elements.
void TQLXApplication::ClearList(int dialog, int element, bool full) {
    TQLXElement* el = Element(dialog, element);
    if (!el)
        return;
    if (full) {
        el->TopIndex = el->SelIndex = el->editWidth = 0;
        if (el->kind == ekListBox) {
            for (int16_t part : el->links) {
                if (TQLXElement* p = Element(dialog, part))
                    p->TopIndex = p->SelIndex = p->editWidth = 0;
            }
        }
    }
    el->scrollTotal = 0;
    el->Stringscount = 0;
}

void TQLXApplication::AddLink(int a, int b) {
    const int d = dlg.current;
    TQLXElement* ea = Element(d, a);
    if (!ea || !Element(d, b))
        return;
    // Linked numbers have their own limit, which is checked in addition to the range test in
    // Element.
    if (b < 1 || b > kMaxLinkedElement) {
        LogDialogFault("element " + std::to_string(b) + " of dialog " + std::to_string(d) + " cannot be linked");
        return;
    }
    if (static_cast<int>(ea->links.size()) >= kMaxLinks) {
        LogDialogFault("element " + std::to_string(a) + " of dialog " + std::to_string(d) + " has 80 links already");
        return;
    }
    ea->links.push_back(static_cast<int16_t>(b));
}

void TQLXApplication::LinkElement(int a, int b) {
    const int d = dlg.current;
    TQLXElement* ea = Element(d, a);
    TQLXElement* eb = Element(d, b);
    if (!ea || !eb)
        return;
    const size_t before = ea->links.size();
    AddLink(a, b);
    // AddLink returns nothing, so growth of the list is the sign that it accepted the link. A
    // refused link must not leave b pointing to a controlling element that does not list it.
    if (ea->links.size() != before)
        eb->controlling = static_cast<int16_t>(a);
}

namespace {
// Links are meant to form a tree; the path guards the recursion against a wrong link that
// closes a cycle.
bool OnPath(const std::vector<int>& path, int e) {
    return std::find(path.begin(), path.end(), e) != path.end();
}
}  // namespace

// Visits everything below the element, parents before children, but not the element itself. The
// visitor's result becomes the value for the links of the child it was given, so each branch can
// carry its own value.
void TQLXApplication::WalkLinks(int dialog, int element, bool value, const TLinkVisitor& visit) {
    std::vector<int> path;
    std::function<void(int, bool)> walk = [&](int e, bool v) {
        TQLXElement* el = Element(dialog, e);
        if (!el)
            return;
        path.push_back(e);
        // A copy, so the loop stays valid if a visitor changes the links.
        const std::vector<int16_t> links = el->links;
        for (int16_t l : links) {
            TQLXElement* child = Element(dialog, l);
            if (!child)
                continue;
            const bool passOn = visit(l, *child, v);
            if (child->links.empty())
                continue;
            // The path holds just the elements between the start and here. An element reached
            // through two branches is visited twice and is no cycle, while 1 to 2 to 1 visits 2,
            // then 1, and stops there.
            if (OnPath(path, l)) {
                LogDialogFault("links of dialog " + std::to_string(dialog) + " form a cycle at element " +
                               std::to_string(l));
                continue;
            }
            walk(l, passOn);
        }
        path.pop_back();
    };
    walk(element, value);
}

void TQLXApplication::SetLinkedEnabled(int dialog, int element, bool value) {
    // A check box passes its own state on: what it switches is enabled only while it is ticked.
    WalkLinks(dialog, element, value, [](int, TQLXElement& child, bool v) {
        child.enabled = v ? 1 : 0;
        // With value true, a box that is not ticked is itself enabled but passes false to its
        // links.
        return child.kind == ekCheckBox ? (v && child.checked) : v;
    });
}

void TQLXApplication::SetLinkedVisible(int dialog, int element, bool value) {
    // Only the first level takes the value; everything further down is hidden.
    WalkLinks(dialog, element, value, [this, dialog](int id, TQLXElement&, bool v) {
        SetVisible(dialog, id, v);
        return false;
    });
}

void TQLXApplication::SelectTab(int dialog, int element, int page) {
    TQLXElement* el = Element(dialog, element);
    if (!el)
        return;
    if (!Fits16(page)) {
        LogDialogFault("page " + std::to_string(page) + " does not fit");
        return;
    }
    // Stored for every kind of element: on a tab control it is the open page, on a linked element
    // the page it belongs to.
    el->tabNumber = static_cast<int16_t>(page);
    if (el->kind != ekTabControl)
        return;
    const std::vector<int16_t> links = el->links;
    for (int16_t e : links) {
        TQLXElement* pe = Element(dialog, e);
        // Page 0 means the element belongs to no single page, so its visibility stays as it is.
        if (!pe || pe->tabNumber == 0)
            continue;
        const bool show = pe->tabNumber == page;
        SetVisible(dialog, e, show);
        SetLinkedVisible(dialog, e, show);
        if (pe->controlling == 0) {
            LogDialogFault("page element " + std::to_string(e) + " of dialog " + std::to_string(dialog) +
                           " has no controlling element");
            continue;
        }
        const TQLXElement* c = Element(dialog, pe->controlling);
        // Applies the state of the controlling check box to the elements linked below e; e itself
        // keeps its enabled flag. A controller of another kind changes nothing.
        if (c && c->kind == ekCheckBox)
            SetLinkedEnabled(dialog, e, c->checked);
    }
}

// --- Dialogs -------------------------------------------------------------------------------

void TQLXApplication::SetCurrentDialog(int dialog) {
    // Stored unchecked; a wrong number shows up as a logged fault when AddString or AddLink looks
    // up an element.
    dlg.current = dialog;
}

void TQLXApplication::ActivateDialog(int dialog) {
    TQLXDialog* d = Dialog(dialog);
    if (!d)
        return;
    d->visible = 1;
    dlg.active = dialog;
    dlg.input = dialog;
    if (!KeyboardMode())
        return;
    for (int e = 1; e <= d->elementCount; ++e) {
        const TQLXElement& el = d->El(e);
        if (!TakesFocusOnActivate(el))
            continue;
        // While no focus is showing, just a tab header may bring it up. A dialog without one then
        // opens with no focus, even in keyboard mode.
        if (!FocusShown() && !(el.kind == ekImageButton && el.buttonKind == bkTabHeader))
            continue;
        FocusShown() = 1;
        dlg.focusedDialog = dialog;
        dlg.focusedElement = e;
        // Kept per dialog so that CloseDialog can put the focus back when this dialog comes to the
        // top again.
        d->rememberedFocus = static_cast<int16_t>(e);
        break;
    }
}

void TQLXApplication::OpenDialog(int dialog) {
    TQLXDialog* d = Dialog(dialog);
    if (!d)
        return;
    // The dialogs above `dialog`, top first, when it is already in the stack.
    std::vector<int> above;
    int cur = dlg.active;
    // The step limit ends the walk if the dialogBelow numbers ever form a loop.
    for (int steps = 0; steps < 100; ++steps) {
        if (cur < 1 || cur > dlg.count || cur == dialog || !dlg.list[static_cast<size_t>(cur)].visible)
            break;
        above.push_back(cur);
        cur = dlg.list[static_cast<size_t>(cur)].dialogBelow;
    }
    // With 3 on top of 5 on top of 7, opening 7 closes 3 and then 5. Opening the dialog that is
    // already active finds nothing above it and changes nothing.
    if (cur == dialog && d->visible) {
        bool kept = false;
        for (int top : above) {
            // A dialog marked keepOpen ends the closing, and the requested dialog is placed on top
            // of whatever is active by then.
            if (dlg.list[static_cast<size_t>(top)].keepOpen) {
                kept = true;
                break;
            }
            CloseDialog(top);
        }
        if (!kept) {
            // Closing an ordinary dialog hands the active role to the default dialog; the
            // dialog asked for is still the one on top.
            if (dlg.active != dialog)
                ActivateDialog(dialog);
            return;
        }
    }
    // Must come before ActivateDialog, which overwrites dlg.active with the new dialog.
    d->dialogBelow = static_cast<int16_t>(dlg.active);
    ActivateDialog(dialog);
}

void TQLXApplication::CloseDialog(int dialog) {
    TQLXDialog* d = Dialog(dialog);
    if (!d)
        return;
    d->visible = 0;
    // -1 means that nothing lies below. Otherwise the dialog below becomes active, and in keyboard
    // mode the focus returns to the element it remembered.
    if (d->dialogBelow != -1) {
        dlg.active = dlg.input = d->dialogBelow;
        d->dialogBelow = -1;
        FocusShown() = 0;
        if (KeyboardMode() && dlg.input >= 1 && dlg.input <= dlg.count) {
            FocusShown() = 1;
            dlg.focusedDialog = dlg.input;
            dlg.focusedElement = dlg.list[static_cast<size_t>(dlg.input)].rememberedFocus;
        }
    }
    if (dlg.active >= 1 && dlg.active <= dlg.count) {
        const TQLXDialog& a = dlg.list[static_cast<size_t>(dlg.active)];
        // The dialog now active keeps its role just when it is visible and activeOnly; in all
        // other cases the default dialog takes over.
        if (a.visible && a.activeOnly)
            return;
    }
    dlg.active = dlg.input = dlg.defaultDialog;
}

void TQLXApplication::HideDialog(int dialog) {
    // Clears the flag alone. Unlike CloseDialog it leaves the active dialog, the stack and the
    // focus as they are.
    if (TQLXDialog* d = Dialog(dialog))
        d->visible = 0;
}

void TQLXApplication::SetDialogVisible(int dialog, int flag) {
    if (TQLXDialog* d = Dialog(dialog))
        d->visible = flag == 1 ? 1 : 0;
}

void TQLXApplication::UpdateFades() {
    // Read once, so that all fades stepped in this call share the same time and stay in step.
    const uint32_t now = plat::GetTickCount();
    for (int n = 1; n <= dlg.count; ++n) {
        TQLXDialog& d = dlg.list[static_cast<size_t>(n)];
        // An activeOnly dialog fades out as soon as another one is active, although its visible
        // flag stays set.
        const bool wanted = d.name != "#" && d.exists && d.visible && (dlg.active == n || !d.activeOnly);
        StepFade(d.fade, wanted, now);
        for (int e = 1; e <= d.elementCount; ++e) {
            TQLXElement& el = d.El(e);
            // Elements follow their dialog: when it is no longer wanted they fade out too, without
            // losing their own visible flags.
            StepFade(el.fade, wanted && el.visible, now);
        }
    }
    for (TQLXIconButton& icon : dlg.icons) {
        if (icon.key <= 0)
            continue;
        const int d = icon.key / 1000, e = icon.key % 1000;
        // Looks at the element's own flag, whether or not its dialog is showing. Both numbers are
        // checked first because they come from the packed key and index the arrays directly.
        const bool visible =
            d >= 1 && d <= dlg.count && e >= 1 && e <= kMaxElements && dlg.list[static_cast<size_t>(d)].El(e).visible;
        // shown can just be cleared here; making the element visible again does not bring the icon
        // back by itself.
        icon.shown = icon.shown && visible ? 1 : 0;
        StepFade(icon.fade, icon.shown, now);
    }
}
