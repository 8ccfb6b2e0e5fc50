/*
 * Turns a sprite picture into a push button whose looks are columns of row 0 on its sheet. Every
 * constructor ends in InitButton, which turns on input and clicks, sets the default blink rate and
 * enables the button. The mouse handlers pick the column to show, and OnMouseOver with PointAt
 * swaps the cast's shared pointer between arrow and hand as the mouse crosses the edge. Blink
 * drives a small state machine through ChangeBlinkState and DoBlinkState, and Clicked passes
 * enabled clicks with the button's identifier to the ButtonListener.
 */
#include "CastMemberButton.h"

#include "ButtonListener.h"
#include "Cast.h"
#include "CastMemberCursor.h"
#include "ImageResource.h"

namespace {

constexpr int kButtonMemberType = 2;
constexpr int kDefaultBlinkRate = 100;
// Cue type sent to the cue listener when a counted run of blinks has finished.
constexpr int kCueBlinkEnded = 3;

// Blink states: start, highlighted, up.
constexpr int kBlinkIdle = 0;
constexpr int kBlinkStart = 1;
constexpr int kBlinkHighlight = 2;
constexpr int kBlinkUp = 3;

}  // namespace

CastMemberButton::CastMemberButton(Cast* cast, Image* image, int id, int x, int y, int priority)
    : CastMemberImage(cast, image, x, y, priority, false) {
    InitButton(id);
}

CastMemberButton::CastMemberButton(Cast* cast, const std::string& sheetName, int id, int x, int y,
                                   int priority)
    : CastMemberImage(cast, sheetName, x, y, priority, false) {
    InitButton(id);
}

CastMemberButton::CastMemberButton(Cast* cast, int id, int x, int y, int priority,
                                   ImageResource* sheet)
    : CastMemberImage(cast, x, y, priority, sheet, 0, 0) {
    // Only this constructor records an owned sheet; the destructor acts on it, and for the other
    // constructors it stays null.
    _ownedResource = sheet;
    InitButton(id);
}

CastMemberButton::CastMemberButton(const std::string& scriptName, ConfigFile* scriptFile,
                                   CueListener* animationListener, RemoveListener* removeListener)
    : CastMemberImage(scriptName, scriptFile, animationListener, removeListener) {
    InitButton(0);
}

CastMemberButton::~CastMemberButton() {
    if (_ownedResource) {
        // The image sprite's destruction deletes the image, which then frees the sheet.
        _ownedResource->AllowImageDelete(true);
    }
}

// Runs after the base constructor, so the input, click and blink settings made here are the ones
// the button starts with.
void CastMemberButton::InitButton(int id) {
    SetName("CastMemberButton");
    SetID(id);
    AllowInput(true);
    AllowClicks(true);
    SetBlinkRate(kDefaultBlinkRate);
    _mouseOver = false;
    _buttonListener = nullptr;
    _enabled = true;
}

// Called back with the state chosen by ChangeBlinkState. Blink(2) traced: start zeroes the count
// and enters highlight at once (column 1), up follows after _visibleTime (column 0, count 1),
// highlight again, then up with count 2, which stops and cues.
void CastMemberButton::DoBlinkState(int state) {
    switch (state) {
        case kBlinkStart:
            _blinkCount = 0;
            DoBlinkState(kBlinkHighlight);
            break;
        case kBlinkHighlight:
            SetFrame(kPressedColumn, 0);
            ChangeBlinkState(kBlinkUp, _visibleTime);
            break;
        case kBlinkUp:
            SetFrame(BUTTON_UP, 0);
            ++_blinkCount;
            // -1 never stops. The test comes after the first up look, so Blink(0) still gives one
            // full highlight-and-up cycle.
            if (_blinksWanted != -1 && _blinkCount >= _blinksWanted) {
                ChangeBlinkState(kBlinkIdle);
                // A script waiting for the blink goes on.
                if (_cueListener && _blinkCue) {
                    // Cleared before the cue so that each waiting request is answered once.
                    _blinkCue = false;
                    _cueListener->Cue(this, kCueBlinkEnded, 0);
                }
            } else {
                ChangeBlinkState(kBlinkHighlight, _visibleTime);
            }
            break;
        default:
            break;
    }
}

int CastMemberButton::GetClassMemberType() {
    return kButtonMemberType;
}

// Entering shows column 1; a later OnMouseOver with inside true replaces it with column 2.
void CastMemberButton::OnMouseEnter(int /*x*/, int /*y*/) {
    if (_enabled) {
        SetFrame(kPressedColumn, 0);
    }
}

void CastMemberButton::OnMouseExit(int /*x*/, int /*y*/) {
    if (_enabled) {
        SetFrame(BUTTON_UP, 0);
    }
}

// Every handler checks _enabled, so a disabled button keeps the column 3 look that SetEnabled gave
// it.
void CastMemberButton::OnMouseDown(int /*x*/, int /*y*/, int /*button*/) {
    if (_enabled) {
        SetFrame(kPressedColumn, 0);
    }
}

void CastMemberButton::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {
    if (_enabled) {
        SetFrame(BUTTON_UP, 0);
    }
}

void CastMemberButton::OnMouseOver(int /*x*/, int /*y*/, bool inside) {
    if (!_enabled) {
        return;
    }
    SetFrame(inside ? kOverColumn : BUTTON_UP, 0);
    // Only a change of inside switches the pointer, so it changes once per crossing and not on
    // every move.
    if (inside != _mouseOver) {
        PointAt(inside);
    }
    _mouseOver = inside;
}

void CastMemberButton::PointAt(bool over) {
    // Without a cast or a cursor the pointer is left as it is.
    CastMemberCursor* cursor = _cast ? _cast->GetCursor() : nullptr;
    if (!cursor) {
        return;
    }
    // A wait or custom pointer the game set is left alone.
    if (over && cursor->GetCursor() == CastMemberCursor::kArrow) {
        cursor->SetCursor(CastMemberCursor::kHand);
    } else if (!over && cursor->GetCursor() == CastMemberCursor::kHand) {
        cursor->SetCursor(CastMemberCursor::kArrow);
    }
}

// The base handler runs first; the result is false whether or not a listener is told.
bool CastMemberButton::Clicked(Receiver* receiver, int button) {
    CastMember::Clicked(receiver, button);
    if (_enabled && _buttonListener) {
        _buttonListener->ButtonClicked(GetID(), button);
    }
    return false;
}

void CastMemberButton::Blink() {
    Blink(1);
}

// The start state resets the blink count, so calling this during a run starts the count again.
void CastMemberButton::Blink(int count) {
    _blinksWanted = count;
    ChangeBlinkState(kBlinkStart);
}

// The rate is set before starting, so the first interval already uses it.
void CastMemberButton::Blink(int count, int rate) {
    SetBlinkRate(rate);
    Blink(count);
}

void CastMemberButton::SetButtonListener(ButtonListener* listener) {
    _buttonListener = listener;
}

bool CastMemberButton::GetEnabled() {
    return _enabled;
}

// Enabling shows the up look even under the mouse, until the next mouse event. Disabling under the
// mouse gives the arrow back and clears _mouseOver, so after re-enabling the next OnMouseOver sees
// a change and sets the hand again.
void CastMemberButton::SetEnabled(bool enabled) {
    _enabled = enabled;
    SetFrame(enabled ? BUTTON_UP : kDisabledColumn, 0);
    if (!enabled && _mouseOver) {
        PointAt(false);
        _mouseOver = false;
    }
}
