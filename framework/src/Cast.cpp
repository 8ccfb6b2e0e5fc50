/*
 * Keeps the scene's members in a list sorted by priority, the lowest value at the front, with the
 * software cursor and up to two dialogs (a main one and an over one) held in slots apart from it.
 * Removing a member is deferred: it waits in a removed list until EndAnimationCycle calls its
 * RemovedFromCast at the end of the frame, and SafeDelete leans on this so nothing is freed while
 * a gesture or callback may still use it. Each frame, Animate advances the tick counter and
 * animates a snapshot of the members. Paint then draws them back to front, putting the fade canvas
 * in at the fade priority, and PaintCursor draws the cursor last. Mouse input goes first to a
 * dragged or tracked member, then to a blocking dialog, and otherwise to the frontmost member that
 * takes it.
 */
#include "Cast.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "AnimationManager.h"
#include "Canvas.h"
#include "CastMember.h"
#include "CastMemberCursor.h"
#include "CastMemberDialog.h"
#include "CastMemberText.h"
#include "DialogAttachListener.h"
#include "Framework.h"
#include "Image.h"
#include "ImageResources.h"
#include "InputCatcher.h"
#include "Receiver.h"
#include "ScreenTransition.h"
#include "Ticks.h"

namespace {

// Members of this kind are the software cursor, kept apart from the member list.
constexpr int kCursorKind = 5;
// Presses this soon after a dialog came or went are ignored.
constexpr Uint32 kDialogAttachGuard = 350;
// Frames are counted over windows of a little more than this many milliseconds; MeasureFrameRate
// doubles the count to give frames per second.
constexpr Uint32 kFpsWindow = 500;
// Where the frame-rate text shows: its box width, top-left corner and priority (in front).
constexpr int kFpsBoxWidth = 250;
constexpr int kFpsX = 20;
constexpr int kFpsY = 10;
constexpr int kFpsPriority = 0;
// The position handed to a member whose gesture is cancelled.
constexpr int kCancelledPosition = 10000;

// The application settings the cast follows; without an application object, a 32-bit,
// high-detail game with input focus.
int AppBytesPerPixel() {
    Framework* app = Framework::GetApp();
    return app ? app->GetAppBytesPerPixel() : 32;
}

bool HighDetail() {
    Framework* app = Framework::GetApp();
    return app ? app->GetHighDetail() : true;
}

bool HasInputFocus() {
    Framework* app = Framework::GetApp();
    return app ? app->HasInputFocus() : true;
}

// Put before the sheet name to name the Image that SetBackground(const std::string&) builds.
const char* const kBackgroundPrefix = "CastBackground-";

// True when the two rectangles share at least one pixel.
bool Overlaps(const Rectangle& a, const Rectangle& b) {
    // Ranges are half-open: a at x 0, w 10 and b at x 10 do not overlap, because 10 < 0 + 10
    // fails.
    return !a.IsEmpty() && !b.IsEmpty() && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

}  // namespace

Cast::Cast(AnimationManager* manager, Canvas* fadeCanvas)
    : _manager(manager), _fadeCanvas(fadeCanvas) {
    // Without a manager the cast starts fully opaque.
    _masterAlpha = manager ? manager->GetMasterAlpha() : 255;
}

Cast::~Cast() {
    // The cursor outlives the cast (the application owns it): it must not keep pointing here.
    if (_cursor && _cursor->GetCast() == this) {
        _cursor->SetCast(nullptr);
    }
    // Members removed earlier are no longer in the list, so DestroyCastMembers would not reach
    // them; they get their end-of-frame RemovedFromCast here first.
    FinishRemovals();
    // The fade canvas is not freed here. It is nulled before the members go, so fade calls made
    // meanwhile find no canvas and return early.
    _fadeCanvas = nullptr;
    DestroyCastMembers();
    // Members deleted above may have removed others (a dialog takes its sub-dialog with it).
    FinishRemovals();
    ReleaseBackground();
    // The zoomed surface came from SuperZoomSurface and belongs to the cast.
    if (_zoomedBackground) {
        SDL_FreeSurface(_zoomedBackground);
    }
}

// The image is deleted only when the cast built it from a sheet; an Image given to
// SetBackground(Image*) stays its caller's.
void Cast::ReleaseBackground() {
    ImageResources::Unlock(_backgroundName);
    _backgroundName.clear();
    if (_backgroundOwned) {
        delete _background;
    }
    _background = nullptr;
    _backgroundOwned = false;
}

// ---- Membership ----

bool Cast::ListContains(const std::vector<CastMember*>& list, CastMember* member) {
    return std::find(list.begin(), list.end(), member) != list.end();
}

bool Cast::ReceiverListContains(const std::vector<Receiver*>& list, Receiver* receiver) {
    return std::find(list.begin(), list.end(), receiver) != list.end();
}

// Null and members already in the list are ignored; a cursor-kind member goes to the cursor slot
// instead of the list.
void Cast::Add(CastMember* member) {
    if (!member || Contains(member)) {
        return;
    }
    if (member->GetClassMemberType() == kCursorKind) {
        if (auto* cursor = dynamic_cast<CastMemberCursor*>(member)) {
            SetCursor(cursor);
            return;
        }
    }
    // Back in the cast before the frame ended: it was never really removed.
    std::erase(_removed, member);
    // The _removing slot is nulled rather than erased because EndAnimationCycle may be walking
    // that vector by index right now, and it skips nulls.
    std::replace(_removing.begin(), _removing.end(), member, static_cast<CastMember*>(nullptr));
    const int priority = member->GetPriority();
    // Inserted before the first member of equal or higher priority, so it goes in front of its
    // equals: adding a 3 to [1,3,3,5] gives [1,3new,3,3,5], painted after the older 3s and found
    // first by FrontMemberAt.
    auto at = std::find_if(_members.begin(), _members.end(),
                           [priority](CastMember* m) { return m->GetPriority() >= priority; });
    _members.insert(at, member);
    member->Repaint();
}

// With keep true the member only leaves the list: no dirty rectangle, no end-of-frame callback,
// and a cursor stays in its slot.
void Cast::Remove(CastMember* member, bool keep) {
    if (!keep) {
        // Done before the list lookup because the cursor never sits in _members.
        ForgetCursor(member);
    }
    auto it = std::find(_members.begin(), _members.end(), member);
    if (it == _members.end()) {
        return;
    }
    _members.erase(it);
    if (keep) {
        return;
    }
    // The area the member covered is queued for repainting; a rectangle AddDirtyRect turns down is
    // still this function's to delete.
    auto* dirty = new Rectangle(member->GetTotalScreenRect());
    if (!AddDirtyRect(dirty)) {
        delete dirty;
    }
    ForgetMember(member);
    if (!RemovedMembersContains(member)) {
        _removed.push_back(member);
    }
    // A dialog leaving the cast (deleted through SafeDelete, say) must not stay in a slot. Its
    // listeners hear of it only now that it waits in the removed list.
    if (member->IsADialog()) {
        DetachDialog(static_cast<CastMemberDialog*>(member));
    }
}

// A removed member may be deleted at the end of the frame: no gesture may keep pointing at it.
void Cast::ForgetMember(CastMember* member) {
    if (_hoverObj == member) {
        _hoverObj = nullptr;
    }
    if (_dragObj == member) {
        _dragObj = nullptr;
    }
    if (_trackObj == member) {
        _trackObj = nullptr;
    }
    if (_mouseOverObj == member) {
        _mouseOverObj = nullptr;
    }
    if (_fpsText == member) {
        _fpsText = nullptr;
    }
}

// The cursor is kept apart from the list; a cursor leaving the cast or being deleted must not
// stay behind as a pointer that the next frame paints.
void Cast::ForgetCursor(CastMember* member) {
    if (member && member == _cursor) {
        auto* dirty = new Rectangle(_cursor->GetTotalScreenRect());
        if (!AddDirtyRect(dirty)) {
            delete dirty;
        }
        _cursor = nullptr;
    }
}

// The list is emptied in one swap, and each former member then goes through the same deferred
// removal as in Remove. The cursor is not in the list and stays.
void Cast::RemoveAll() {
    std::vector<CastMember*> members;
    members.swap(_members);
    for (CastMember* member : members) {
        auto* dirty = new Rectangle(member->GetTotalScreenRect());
        if (!AddDirtyRect(dirty)) {
            delete dirty;
        }
        ForgetMember(member);
        if (!RemovedMembersContains(member)) {
            _removed.push_back(member);
        }
    }
    _fpsText = nullptr;
    _hoverObj = nullptr;
}

// A member still in the cast is flagged to be deleted at the end of the frame rather than now.
// When it points back at this cast it is handed SetCast(nullptr); otherwise it goes through
// Remove.
void Cast::SafeDelete(CastMember* member) {
    if (!member) {
        return;
    }
    ForgetCursor(member);
    if (Contains(member)) {
        member->DeleteOnRemovedFromCast(true);
        if (member->GetCast() == this) {
            member->SetCast(nullptr);
        } else {
            Remove(member, false);
        }
        return;
    }
    if (RemovedMembersContains(member)) {
        // Still alive until the end of the frame; make sure it goes then.
        member->DeleteOnRemovedFromCast(true);
        return;
    }
    if (ListContains(_destroying, member)) {
        // DestroyCastMembers deletes it (or already has).
        return;
    }
    // The cast does not know this member at all, so it is deleted at once.
    delete member;
}

// The guard makes re-entrant calls from RemovedFromCast return at once. After the swap, removals
// made by those callbacks gather in the now empty _removed and wait for the next call. Members are
// served newest first, and a thrown exception is logged and swallowed so the rest still get their
// callback.
void Cast::EndAnimationCycle() {
    if (_endingCycle) {
        return;
    }
    _endingCycle = true;
    // Members removed by the callbacks below wait for the next frame's end.
    _removing.swap(_removed);
    for (int i = static_cast<int>(_removing.size()) - 1; i >= 0; --i) {
        CastMember* member = _removing[i];
        if (!member) {
            continue;
        }
        try {
            member->RemovedFromCast();
        } catch (...) {
            DebugVar(0, "Exception in RemovedFromCast trying to use an object already deleted - %d",
                     i);
        }
        // Nulled after the callback so SafeDelete and Add called later in this pass still see the
        // member as removed, through RemovedMembersContains, until this point.
        _removing[i] = nullptr;
    }
    _removing.clear();
    _endingCycle = false;
}

// No frame end follows a cast's last one, so the end of frame runs until no removed member
// waits: releasing one may remove another. The passes are bounded in case members keep removing
// each other.
void Cast::FinishRemovals() {
    constexpr int kMaxPasses = 16;
    for (int pass = 0; pass < kMaxPasses && !_removed.empty(); ++pass) {
        EndAnimationCycle();
    }
}

bool Cast::Contains(CastMember* member) {
    return member && ListContains(_members, member);
}

bool Cast::RemovedMembersContains(CastMember* member) {
    // Both lists count, so a member whose callback is running right now is still seen as removed.
    return member && (ListContains(_removed, member) || ListContains(_removing, member));
}

bool Cast::IsMoving() {
    return std::any_of(_members.begin(), _members.end(),
                       [](CastMember* m) { return m->IsMoving(); });
}

// Receivers and restrictions are only forgotten, never deleted. Members are deleted from the back
// of the list forward, and every dirty rectangle is freed. The dialog slots are cleared without
// calling Detach, and the cursor is not deleted.
void Cast::DestroyCastMembers() {
    _receivers.clear();
    _restricted.clear();
    _hoverObj = _dragObj = _trackObj = _mouseOverObj = nullptr;
    // The list is kept until the end, so that SafeDelete from a destructor recognises members
    // that are deleted here, before or after the one being destroyed.
    _destroying.swap(_members);
    _members.clear();
    for (int i = static_cast<int>(_destroying.size()) - 1; i >= 0; --i) {
        try {
            delete _destroying[i];
        } catch (...) {
            DebugVar(0,
                     "WARNING: In Cast DestroyCastMembers, exception probably due to deleting an "
                     "already deleted pointer. %d",
                     i);
        }
    }
    _destroying.clear();
    ClearDirtyRects(true);
    _fpsText = nullptr;
    _dialog = _modalDialog = _mouseDownDialog = nullptr;
}

// Resets frame-rate counting and turns the frame-rate flag off, leaving the text member as it is.
void Cast::Start() {
    _frameCount = 0;
    _fpsWindowStart = 0;
    _fpsValue = 0;
    _showFps = false;
    _mouseOverObj = nullptr;
}

void Cast::Stop() {
    if (_hoverObj) {
        // Cleared before the callback so that a hover call made from inside it does not end the
        // same hover again.
        CastMember* hover = _hoverObj;
        _hoverObj = nullptr;
        hover->OnMouseHoverEnded();
    }
}

// ---- Background ----

void Cast::RepaintAll() {
    if (_manager) {
        _manager->RepaintAll(false);
    }
}

bool Cast::TransitionRunning() {
    return _manager && _manager->GetScreenTransition();
}

void Cast::SetBackground(Image* background) {
    const bool hadBackground = _background != nullptr;
    ReleaseBackground();
    _background = background;
    // A repaint is needed only when there was a background before or there is one now.
    if (hadBackground || background) {
        RepaintAll();
    }
}

void Cast::SetBackground(const std::string& name) {
    ReleaseBackground();
    // A name with no sheet leaves the cast with no background, and it is still repainted.
    ImageResource* sheet = name.empty() ? nullptr : ImageResources::Get(name);
    if (sheet) {
        // The lock keeps a purge from freeing the sheet while the cast shows it.
        _backgroundName = name;
        ImageResources::Lock(name);
        _background = new Image(sheet, 0, 0, false);
        _background->SetName(kBackgroundPrefix + name);
        _backgroundOwned = true;
    }
    RepaintAll();
}

void Cast::DeleteBackground() {
    if (_background) {
        RepaintAll();
    }
    ReleaseBackground();
}

// PaintBackground fills the dirty area with the colour and draws the background this many pixels
// lower.
void Cast::SetBackgroundOffset(int offset, Color color) {
    _backgroundOffset = offset;
    _backgroundColor = color;
}

void Cast::ZoomBackground(float zoom, int x, int y) {
    if (_zoomedBackground) {
        SDL_FreeSurface(_zoomedBackground);
        _zoomedBackground = nullptr;
    }
    // A zoom of 1 only drops the zoomed copy. A zoom of zero or below is logged and leaves no
    // zoomed copy, yet still stores the offset. (x, y) is the corner of the zoomed surface that
    // PaintBackground shows at the canvas's top-left.
    if (zoom != 1.0f && _background && _background->GetCanvas()) {
        if (zoom > 0.0f) {
            _zoomedBackground = _background->GetCanvas()->SuperZoomSurface(0.0f, zoom, zoom, true);
        } else {
            DebugSet("framework/src/Cast", __LINE__);
            DebugVar(-1, "ZoomBackground ignores the zoom %f", zoom);
        }
        _zoomedX = x;
        _zoomedY = y;
    }
    RepaintAll();
}

// ---- Dialogs ----

bool Cast::IsModeless(CastMemberDialog* dialog) {
    return dialog && dialog->IsModeless();
}

// An over dialog always blocks input to the rest of the cast; the main dialog blocks only when it
// is not modeless.
CastMemberDialog* Cast::BlockingDialog() {
    if (_modalDialog) {
        return _modalDialog;
    }
    return (_dialog && !IsModeless(_dialog)) ? _dialog : nullptr;
}

// Null detaches whichever dialog is on top, and nothing attaches while an over dialog is up. A
// modal dialog needs a main dialog under it and always cancels gestures. A non-modal one fails
// over a blocking main dialog and otherwise takes the main slot.
bool Cast::AttachDialog(CastMemberDialog* dialog, bool keepGestures, bool modal) {
    if (!dialog) {
        return DetachDialog(GetDialog());
    }
    if (_modalDialog) {
        return false;
    }
    if (modal) {
        if (!_dialog) {
            return false;
        }
        keepGestures = false;
        _modalDialog = dialog;
    } else {
        if (_dialog && !IsModeless(_dialog)) {
            return false;
        }
        _dialog = dialog;
    }
    if (_dialogAttachListener) {
        _dialogAttachListener->DialogAttached(dialog, dialog->GetID(), modal);
    }
    if (modal) {
        // The main dialog is marked for repainting so that it is redrawn under the new over
        // dialog.
        _dialog->SetMembersDirty();
    }
    if (!keepGestures) {
        CancelGestures();
    }
    // Starts the press guard that MouseDown applies for kDialogAttachGuard milliseconds.
    _dialogAttachTime = Ticks::Now();
    return true;
}

// Only the given dialog leaves: closing the main dialog while an over dialog is up leaves the
// over dialog where it is.
bool Cast::DetachDialog(CastMemberDialog* dialog) {
    if (!dialog || (dialog != _dialog && dialog != _modalDialog)) {
        return false;
    }
    const bool wasModal = dialog == _modalDialog;
    if (wasModal) {
        _modalDialog = nullptr;
    } else {
        _dialog = nullptr;
    }
    if (_mouseDownDialog == dialog) {
        _mouseDownDialog = nullptr;
    }
    dialog->Detach();
    if (_dialogAttachListener) {
        _dialogAttachListener->DialogDetached(dialog, dialog->GetID(), wasModal);
    }
    // With the over dialog gone, the main dialog under it must be drawn again.
    if (wasModal && _dialog) {
        _dialog->SetMembersDirty();
    }
    CancelGestures();
    _dialogAttachTime = Ticks::Now();
    return true;
}

bool Cast::IsDialogAttached(CastMemberDialog* dialog) {
    return dialog && (dialog == _dialog || dialog == _modalDialog);
}

// The slots are cleared before the callbacks, and each member gets a release far off any real
// position. The tracked member is skipped when it is also the dragged one, and the slots are
// cleared again in case a callback started a new gesture.
void Cast::CancelGestures() {
    CastMember* dragged = _dragObj;
    CastMember* tracked = _trackObj;
    _dragObj = _trackObj = nullptr;
    if (dragged) {
        dragged->MouseUp(kCancelledPosition, kCancelledPosition, 1);
    }
    if (tracked && tracked != dragged) {
        tracked->MouseUp(kCancelledPosition, kCancelledPosition, 1);
    }
    _dragObj = _trackObj = nullptr;
    // The member under the pointer hears that the pointer left, but only while it is still in the
    // cast.
    if (_mouseOverObj && Contains(_mouseOverObj)) {
        _mouseOverObj->MouseMove(kCancelledPosition, kCancelledPosition, false);
    }
    _mouseOverObj = nullptr;
}

CastMemberDialog* Cast::GetDialog() {
    return _modalDialog ? _modalDialog : _dialog;
}

bool Cast::ModalDialogUp() {
    return BlockingDialog() != nullptr;
}

bool Cast::ForceDialogsDispose() {
    bool found = false;
    // A copy of the list is walked, since a dialog's Detach may change it. The result tells
    // whether any dialog member was found.
    for (CastMember* member : std::vector<CastMember*>(_members)) {
        if (!member->IsADialog()) {
            continue;
        }
        found = true;
        auto* dialog = static_cast<CastMemberDialog*>(member);
        // A dialog in a slot leaves it the ordinary way, its attach listener told; the others
        // only hear their Detach.
        if (!DetachDialog(dialog)) {
            dialog->Detach();
        }
    }
    _dialog = _modalDialog = _mouseDownDialog = nullptr;
    return found;
}

void Cast::SetDialogAttachListener(DialogAttachListener* listener) {
    _dialogAttachListener = listener;
}

// ---- Receivers ----

void Cast::AddReceiver(Receiver* receiver) {
    if (receiver && !ReceiversContains(receiver)) {
        _receivers.push_back(receiver);
    }
}

void Cast::RemoveReceiver(Receiver* receiver) {
    std::erase(_receivers, receiver);
}

void Cast::RemoveAllReceivers() {
    _receivers.clear();
}

void Cast::SetRestrictionOn(Receiver* receiver) {
    if (receiver && !RestrictedContains(receiver)) {
        _restricted.push_back(receiver);
    }
}

void Cast::LiftRestrictionOn(Receiver* receiver) {
    std::erase(_restricted, receiver);
}

void Cast::RemoveAllRestricted() {
    _restricted.clear();
}

bool Cast::ReceiversContains(Receiver* receiver) {
    return ReceiverListContains(_receivers, receiver);
}

bool Cast::RestrictedContains(Receiver* receiver) {
    return ReceiverListContains(_restricted, receiver);
}

// points holds count (x, y) pairs. Restricted receivers are skipped, and the first receiver in the
// order added that contains any of the points and accepts the member as a drop (true) wins.
Receiver* Cast::FirstAcceptingReceiverAt(CastMember* member, const int* points, int count) {
    for (Receiver* receiver : std::vector<Receiver*>(_receivers)) {
        if (RestrictedContains(receiver)) {
            continue;
        }
        bool covers = false;
        for (int i = 0; i < count && !covers; ++i) {
            covers = receiver->ReceiverContains(points[2 * i], points[2 * i + 1]);
        }
        if (covers && receiver->ReceiverAccepts(member, true)) {
            return receiver;
        }
    }
    return nullptr;
}

// Only during a drag. The centre is tried first, then the four quarter points: a member at (100,
// 40) sized 60 x 20 gives centre (130, 50), then (115, 45), (115, 55), (145, 45) and (145, 55).
Receiver* Cast::DetermineReceiverOnDrag(CastMember* member) {
    if (!_dragObj || !member) {
        return nullptr;
    }
    const int x = member->GetX();
    const int y = member->GetY();
    const int w = member->GetW();
    const int h = member->GetH();
    const int centre[] = {x + w / 2, y + h / 2};
    if (Receiver* receiver = FirstAcceptingReceiverAt(member, centre, 1)) {
        return receiver;
    }
    const int quarters[] = {x + w / 4,     y + h / 4, x + w / 4,     y + 3 * h / 4,
                            x + 3 * w / 4, y + h / 4, x + 3 * w / 4, y + 3 * h / 4};
    return FirstAcceptingReceiverAt(member, quarters, 4);
}

// A click tests no position: the first unrestricted receiver that accepts the member as a click
// (false) wins.
Receiver* Cast::DetermineReceiverOnClick(CastMember* member) {
    for (Receiver* receiver : std::vector<Receiver*>(_receivers)) {
        if (!RestrictedContains(receiver) && receiver->ReceiverAccepts(member, false)) {
            return receiver;
        }
    }
    return nullptr;
}

// ---- Gestures ----

void Cast::Dragging(CastMember* member) {
    // Members register their own drag here; MouseUp and MouseDrag then go to it before anything
    // else.
    _dragObj = member;
}

void Cast::Tracking(CastMember* member) {
    _trackObj = member;
}

// Unlike CancelGestures, the member hears CancelDragging, not a far-off release.
void Cast::CancelDragging() {
    CastMember* dragged = _dragObj;
    if (dragged) {
        dragged->CancelDragging();
    }
    _dragObj = nullptr;
}

void Cast::CancelTracking() {
    CastMember* tracked = _trackObj;
    if (tracked) {
        tracked->CancelTracking();
    }
    _trackObj = nullptr;
}

void Cast::ResetMouseOverObj() {
    _mouseOverObj = nullptr;
}

// ---- Screen fade, pause and frame ticks ----

void Cast::AdjustAlpha(int alpha) {
    // The alpha is clamped: 300 becomes 255 and -5 becomes 0. At 255 the fade ends with one
    // repaint. Below it the fade surface gets alpha 255 - master, so a master of 200 lays the fade
    // canvas over the scene at 55, but only for a 32-bit, high-detail app with no transition
    // running; otherwise FadeSpecial does the fade.
    _masterAlpha = std::clamp(alpha, 0, 255);
    if (!_fadeCanvas) {
        return;
    }
    if (_masterAlpha == 255) {
        if (_fading) {
            _fading = false;
            RepaintAll();
        }
        return;
    }
    SDL_Surface* fadeSurface = _fadeCanvas->GetSurface();
    if (fadeSurface && AppBytesPerPixel() == 32 && !TransitionRunning() && HighDetail()) {
        SDL_SetAlpha(fadeSurface, SDL_SRCALPHA | SDL_RLEACCEL,
                     static_cast<Uint8>(255 - _masterAlpha));
    }
    if (!_fading) {
        _fading = true;
        RepaintAll();
    }
}

// Members with priority below this value paint after the fade canvas, in front of it; the others
// are faded.
void Cast::SetFadePriority(int priority) {
    _fadePriority = priority;
    if (_fading) {
        RepaintAll();
    }
}

// The whole fade canvas is filled with the colour.
void Cast::SetFadeColor(Color color) {
    if (_fadeCanvas) {
        _fadeCanvas->Clear(color);
    }
    if (_fading) {
        RepaintAll();
    }
}

void Cast::AdjustPauseTimes(unsigned ms) {
    for (CastMember* member : std::vector<CastMember*>(_members)) {
        member->AdjustPauseTimes(ms);
    }
}

void Cast::OnPause() {
    for (CastMember* member : std::vector<CastMember*>(_members)) {
        if (member->Pauseable() && member->HidesOnPause() && member->IsVisible()) {
            member->Hide();
            member->SetHiddenByPause(true);
        }
    }
}

void Cast::OnResume() {
    for (CastMember* member : std::vector<CastMember*>(_members)) {
        if (member->HiddenByPause()) {
            member->SetHiddenByPause(false);
            member->Show();
        }
    }
}

// Ticks per second become ticks per millisecond: 60 gives 0.06.
void Cast::SetTicksPerSecond(double ticksPerSecond) {
    _ticksPerMs = ticksPerSecond / 1000.0;
}

// Without a font the call does nothing, even when switching off. The text member is made once, and
// because it is flagged to be deleted on leaving, ForgetMember nulls the pointer when it goes.
void Cast::ShowFPS(bool on, Font* font) {
    if (!font) {
        return;
    }
    _showFps = on;
    if (!on) {
        if (_fpsText) {
            _fpsText->Hide();
        }
        return;
    }
    if (!_fpsText) {
        const Color grey(192, 192, 192);
        _fpsText = new CastMemberText(this, "FPS: ", font, grey, grey, Color(0, 0, 0), kFpsBoxWidth,
                                      kFpsX, kFpsY, kFpsPriority);
        _fpsText->SetName("fps");
        // Made by the cast, so freed by it once it leaves.
        _fpsText->DeleteOnRemovedFromCast(true);
    }
    _fpsText->Show();
}

// ---- One frame ----

void Cast::AdvanceTicks(unsigned time) {
    // A clock that went backwards adds nothing. Both counters are rounded so the whole ticks
    // handed out never drift: at 0.06 per ms, 25 ms takes the counter from 0 to 1.5 and gives 2
    // ticks, and the next 25 ms takes it to 3.0 and gives 1.
    const unsigned elapsed = time >= _lastAnimateTime ? time - _lastAnimateTime : 0;
    _prevTickCounter = _tickCounter;
    _tickCounter += elapsed * _ticksPerMs;
    _ticksThisFrame = static_cast<int>(std::llround(_tickCounter) - std::llround(_prevTickCounter));
    _lastAnimateTime = time;
}

// Returns 0 on every frame except the one that closes a window: 31 frames in a window of 510 ms
// give 62. A start of 0 means no window is open yet, which Start also brings about.
int Cast::MeasureFrameRate(int averageFps) {
    const Uint32 now = Ticks::Now();
    if (_fpsWindowStart == 0) {
        _fpsWindowStart = now;
    }
    ++_frameCount;
    if (now - _fpsWindowStart <= kFpsWindow) {
        return 0;
    }
    _fpsValue = 2 * _frameCount;
    _frameCount = 0;
    _fpsWindowStart = now;
    if (_showFps && _fpsText && _fpsText->IsVisible()) {
        char text[64];
        std::snprintf(text, sizeof text, "FPS: %d, Ave: %d", _fpsValue, averageFps);
        _fpsText->SetText(text);
    }
    return _fpsValue;
}

// Members are animated from the back of the list to the front. In pause mode pauseable members are
// skipped. The vectors are swapped so the storage of _animating is reused each frame. The cursor
// is marked dirty and animated after everyone else unless the last Paint drew a special fade, and
// the result is MeasureFrameRate's value.
int Cast::Animate(unsigned time, bool pauseMode, int averageFps) {
    AdvanceTicks(time);
    // Animating may add or remove members; the frame animates those it started with.
    std::vector<CastMember*> members;
    members.swap(_animating);
    members.assign(_members.begin(), _members.end());
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        CastMember* member = *it;
        if (pauseMode && member->Pauseable()) {
            continue;
        }
        try {
            member->Animate(time);
        } catch (...) {
            DebugSet("framework/src/Cast", __LINE__);
            DebugVar(-1,
                     "WARNING: In Cast Animate, uninitialized cast member caused an exception.");
        }
    }
    members.swap(_animating);
    const int fps = MeasureFrameRate(averageFps);
    if (!_specialFade && _cursor) {
        _cursor->MarkDirty();
        try {
            _cursor->Animate(time);
        } catch (...) {
            DebugSet("framework/src/Cast", __LINE__);
            DebugVar(-1,
                     "WARNING: In Cast Animate, uninitialized cast member caused an exception.");
        }
    }
    return fps;
}

