/*
 * Builds the high-detail dialog with a transparent background. It adds the config's body text and
 * OK button, each only when present. A null config leaves the dialog with neither.
 */
#include "HighDetailDialog.h"

#include "ConfigFileHighDetailDialog.h"
#include "ControlButton.h"
#include "ControlTextBox.h"

HighDetailDialog::HighDetailDialog(ConfigFileHighDetailDialog* config, Cast* cast, int id,
                                   DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(config, cast, id, attributes, listener), _highDetailConfig(config) {
    SetName("HighDetailDialog");
    UseTransparentBackground();
    if (!_highDetailConfig) {
        return;
    }
    if (_highDetailConfig->_bodyText) {
        _highDetailConfig->_bodyText->AddTo(this);
    }
    if (_highDetailConfig->_okButton) {
        _highDetailConfig->_okButton->AddTo(this, 1, 1);
    }
}
