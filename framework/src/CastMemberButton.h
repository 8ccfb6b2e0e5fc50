#pragma once

#include <string>

#include "CastMemberImage.h"

class ButtonListener;
class Cast;
class ConfigFile;
class CueListener;
class Image;
class ImageResource;
class RemoveListener;

// A clickable picture whose sheet holds its looks side by side on row 0: column 0 up, 1 pressed
// or highlighted, 2 mouse over, 3 disabled. It switches looks on mouse events, can blink
// between up and highlighted, shows the hand pointer while the mouse is over it, and reports
// clicks with its identifier to a ButtonListener.
class CastMemberButton : public CastMemberImage {
public:
    static constexpr int BUTTON_UP = 0;
    static constexpr int kPressedColumn = 1;
    static constexpr int kOverColumn = 2;
    static constexpr int kDisabledColumn = 3;

    // A private copy of the image.
    CastMemberButton(Cast* cast, Image* image, int id, int x, int y, int priority);
    // The cached sheet of that name.
    CastMemberButton(Cast* cast, const std::string& sheetName, int id, int x, int y, int priority);
    // The sheet's cell (0, 0); the button frees the sheet when it is deleted.
    CastMemberButton(Cast* cast, int id, int x, int y, int priority, ImageResource* sheet);
    // A scripted button, identifier 0.
    CastMemberButton(const std::string& scriptName, ConfigFile* scriptFile,
                     CueListener* animationListener, RemoveListener* removeListener);
    ~CastMemberButton() override;

    using CastMember::Blink;

    void DoBlinkState(int state) override;
    int GetClassMemberType() override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseExit(int x, int y) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseOver(int x, int y, bool inside) override;
    bool Clicked(Receiver* receiver, int button) override;
    void Blink() override;
    // count -1 blinks for ever.
    void Blink(int count) override;
    void Blink(int count, int rate) override;
    // Stores the listener; input and clicks stay as they are.
    void SetButtonListener(ButtonListener* listener) override;

    virtual bool GetEnabled();
    virtual void SetEnabled(bool enabled);

protected:
    void InitButton(int id);
    // The hand pointer while the mouse is over an enabled button, the arrow when it leaves.
    void PointAt(bool over);

    bool _enabled = true;
    bool _mouseOver = false;
    ImageResource* _ownedResource = nullptr;
};