// Off-screen rectangles are turned down and stay the caller's. A life of 2 survives one
// ClearDirtyRects(false) and is deleted at the second.
bool Cast::AddDirtyRect(Rectangle* rect) {
    if (!rect || !rect->OnScreen()) {
        return false;
    }
    rect->life = 2;
    _dirtyRects.push_back(rect);
    return true;
}

// With all true every rectangle is deleted; otherwise each loses one life, and survivors keep
// their order in a reused vector.
void Cast::ClearDirtyRects(bool all) {
    _survivingRects.clear();
    for (Rectangle* rect : _dirtyRects) {
        rect->life = all ? 0 : rect->life - 1;
        if (rect->life > 0) {
            _survivingRects.push_back(rect);
            continue;
        }
        try {
            delete rect;
        } catch (...) {
            DebugSet("framework/src/Cast", __LINE__);
            DebugVar(-1, "WARNING: In Cast ClearDirtyRects, delete rect caused an exception.");
        }
    }
    _dirtyRects.swap(_survivingRects);
    _survivingRects.clear();
}

// On-screen rectangles the manager accepts leave this list; the rest are packed to the front in
// their order and stay here.
void Cast::MoveDirtyRectsTo(AnimationManager* manager) {
    size_t kept = 0;
    for (Rectangle* rect : _dirtyRects) {
        if (rect->OnScreen() && manager->AddDirtyRect(rect)) {
            continue;
        }
        _dirtyRects[kept++] = rect;
    }
    _dirtyRects.resize(kept);
}

