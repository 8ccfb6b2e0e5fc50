#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "CastMember.h"
#include "Color.h"
#include "CueListener.h"
#include "DialogListener.h"
#include "Dimension.h"
#include "FrPoint.h"

class AnimationManager;
class Canvas;
class Cast;
class ConfigFile;
class Control;
class DialogAttributes;
class DialogItem;
class Font;
class Image;

// A dialog box shown as a sprite: a tiled background, an optional overlay picture and a border
// holding an ordered set of items, painted into the dialog's own canvas. It is shown in one of
// its cast's dialog slots, modally or not, fades in and out, takes mouse and key input for its
// items, closes on its buttons, keys or a time-out and reports to a DialogListener. Item id 1
// confirms (check boxes and radio buttons commit), id 2 cancels (they revert).
class CastMemberDialog : public CastMember, public CueListener, public DialogListener {
public:
    // A button declared for an image dialog, added when it is shown.
    struct ButtonInfo {
        Image* image;
        FrPoint position;
        int id;
        int exitCode;
    };

    CastMemberDialog(Cast* cast, int id, DialogAttributes* attributes, DialogListener* listener);
    CastMemberDialog(const CastMemberDialog&) = delete;
    CastMemberDialog& operator=(const CastMemberDialog&) = delete;
    ~CastMemberDialog() override;

    using CastMember::Show;
    using CueListener::Cue;

