/*
 * Builds the delete-confirmation dialog from a config object. Each control the config holds is
 * added to the dialog, and the delete-text label gets the config's before-text, the given name and
 * the after-text joined together. With no config, the dialog keeps only its name and transparent
 * background.
 */
#include "DeleteNameDialog.h"

#include "ConfigFileDeleteNameDialog.h"
#include "ControlButton.h"
#include "ControlLabel.h"
#include "ControlTextBox.h"
#include "DialogItem.h"

DeleteNameDialog::DeleteNameDialog(ConfigFileDeleteNameDialog* config, Cast* cast, int id,
                                   DialogAttributes* attributes, const std::string& name,
                                   DialogListener* listener)
    : CastMemberDialogResizable(config, cast, id, attributes, listener), _config(config) {
    SetName("DeleteNameDialog");
    UseTransparentBackground();
    if (!_config) {
        return;
    }
    // The controls stay the file's; the dialog only adds their items.
    if (_config->_bodyText) {
        _config->_bodyText->AddTo(this);
    }
    if (_config->_yesButton) {
        _config->_yesButton->AddTo(this, 1, 1);
    }
    if (_config->_noButton) {
        _config->_noButton->AddTo(this, 2, 2);
    }
    if (_config->_deleteText) {
        _config->_deleteText->AddTo(this);
        if (DialogItem* label = _config->_deleteText->GetItem()) {
            // For example, "Delete " + "P1" + "?" gives "Delete P1?"; the text is set only when
            // the control produced an item.
            label->SetText(_config->_beforeName + name + _config->_afterName);
        }
    }
}