// Marks each visible, not yet dirty member that shares a pixel with the rectangle, and returns how
// many were newly marked.
int Cast::MarkMoreDirty(Rectangle* rect) {
    if (!rect) {
        return 0;
    }
    int count = 0;
    for (CastMember* member : _members) {
        if (member->IsVisible() && !member->IsDirty() &&
            Overlaps(*member->GetTotalScreenRect(), *rect)) {
            member->MarkDirty();
            ++count;
        }
    }
    return count;
}

int Cast::MarkMoreDirty(const std::list<Rectangle*>& areas) {
    // A right edge of INT_MIN from Bounds means no area was collected. The boxes are right- and
    // bottom-exclusive, and the cheap test against the box around all areas runs before the test
    // against each area.
    _paintAreas.Collect(areas);
    // Members outside the box around every area cannot touch one.
    const PaintAreas::Area around = _paintAreas.Bounds();
    if (around.right == INT_MIN) {
        return 0;
    }
    int count = 0;
    for (CastMember* member : _members) {
        if (!member->IsVisible() || member->IsDirty()) {
            continue;
        }
        const Rectangle& total = *member->GetTotalScreenRect();
        if (total.IsEmpty()) {
            continue;
        }
        const PaintAreas::Box box{total.x, total.y, total.x + total.w, total.y + total.h};
        if (PaintAreas::Overlap(box, around) && _paintAreas.AnyOverlaps(box)) {
            member->MarkDirty();
            ++count;
        }
    }
    return count;
}