    // CastMember operations.
    int GetClassMemberType() override;
    bool MouseDown(int x, int y, int button) override;
    bool MouseUp(int x, int y, int button) override;
    bool MouseDrag(int x, int y) override;
    bool MouseMove(int x, int y, bool checkPixel) override;
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) override;
    bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) override;
    bool Dragged(Receiver* receiver) override;
    void Paint(Canvas* canvas, Rectangle* area) override;
    Rectangle* GetScaledRect() override;
    void SetPriority(int priority, bool allowBelowOne = false) override;
    void MoveEnded() override;
    void Animate(unsigned time) override;
    void DoState(int state) override;
    void SetAlpha(int alpha) override;
    void FadeIn(int target, unsigned ms, CueListener* listener) override;
    void FadeOut(int target, unsigned ms, CueListener* listener) override;
    bool OnPixel(int x, int y) override;
    int GetScaledX() override;
    int GetScaledY() override;
    int GetScaledWidth() override;
    int GetScaledHeight() override;
    SDL_Surface* CreateScaledSurface(float rotation, float sx, float sy, bool smooth) override;
    void RefactorDropShadow() override;
    bool IsADialog() override;

    // Look, listener and set-up.
    // The Enter and Escape items named by the button controls' configuration.
    virtual void SetKeyEquivalentsFromConfig();
    virtual void SetTransparency(Image* image);
    virtual void Clear();
    virtual void SetListener(DialogListener* listener);
    virtual void SetAttributes(DialogAttributes* attributes);
    virtual void SetButtonImages(Image* first, Image* second);
    virtual void SetBackImage(Image* image);
    virtual void SetOverlayImage(Image* image, int x, int y);
    virtual Color GetForeColor();
    virtual int GetFontSize();
    virtual DialogItem* GetItemByID(int id);
    // False when the dialog has no cast; otherwise resets the per-show state.
    virtual bool PreShow();
    // buttons: 0 none, 2 one closing button (id 1), other values two (ids 1 and 2). x = y = -1
    // centres the dialog. Returns whether the cast took it into a dialog slot.
    virtual bool Show(int buttons, int timeoutMs, int x, int y, bool over);
    virtual bool ValidateText(DialogItem* item);

    // Adding items. Each returns the new item, owned by the dialog, or null when refused.
    virtual DialogItem* AddText(const std::string& text, int x, int y, int id, const Color& color,
                                Font* font, int justify, int width);
    virtual DialogItem* AddText(const std::string& text, int x, int y, int id, const Color& color,
                                Font* font);
    virtual DialogItem* AddText(const std::string& text, int x, int y);
    virtual DialogItem* AddText(const std::string& text, int x, int y, int justify, int width);
    virtual DialogItem* AddText(const std::string& text, int y);
    virtual DialogItem* AddText(const std::string& text, int y, int justify, int width);
    virtual DialogItem* AddClickableText(const std::string& text, int x, int y, const Color& color,
                                         Font* font, int justify, int width, int id);
    virtual DialogItem* AddClickableText(const std::string& text, int x, int y, const Color& color,
                                         Font* font, int id);
    virtual DialogItem* AddCheckBox(const std::string& text, int x, int y, int id, bool on,
                                    int indent, const Color& color, Font* font, bool immediate,
                                    Image* image, int textYOffset);
    virtual DialogItem* AddCheckBox(const std::string& text, int x, int y, int id, bool on,
                                    int indent, bool immediate, Image* image);
    // Creates, loads and adds the controls listed in the section (each value names the section
    // of one control, taken in the order of the sorted keys); returns the number of keys.
    virtual int AddControlsFromConfig(ConfigFile* config, const std::string& section);
    virtual DialogItem* AddRadioButton(const std::string& text, int x, int y, int groupId,
                                       int value, bool selected, const Color& color, Font* font,
                                       bool immediate, Image* image);
    virtual DialogItem* AddRadioButton(const std::string& text, int x, int y, int groupId,
                                       int value, bool selected, bool immediate);
    virtual void UpdateRadioButton(int groupId, int value, bool on);
    virtual void UpdateCheckbox(int id, bool on);
    virtual DialogItem* AddLine(int x1, int y1, int x2, int y2, const Color& color, int thickness);
    virtual DialogItem* AddLine(int x1, int y1, int x2, int y2);
    virtual DialogItem* AddImage(const std::string& name, int x, int y, int frames, int frame,
                                 bool transparent, int id);
    virtual DialogItem* AddImage(Image* image, int x, int y, int frames, int frame,
                                 bool transparent, int id);
    virtual DialogItem* AddIcon(int n);
    virtual DialogItem* AddButton(Image* image, int x, int y, int id, int exitCode);
    virtual DialogItem* AddCustomButton(Image* image, int x, int y, int id, int frames,
                                        int exitCode);
    virtual DialogItem* AddButton(const std::string& name, int x, int y, int id, int exitCode);
    virtual DialogItem* AddCustomButton(const std::string& name, int x, int y, int id, int frames,
                                        int exitCode);
    virtual DialogItem* AddTextInput(const std::string& text, int x, int y, int width, int height,
                                     int id, Font* font, const Color& textColor,
                                     const Color& boxColor, int maxChars, bool alphaNumericOnly,
                                     char mask);
    virtual DialogItem* AddListBox(const std::vector<std::string>& entries, int selectedIndex,
                                   int x, int y, int width, int height, int id, Font* font,
                                   const Color& textColor, const Color& boxColor,
                                   const Color& highlightColor, int scrollBarWidth);
    virtual DialogItem* AddSlider(const std::string& first, const std::string& second,
                                  const std::string& knob, int value, bool horizontal, int knobSpan,
                                  int x, int y, int id);
    virtual DialogItem* AddSlider(Image* first, Image* second, Image* knob, int value,
                                  bool horizontal, int knobSpan, int x, int y, int id);
    virtual DialogItem* AddTextBox(const std::string& text, int x, int y, const Color& color,
                                   Font* font, int justify, Dimension size, int vAlign, int id);
    // The first control of type background, or null.
    virtual Control* GetBackgroundControl();
    virtual DialogItem* GetListboxItem();
    virtual int GetRadioSetting();
    virtual DialogItem* DoAddButton(DialogItem* item, Image* image, int exitCode, int frames);

    // Input and closing.
    virtual void SetModeless(bool modeless);
    virtual void MouseDownOutsideOfDialog();
    virtual bool RefuseMouse();
    virtual bool ValidateCloseDialog(int itemId);
    virtual void SliderSet(int itemId, int value);
    // Whether activating the item closes the dialog; commits on id 1, reverts on id 2.
    virtual bool ProcessDialogClosing(DialogItem* item, int button);
    virtual bool EnterKeyPressed();
    virtual bool EscKeyPressed();
    virtual void Center();
    virtual void PinAdjust(int margin, int header, int footer);
    virtual bool AttachDialog(bool over);
    // Begins closing: at once, or by fading out.
    virtual void DetachDialog();
    // Called by the cast when the dialog leaves its slot.
    virtual void Detach();
    virtual void ChangeToOKButton();
    virtual void RemoveElementFromItems(DialogItem* item);
    virtual void RemoveElementFromButtons(DialogItem* item);
    virtual DialogAttributes* GetAttributes();
    virtual void ImmediateAction(DialogItem* item);
    virtual void CreateCanvas(int w, int h);
    virtual void InitCanvas();
    virtual Canvas* GetCanvas();
    virtual void CheckDropShadow();
    virtual void SetMembersDirty();
    virtual void SetFadeInTime(int ms);
    virtual void SetFadeOutTime(int ms);
    void Cue(CastMember* member, int cueType, int value) override;
    virtual void UpdateBackground();
    virtual bool IsModeless();
    virtual void SetEnterKeyItem(DialogItem* item);
    virtual void SetEscKeyItem(DialogItem* item);
    virtual void SetUpArrowItem(DialogItem* item);
    virtual void SetDownArrowItem(DialogItem* item);
    virtual void CheckArrows();
    // Null repaints the whole dialog; otherwise the rectangle (dialog coordinates).
    virtual void RepaintAll(Rectangle* area);
    virtual void SliderStart();
    virtual void SliderStop();
    void DialogTimesUp(int dialogId) override;
    void DialogButtonClicked(int dialogId, int itemId, int button) override;
    void DialogItemSet(int dialogId, int itemId, int value, bool state) override;
    void DialogDetached(int dialogId) override;
    // Moves a dialog that sticks out of the screen back onto it; true when it moved.
    virtual bool ForceOnScreen();

    // Set-up callable before Show.
    void Init();
    void InitBackground(Image* image, bool transparent);
    void InitOverlay(Image* image, FrPoint position);
    void InitButton(Image* image, FrPoint position, int id, int exitCode);
    void InitCheckBox(Image* image);
    void InitRadio(Image* image);
    void InitIcon(Image* image);
    void InitTextFont(Font* font, const Color& text, int shadowDepth, const Color& shadow);
    void InitTitleFont(Font* font, const Color& color, int shadowDepth, const Color& shadow);
    void InitBorders(const Color& outer, const Color& inner, int width);
    void InitMoveToOnShow(FrPoint offset, int ms);
    void InitFade(int inMs, int outMs, int alpha);
    void DisposeOnMouseDownOutside() { _disposeOnMouseDownOutside = true; }
    // Repaints the background and every item into the canvas at once when a full update waits.
    void UpdateAll();
    // Fades that do nothing while the dialog closes.
    void FadeShow(int target, unsigned ms, CueListener* listener);
    void FadeHide(unsigned ms, CueListener* listener);
    static void SetCenterOffset(int x, int y);

    // State for the owner and for tests.
    bool IsShown() const { return _shown; }
    bool IsClosing() const { return _closing; }
    bool SettingUp() const { return _settingUp; }
    int GetTimeout() const { return _timeout; }
    DialogItem* GetFocusedInput() { return _focusedInput; }
    DialogItem* GetPressedItem() { return _pressedItem; }
    DialogItem* GetFirstButtonItem() { return _firstButtonItem; }
    DialogItem* GetSecondButtonItem() { return _secondButtonItem; }
    DialogItem* GetEnterKeyItem() { return _enterKeyItem; }
    DialogItem* GetEscKeyItem() { return _escKeyItem; }
    const std::vector<DialogItem*>& GetItems() const { return _items; }
    const std::vector<DialogItem*>& GetTextInputs() const { return _textInputs; }
    const std::vector<Control*>& GetControls() const { return _controls; }
    const std::vector<std::string>& GetListBoxEntries() const { return _listBoxEntries; }
    int GetBorderWidth() const { return _borderWidth; }
    bool CanScrollUp() const { return _canScrollUp; }
    bool CanScrollDown() const { return _canScrollDown; }

