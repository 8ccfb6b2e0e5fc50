#pragma once

#include "CastMemberDialogImage.h"

// An image dialog that pops open: it starts small, grows past its full size, may hold there
// and settles back to full size.
class CastMemberPopupDialog : public CastMemberDialogImage {
public:
    CastMemberPopupDialog(Cast* cast, int id, DialogListener* listener);

    using CastMemberDialogImage::Show;

    // growMs <= 0 becomes 1, holdMs above 1000 becomes 1000, settleMs <= 0 becomes 1.
    void InitScaleToOnShow(float start, float overshoot, int growMs, int holdMs, int settleMs);
    // Shown as an image dialog at the start scale; the next frame starts growing.
    bool Show(int buttons, int timeoutMs, int x, int y, bool over) override;
    void Animate(unsigned time) override;
    void Cue(CastMember* member, int cueType, int value) override;

private:
    bool _scalePending = false;
    float _startScale = 0.1f;
    float _overshootScale = 1.1f;
    int _growTime = 200;
    int _holdTime = 0;
    int _settleTime = 150;
};