void Cast::AddCursorDirty() {
    if (_specialFade || !_cursor || !_cursor->IsVisible()) {
        return;
    }
    // The whole painted area: a scaled picture and the drop shadow reach beyond the rect.
    Rectangle* area = _cursor->GetTotalScreenRect();
    if (area->IsEmpty() || !area->OnScreen()) {
        return;
    }
    // Copied because the rectangle belongs to the cursor, while the dirty list owns and deletes
    // its entries.
    auto* copy = new Rectangle(area);
    if (!AddDirtyRect(copy)) {
        delete copy;
    }
}

void Cast::BlitFadeOverDirtyRects(Canvas* canvas) {
    if (!_fading || !_fadeCanvas) {
        return;
    }
    for (Rectangle* rect : canvas->GetDirtyRects()) {
        BlitFadeCanvas(canvas, rect);
    }
}

void Cast::Paint(Canvas* canvas, bool force) {
    if (!canvas) {
        return;
    }
    // Worked out before any member paints: with a special fade the pixelated screen stands in for
    // every member at or behind the fade priority, so those are skipped.
    _specialFade = FadeSpecial(canvas);
    const std::list<Rectangle*>& areas = canvas->GetDirtyRects();
    _paintAreas.Collect(areas);
    bool fadeBlitted = false;
    for (auto it = _members.rbegin(); it != _members.rend(); ++it) {
        CastMember* member = *it;
        const int priority = member->GetPriority();
        if (_specialFade && priority >= _fadePriority) {
            continue;
        }
        // The fade goes over the dirty areas once, just before the first member in front of it:
        // with priorities [0, 5, 10] and a fade priority of 5, the order is 10, 5, fade, 0. If no
        // member is in front, it goes on after all of them.
        if (!fadeBlitted && priority < _fadePriority) {
            BlitFadeOverDirtyRects(canvas);
            fadeBlitted = true;
        }
        // A member's painting may queue further areas on the canvas; the next member sees them.
        if (areas.size() != _paintAreas.CollectedFrom()) {
            _paintAreas.Collect(areas);
        }
        member->UpdateAreasIfNeeded(canvas, _paintAreas, force);
        member->ResetDirty();
    }
    if (!fadeBlitted) {
        BlitFadeOverDirtyRects(canvas);
    }
}