protected:
    friend class DialogItem;

    // Appends an item that passed its checks; deletes it and returns null otherwise.
    DialogItem* Keep(DialogItem* item, bool accepted);
    // Text-bearing items built the same way for texts, clickable texts and text boxes.
    DialogItem* MakeTextItem(int kind, const std::string& text, int x, int y, int id,
                             const Color& color, Font* font, int justify, int width, int boxHeight,
                             int vAlign);
    DialogItem* MakeToggle(int kind, const std::string& text, int x, int y, int id, int indent,
                           const Color& color, Font* font, bool immediate, Image* image,
                           int textYOffset);
    void AddStandardButtons(int buttons);
    void SizeAndLayOut(int* width, int* height);
    // The part of closing that ends it: the slot, the shown flag and the cast membership.
    void FinishClosing();
    void DrawCarets();
    void UpdateHighlights();
    bool IsCurrentDialog();
    // Reports to the dialog itself, then to the listener.
    void ReportButtonClicked(DialogListener* listener, int itemId, int ownButton,
                             int listenerButton);
    void ReportItemSet(int itemId, int value, bool state);
    Image* LoadImage(const std::string& name);

    bool _settingUp = true;
    Canvas* _canvas = nullptr;
    std::vector<DialogItem*> _items;
    std::vector<DialogItem*> _buttons;
    std::vector<DialogItem*> _textInputs;
    std::vector<ButtonInfo*> _buttonInfos;
    std::vector<Control*> _controls;
    DialogListener* _listener = nullptr;
    DialogAttributes* _attributes = nullptr;
    Color _colors[4];
    Font* _textFont = nullptr;
    Color _textColor;
    int _textShadowDepth = 0;
    Color _textShadowColor;
    Font* _titleFont = nullptr;
    Color _titleColor;
    int _titleShadowDepth = 0;
    Color _titleShadowColor;
    Image* _backImage = nullptr;
    Image* _firstButtonImage = nullptr;
    int _firstButtonFrame = 0;
    Image* _secondButtonImage = nullptr;
    int _secondButtonFrame = 0;
    Image* _iconImage = nullptr;
    int _iconFrame = 0;
    Image* _checkBoxImage = nullptr;
    int _checkBoxFrame = 0;
    Image* _radioImage = nullptr;
    int _radioFrame = 0;
    int _radioSetting = 0;
    int _timeout = 0;
    bool _modeless = false;
    DialogItem* _pressedItem = nullptr;
    DialogItem* _firstButtonItem = nullptr;
    DialogItem* _secondButtonItem = nullptr;
    DialogItem* _focusedInput = nullptr;
    unsigned _caretTime = 0;
    bool _caretOn = false;
    DialogItem* _enterKeyItem = nullptr;
    DialogItem* _escKeyItem = nullptr;
    DialogItem* _upArrowItem = nullptr;
    DialogItem* _downArrowItem = nullptr;
    DialogItem* _listBoxItem = nullptr;
    std::vector<std::string> _listBoxEntries;
    bool _canScrollUp = false;
    bool _canScrollDown = false;
    int _borderWidth = 1;
    bool _shown = false;
    int _buttonKind = 0;
    bool _hasButtonRow = false;
    int _fadeInAlpha = 255;
    int _fadeInTime = 0;
    int _fadeOutTime = 1;
    int _savedFadeOutTime = 0;
    bool _closing = false;
    bool _savedModeless = false;
    bool _needsFullUpdate = true;
    int _savedAlpha = 255;
    int _dimAlpha = 255;
    Image* _overlayImage = nullptr;
    FrPoint _overlayPos;
    bool _overlayChanged = false;
    bool _justShown = false;
    FrPoint _moveOnShowOffset;
    int _moveOnShowTime = 1;
    bool _disposeOnMouseDownOutside = false;
    unsigned _createdTime = 0;
    bool _firstFadePending = true;

    static int _centerOffsetX;
    static int _centerOffsetY;
};
