#pragma once

#include "CastMemberDialogResizable.h"

class Cast;
class ConfigFile;
class DialogListener;

// A resizable dialog of the menu that lines up its buttons, check boxes, inputs, labels and
// radios itself: stacked and centred when the file asks for a vertical layout, otherwise in a
// row from the right, along the bottom edge.
class MenuDialog : public CastMemberDialogResizable {
public:
    MenuDialog(ConfigFile* config, Cast* cast, int id, DialogListener* listener);

    // The base declares no result: the y below the last control placed is kept for
    // GetControlsBottom.
    void RepositionControls(int buttonsTop, int width) override;
    int GetControlsBottom() const { return _controlsBottom; }

private:
    int _controlsBottom = 0;
};