void Cast::PaintBackground(Canvas* canvas, Rectangle* rect) {
    if (!canvas || !rect || (!_zoomedBackground && !_background)) {
        return;
    }
    // The background is drawn only inside the rectangle, and the caller's clip is put back
    // afterwards.
    const Rectangle savedClip = canvas->GetClipRect();
    canvas->SetClipRect(rect);
    if (_zoomedBackground) {
        Rectangle destination(0, 0, canvas->GetW(), canvas->GetH());
        // A canvas-sized window of the zoomed surface, taken from (_zoomedX, _zoomedY), covers the
        // whole canvas.
        Rectangle source(_zoomedX, _zoomedY, canvas->GetW(), canvas->GetH());
        canvas->Blit(&destination, _zoomedBackground, &source);
    } else {
        if (_backgroundOffset > 0) {
            canvas->FillRect(*rect, _backgroundColor);
        }
        _background->Blit(canvas, 0, _backgroundOffset);
    }
    canvas->SetClipRect(savedClip);
}

void Cast::BlitFadeCanvas(Canvas* canvas, Rectangle* rect) {
    if (!canvas || !rect) {
        return;
    }
    // A running screen transition paints this area itself.
    if (TransitionRunning()) {
        _manager->GetScreenTransition()->DoIt(canvas, rect);
        return;
    }
    if (!_fadeCanvas) {
        return;
    }
    const Rectangle savedClip = canvas->GetClipRect();
    canvas->SetClipRect(rect);
    // The fade canvas is copied at the same position, so its pixels line up with the screen's.
    Rectangle destination(rect);
    Rectangle source(rect);
    canvas->Blit(&destination, _fadeCanvas, &source);
    canvas->SetClipRect(savedClip);
}

