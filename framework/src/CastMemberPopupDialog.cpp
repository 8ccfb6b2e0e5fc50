/*
 * Pops an image dialog open in steps driven by frames and cues. Show puts it up at the start scale
 * and flags a pending grow. The next Animate scales it to the overshoot, with the dialog itself as
 * listener. The scale-ended cue then either starts a hold timer or settles to full size, and the
 * hold's time cue settles it with the dialog as listener again. Once the dialog is at full size,
 * cues go straight to the image dialog.
 */
#include "CastMemberPopupDialog.h"

#include <algorithm>

namespace {

constexpr int kScaleEndedCue = 4;
constexpr int kTimeCue = 2;
constexpr int kMaxHoldTime = 1000;

}  // namespace

CastMemberPopupDialog::CastMemberPopupDialog(Cast* cast, int id, DialogListener* listener)
    : CastMemberDialogImage(cast, id, nullptr, listener) {
    SetName("CastMemberPopupDialog");
    InitScaleToOnShow(0.1f, 1.1f, 200, 0, 150);
    InitFade(200, 200, 255);
    SetDropShadow(7, 7, Color(0, 0, 0, 255), 64);
    AllowDragging(true);
}

void CastMemberPopupDialog::InitScaleToOnShow(float start, float overshoot, int growMs, int holdMs,
                                              int settleMs) {
    _startScale = start;
    _overshootScale = overshoot;
    _growTime = std::max(growMs, 1);
    // Only an upper limit: a negative hold also takes the settle-at-once branch in Cue.
    _holdTime = std::min(holdMs, kMaxHoldTime);
    _settleTime = std::max(settleMs, 1);
}

bool CastMemberPopupDialog::Show(int buttons, int timeoutMs, int x, int y, bool over) {
    if (!CastMemberDialogImage::Show(buttons, timeoutMs, x, y, over, 200)) {
        return false;
    }
    // A y scale of 0 means the same as x.
    SetScale(_startScale, 0.0f);
    _scalePending = true;
    return true;
}

void CastMemberPopupDialog::Animate(unsigned time) {
    CastMemberDialogImage::Animate(time);
    if (_scalePending) {
        _scalePending = false;
        ScaleTo(_overshootScale, _growTime, this, 0.0f);
    }
}

void CastMemberPopupDialog::Cue(CastMember* member, int cueType, int value) {
    if (!ScaleIsFullSize()) {
        if (cueType == kScaleEndedCue) {
            // A hold of 1 ms or less settles at once, with no timer.
            if (_holdTime > 1) {
                SetCueListener(this);
                SetTimeCue(_holdTime);
            } else {
                ScaleTo(1.0f, _settleTime, nullptr, 0.0f);
            }
        } else if (cueType == kTimeCue) {
            ScaleTo(1.0f, _settleTime, this, 0.0f);
        }
    }
    CastMemberDialogImage::Cue(member, cueType, value);
}
