#pragma once

#include <string>

#include "CastMemberDialogResizable.h"
#include "ConfigFileDialog.h"

// A resizable dialog that asks for a few typed answers: its fields, title, labels and closing
// buttons come from the blocks of a dialog configuration file. The tell-a-friend and login
// dialogs are built on it.
class FormDialog : public CastMemberDialogResizable {
public:
    FormDialog(ConfigFile* config, Cast* cast, int id, DialogListener* listener);

protected:
    // A one-line text field (any characters) from an input block; mask 0 shows the text.
    DialogItem* AddInputField(const ConfigFileDialog::InputBlock& block, int id, char mask);
    // The title line at the body-text block's place, with its shadow depth.
    DialogItem* AddTitleLine(const ConfigFileDialog::TextBlock& block, const std::string& text);
    // A label from an info block; it has a shadow when the shadow colour is not transparent.
    DialogItem* AddInfoLine(const ConfigFileDialog::InfoBlock& block, int justify,
                            const Color& shadowColor, const std::string& text);
    // The file's OK (id 1, Return) and cancel (id 2, Escape) pictures, when it has them.
    void AddClosingButtons(const ConfigFileDialog::ButtonBlock& ok,
                           const ConfigFileDialog::ButtonBlock& cancel);
    // The item shows the text; nothing without the item.
    static void ShowText(DialogItem* item, const std::string& text);
    // The field's text without blanks at either end; "" without the field.
    static std::string TrimmedText(DialogItem* field);
};