bool Cast::FadeSpecial(Canvas* canvas) {
    // Only for a low-detail app fading fully between 0 and 255 with nothing in the way.
    if (HighDetail() || !_fading || !_fadeCanvas || TransitionRunning() || !_manager || !canvas) {
        return false;
    }
    const int origin = _manager->GetFadeOrigin();
    const int target = _manager->GetFadeTarget();
    if (!((origin == 0 && target == 255) || (origin == 255 && target == 0))) {
        return false;
    }
    // The screen is redrawn in blocks, each filled with the average of its four corner pixels,
    // darkened by (200 - block) / 200. A master alpha of 200 gives 56-pixel blocks at 144/200; a
    // master of 0 gives 200-pixel blocks filled with black.
    const int block = std::clamp(256 - _masterAlpha, 10, 200);
    const int width = canvas->GetW();
    const int height = canvas->GetH();
    for (int top = 0; top < height; top += block) {
        for (int left = 0; left < width; left += block) {
            const int right = std::min(left + block - 1, width - 1);
            const int bottom = std::min(top + block - 1, height - 1);
            // The lock is held only while the four corners are read, and released before the fill.
            const bool locked = canvas->Lock();
            const Color corners[] = {canvas->GetPixel(left, top), canvas->GetPixel(right, top),
                                     canvas->GetPixel(left, bottom),
                                     canvas->GetPixel(right, bottom)};
            if (locked) {
                canvas->Unlock();
            }
            int red = 0, green = 0, blue = 0;
            for (const Color& corner : corners) {
                red += corner.GetR();
                green += corner.GetG();
                blue += corner.GetB();
            }
            const int dim = 200 - block;
            const Color average(red / 4 * dim / 200, green / 4 * dim / 200, blue / 4 * dim / 200);
            canvas->FillRect(Rectangle(left, top, block, block), average);
        }
    }
    return true;
}

