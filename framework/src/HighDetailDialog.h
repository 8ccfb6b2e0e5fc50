#pragma once

#include "CastMemberDialogResizable.h"

class Cast;
class ConfigFileHighDetailDialog;
class DialogAttributes;
class DialogListener;

// Explains what high detail changes ("cfg/dhighdetail.cfg"): a body text and an OK button.
class HighDetailDialog : public CastMemberDialogResizable {
public:
    HighDetailDialog(ConfigFileHighDetailDialog* config, Cast* cast, int id,
                     DialogAttributes* attributes, DialogListener* listener);

private:
    ConfigFileHighDetailDialog* _highDetailConfig;
};
