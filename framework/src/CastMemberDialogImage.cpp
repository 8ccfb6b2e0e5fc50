/*
 * Shows a dialog whose look is one background picture with an optional overlay, and whose buttons
 * come from the ButtonInfo list filled by InitButton. Show checks that the picture exists,
 * replaces the buttons of any earlier showing, sizes the canvas to the picture, asks the cast for
 * a slot and then positions, fades in and repaints the dialog. On a release over a pressed button,
 * MouseUp reports buttons with exit code 0 at once; other exit codes go through
 * ProcessDialogClosing, which commits toggles on 1 and reverts them on 2 before DetachDialog runs.
 */
#include "CastMemberDialogImage.h"

#include <algorithm>

#include "Canvas.h"
#include "Cast.h"
#include "DialogItem.h"
#include "Image.h"

namespace {

const char* const kSource = "framework/src/CastMemberDialogImage";
constexpr int kImageDialogType = 7;
constexpr int kMaxWidth = 800;
constexpr int kMaxHeight = 600;
constexpr int kConfirmExit = 1;
constexpr int kCancelExit = 2;

bool IsToggleKind(int kind) {
    return kind == DialogItem::kCheckBox || kind == DialogItem::kRadio;
}

}  // namespace

CastMemberDialogImage::CastMemberDialogImage(Cast* cast, int id, DialogAttributes* attributes,
                                             DialogListener* listener)
    : CastMemberDialog(cast, id, attributes, listener) {
    SetName("DialogImage");
}

int CastMemberDialogImage::GetClassMemberType() {
    return kImageDialogType;
}

bool CastMemberDialogImage::Show(int buttons, int timeoutMs, int x, int y, bool over) {
    // Forwards to the six-argument Show; its last argument is ignored there.
    return Show(buttons, timeoutMs, x, y, over, 200);
}

// False, so a Show with x = y = -1 centres the dialog.
bool CastMemberDialogImage::KeepsPositionOnShow() {
    return false;
}

// The buttons of an earlier showing are replaced, so that a dialog shown again has one set.
void CastMemberDialogImage::AddDeclaredButtons() {
    for (DialogItem* old : _declaredButtonItems) {
        RemoveElementFromItems(old);
    }
    _declaredButtonItems.clear();
    for (ButtonInfo* info : _buttonInfos) {
        if (!info->image) {
            continue;
        }
        DialogItem* item =
            AddButton(info->image, info->position.x, info->position.y, info->id, info->exitCode);
        if (!item) {
            continue;
        }
        _declaredButtonItems.push_back(item);
        if (info->exitCode == kConfirmExit) {
            // A button with exit code 1 also answers Enter and one with exit code 2 answers
            // Escape; when several share a code, the last one added wins.
            SetEnterKeyItem(item);
        } else if (info->exitCode == kCancelExit) {
            SetEscKeyItem(item);
        }
    }
}