void Cast::PaintCursor(Canvas* canvas, bool /*force*/) {
    if (_specialFade || !_cursor || !_cursor->IsVisible() || !canvas) {
        return;
    }
    // With the clip removed, the cursor can paint anywhere. Queuing its area afterwards gets it
    // erased on the next frame.
    canvas->SetClipRect(nullptr);
    _cursor->Paint(canvas, _cursor->GetTotalScreenRect());
    AddCursorDirty();
}

// ---- Input ----

CastMember* Cast::FrontMemberAt(int x, int y) {
    // The list runs front to back, so the first visible member containing the point is the
    // frontmost one; this search does not look at AllowInput.
    for (CastMember* member : _members) {
        if (member->IsVisible() && member->Contains(x, y)) {
            return member;
        }
    }
    return nullptr;
}

void Cast::MouseDown(int x, int y, int button) {
    // No new press while a gesture is running, nor within kDialogAttachGuard ms of a dialog coming
    // or going.
    if (_dragObj || _trackObj) {
        return;
    }
    if (_dialogAttachTime != 0 && Ticks::Now() - _dialogAttachTime <= kDialogAttachGuard) {
        return;
    }
    bool handled = false;
    // A blocking dialog takes every press. One that lands inside it on a drawn pixel goes to the
    // dialog; any other is reported to it as outside.
    if (CastMemberDialog* dialog = BlockingDialog()) {
        if (dialog->Contains(x, y) && dialog->OnPixel(x, y)) {
            _mouseDownDialog = dialog;
            handled = dialog->MouseDown(x, y, button);
        } else {
            dialog->MouseDownOutsideOfDialog();
        }
    } else {
        for (CastMember* member : std::vector<CastMember*>(_members)) {
            if (member->IsVisible() && member->AllowInput() && member->Contains(x, y) &&
                member->MouseDown(x, y, button)) {
                // A modeless dialog gets the release of its own press as well.
                if (member->IsADialog()) {
                    _mouseDownDialog = static_cast<CastMemberDialog*>(member);
                }
                handled = true;
                break;
            }
        }
    }
    // The input catcher hears of every press that passed the guards, with whether a member took
    // it.
    if (_inputCatcher) {
        _inputCatcher->MouseDown(x, y, button, handled);
    }
}

