#pragma once

#include <SDL.h>

#include "Color.h"
#include "Debug.h"

class CastMemberText;
class DialogItem;
class Font;

// Connects the text input of a dialog item to the input-method event queue (Imequeue): while the
// user composes text with an input method, a red composition sprite floats after the item's
// text, keys are withheld from the application, and committed text is appended to the item.
// A game installs one handler with Application::SetIme; the event loop then asks it about every
// key first and lets it handle one queued input-method event per pass.
class ImeHandler : public Debug {
public:
    // Attaches the input method; a back-end the host attached earlier makes the handler
    // available too. Any other failure leaves it unavailable for its whole life.
    ImeHandler();
    ImeHandler(const ImeHandler&) = delete;
    ImeHandler& operator=(const ImeHandler&) = delete;
    // Ends the input of the item it serves and uninstalls itself when installed.
    ~ImeHandler() override;

    // Starts serving a dialog text input; false when one is already served or no input method
    // is available.
    bool StartInput(DialogItem* item, Font* font);
    // Stops serving the item, appending what is being composed; false when it is not served.
    bool EndInput(DialogItem* item);
    // The sprite showing the text under composition; null when no item is served.
    CastMemberText* GetCastMemberText() { return _compositionText; }
    // Red while composing; otherwise the colour is left as it is.
    void GetCaretColor(Color* color);
    // False withholds the key from the application: keys stay with the input method while it
    // composes for a served item, except Return when nothing is shown.
    virtual bool OnKeyDown(SDLKey key, SDLMod mod, Uint16 unicode);
    virtual bool OnKeyUp(SDLKey key, SDLMod mod, Uint16 unicode);
    // Handles at most one queued input-method event.
    virtual void ImeCheck();
    // Rebuilds the composition sprite's text from the current event.
    void MessageChange(int unused);
    void CloseIme() {}

    bool IsAvailable() const { return _imeAvailable; }
    bool IsComposing() const { return _composing; }
    DialogItem* GetInputItem() { return _inputItem; }
    Font* GetInputFont() { return _inputFont; }
    int GetCompositionLength() const { return _compositionLength; }

private:
    void OnCommitted();
    // Empties the queue and resets the back-end's composition, then queues again the events
    // that were waiting, without the current one when it has been consumed: a reset must not
    // lose an event posted behind it.
    void ResetKeepingLaterEvents(bool currentConsumed);
    // Hides the composition sprite and hands it to its cast.
    void ReleaseCompositionText();
    // Appends the text to the served item as the item allows; a refusal is logged.
    void AppendToItem(const std::string& text);
    // How many characters the item may still take from the input method.
    int RoomInItem();

    DialogItem* _inputItem = nullptr;
    Font* _inputFont = nullptr;
    CastMemberText* _compositionText = nullptr;
    bool _composing = false;
    bool _imeAvailable = true;
    int _compositionLength = 0;
};