bool CastMemberDialogImage::Show(int /*buttons*/, int timeoutMs, int x, int y, bool over,
                                 int /*unused*/) {
    if (_shown || !PreShow()) {
        return false;
    }
    // Without its picture the dialog would be an invisible modal box without a way out.
    if (!_backImage || !_backImage->GetCanvas()) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1,
                 "Assertion failed: _backImage - the dialog has no background and is not shown");
        return false;
    }
    _timeout = timeoutMs;
    // The buttons are added before InitCanvas so that they are among the items it marks dirty.
    AddDeclaredButtons();
    if (!_canvas) {
        // The canvas keeps the picture's full size even when the dialog's dimensions are capped
        // just below.
        CreateCanvas(_backImage->GetW(), _backImage->GetH());
    }
    // The visible size is capped at 800 x 600: a 1024 x 500 picture gives an 800 x 500 dialog.
    SetDimensions(std::min(_backImage->GetW(), kMaxWidth),
                  std::min(_backImage->GetH(), kMaxHeight));
    InitCanvas();
    const bool attached = AttachDialog(over);
    if (attached) {
        if (over) {
            // Priority -1 is below the usual floor of one and needs allowBelowOne.
            SetPriority(-1, true);
        } else if (_priority == -1) {
            // Shown over another dialog before, it is an ordinary dialog now.
            SetPriority(1, false);
        }
        SetCast(_cast);
        if (x == -1 && y == -1) {
            if (!KeepsPositionOnShow()) {
                Center();
            }
        } else {
            Move(x, y, true);
        }
        _shown = true;
        // The time-out and flash script starts afresh with every showing.
        ChangeStateLock(false);
        ChangeState(0, 1);
        // A fade-in time under 1 ms shows the dialog fully at once; otherwise it starts invisible
        // and fades up to _fadeInAlpha.
        if (_fadeInTime < 1) {
            SetAlpha(255);
        } else {
            SetAlpha(0);
            FadeIn(_fadeInAlpha, static_cast<unsigned>(_fadeInTime), nullptr);
        }
        CastMember::Show();
        RepaintAll(nullptr);
    }
    // These two are set even when the cast refused the dialog.
    _justShown = true;
    _settingUp = false;
    return attached;
}

bool CastMemberDialogImage::ProcessDialogClosing(DialogItem* item, int /*button*/) {
    if (!item) {
        // A null item closes the dialog without committing or reverting anything.
        return true;
    }
    bool result = true;
    if (item->GetExitCode() == kConfirmExit) {
        result = ValidateCloseDialog(item->GetID());
        if (result) {
            for (DialogItem* toggle : _items) {
                // Toggles with immediate action already reported their changes as they happened,
                // so only the others commit and report here.
                if (IsToggleKind(toggle->GetKind()) && !toggle->ImmediateAction()) {
                    toggle->SetSavedState(toggle->GetState());
                    ReportItemSet(toggle->GetID(), toggle->GetValue(), toggle->GetState() != 0);
                }
            }
        }
    } else if (item->GetExitCode() == kCancelExit) {
        for (DialogItem* each : _items) {
            each->ReleaseIme();
            if (IsToggleKind(each->GetKind())) {
                each->SetState(each->GetSavedState());
            }
        }
        RepaintAll(nullptr);
    }
    return result;
}

bool CastMemberDialogImage::MouseUp(int x, int y, int button) {
    if (RefuseMouse()) {
        return false;
    }
    DialogItem* item = _pressedItem;
    // Sliders, and releases away from the pressed item, are handled by the base class.
    if (!item || item->GetKind() == DialogItem::kSlider || !item->Contains(x, y)) {
        return CastMemberDialog::MouseUp(x, y, button);
    }
    item->SetState(0);
    _pressedItem = nullptr;
    if (item->GetExitCode() == 0) {
        // Exit code 0 marks a button that reports a click but does not close the dialog.
        ReportButtonClicked(_listener, item->GetID(), button, button);
    } else if (ProcessDialogClosing(item, button)) {
        // The listener is read before DetachDialog, so the report goes to the one the dialog had
        // when the button was released.
        DialogListener* listener = _listener;
        DetachDialog();
        ReportButtonClicked(listener, item->GetID(), button, button);
    }
    RepaintAll(nullptr);
    return true;
}

void CastMemberDialogImage::InitCanvas() {
    // The background is drawn first and every item is marked dirty afterwards, so items repaint
    // over the fresh picture.
    UpdateBackground();
    if (_canvas && _transparentBackground) {
        _canvas->UseTransparency(true, false);
    }
    for (DialogItem* item : _items) {
        item->SetDirty();
    }
}

void CastMemberDialogImage::UpdateBackground() {
    // Without a canvas surface there is nothing to draw into, and nothing is drawn.
    if (!_canvas || !_canvas->GetSurface()) {
        return;
    }
    if (_backImage) {
        _backImage->Blit(_canvas, 0, 0);
    }
    if (_overlayImage) {
        _overlayImage->Blit(_canvas, _overlayPos.x, _overlayPos.y);
    }
}