void Cast::MouseUp(int x, int y, int button) {
    // The release goes to the dragged member, else the tracked one, else the dialog that took the
    // press. All three slots are cleared afterwards, whatever the result.
    CastMember* target = _dragObj;
    if (!target) {
        target = _trackObj ? _trackObj : _mouseDownDialog;
    }
    const bool handled = target && target->MouseUp(x, y, button);
    if (_inputCatcher) {
        _inputCatcher->MouseUp(x, y, button, handled);
    }
    _mouseDownDialog = nullptr;
    _dragObj = _trackObj = nullptr;
}

void Cast::MouseDrag(int x, int y) {
    CastMember* target = _dragObj;
    if (!target) {
        // Without a gesture, the drag goes to the top dialog, whether or not it took the press.
        target = _trackObj ? _trackObj : GetDialog();
    }
    const bool handled = target && target->MouseDrag(x, y);
    if (_inputCatcher) {
        _inputCatcher->MouseDrag(x, y, handled);
    }
}

void Cast::MouseMove(int x, int y) {
    if (!HasInputFocus()) {
        return;
    }
    // A blocking dialog gets every move, with whether the pointer is inside it, and no member
    // counts as under the pointer.
    if (CastMemberDialog* dialog = BlockingDialog()) {
        dialog->MouseMove(x, y, dialog->Contains(x, y));
        if (_inputCatcher) {
            _inputCatcher->MouseMove(x, y, true);
        }
        _mouseOverObj = nullptr;
        return;
    }
    CastMember* under = nullptr;
    for (CastMember* member : _members) {
        if (member->GetClassMemberType() != kCursorKind && member->IsVisible() &&
            member->Contains(x, y) && member->OnPixel(x, y)) {
            under = member;
            break;
        }
    }
    if (under) {
        // The member under the pointer changes only when the new one accepts the move, and the
        // previous one is then told the pointer left. A move over the member already under the
        // pointer is not passed on.
        if (under != _mouseOverObj && under->MouseMove(x, y, true)) {
            if (_mouseOverObj && Contains(_mouseOverObj)) {
                _mouseOverObj->MouseMove(x, y, false);
            }
            _mouseOverObj = under;
        }
        if (_inputCatcher) {
            _inputCatcher->MouseMove(x, y, true);
        }
        return;
    }
    if (_mouseOverObj && Contains(_mouseOverObj)) {
        _mouseOverObj->MouseMove(x, y, false);
    }
    if (_inputCatcher) {
        _inputCatcher->MouseMove(x, y, false);
    }
    _mouseOverObj = nullptr;
}

void Cast::MouseHover(int x, int y) {
    if (!HasInputFocus()) {
        return;
    }
    // The previous hover ends first, and its slot is cleared before the callback so it is not
    // ended twice.
    if (_hoverObj) {
        CastMember* previous = _hoverObj;
        _hoverObj = nullptr;
        previous->OnMouseHoverEnded();
    }
    CastMember* member = FrontMemberAt(x, y);
    if (member) {
        _hoverObj = member;
        member->OnMouseHover(x, y);
    }
    if (_inputCatcher) {
        _inputCatcher->MouseHover(x, y, member != nullptr);
    }
}

bool Cast::MouseHoverEnded(int x, int y, bool checkPoint) {
    CastMember* hover = _hoverObj;
    if (checkPoint) {
        // With checkPoint, a pointer still over the hovered member keeps the hover and returns
        // true. Over another member the hover ends and the catcher hears true; otherwise it ends
        // with false.
        CastMember* member = FrontMemberAt(x, y);
        if (hover && member == hover) {
            return true;
        }
        if (member) {
            // Forgotten as well, so that the next hover does not end it a second time.
            _hoverObj = nullptr;
            if (hover) {
                hover->OnMouseHoverEnded();
            }
            if (_inputCatcher) {
                _inputCatcher->MouseHoverEnded(x, y, true);
            }
            return false;
        }
    }
    _hoverObj = nullptr;
    if (hover) {
        hover->OnMouseHoverEnded();
    }
    if (_inputCatcher) {
        _inputCatcher->MouseHoverEnded(x, y, false);
    }
    return false;
}

bool Cast::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) {
    // The first eligible member that takes the key stops the search.
    for (CastMember* member : std::vector<CastMember*>(_members)) {
        if (member->IsVisible() && member->AllowInput() && member->AllowKeystrokes() &&
            member->KeyDown(key, mod, unicode, alphaNumeric)) {
            return true;
        }
    }
    return false;
}

bool Cast::KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) {
    bool taken = false;
    // Every eligible member is offered the release, and the result tells whether any took it.
    for (CastMember* member : std::vector<CastMember*>(_members)) {
        if (member->IsVisible() && member->AllowInput() && member->AllowKeystrokes() &&
            member->KeyUp(key, mod, unicode, alphaNumeric)) {
            taken = true;
        }
    }
    return taken;
}
