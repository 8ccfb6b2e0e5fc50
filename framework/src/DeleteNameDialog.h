#pragma once

#include <string>

#include "CastMemberDialogResizable.h"

class ConfigFileDeleteNameDialog;

// Asks whether to delete a player: yes is id 1 (exit 1), no is id 2 (exit 2); the question is
// the file's "beforename" + the name + "aftername".
class DeleteNameDialog : public CastMemberDialogResizable {
public:
    DeleteNameDialog(ConfigFileDeleteNameDialog* config, Cast* cast, int id,
                     DialogAttributes* attributes, const std::string& name,
                     DialogListener* listener);

private:
    ConfigFileDeleteNameDialog* _config;
};
