/*
 * Builds a modal or modeless dialog sprite out of DialogItems (text, lines, toggles, buttons, text
 * inputs, a list box, sliders, images) painted onto a private canvas over a tiled background and
 * borders. Items are added first; Show then adds the standard buttons, sizes the canvas from the
 * items, lays the button row out at the bottom right, attaches to the cast and starts a state
 * script that handles the time-out and the flash on an outside click. The mouse and key handlers
 * route input to the topmost item, and closing runs through ProcessDialogClosing, the fade-out
 * started by DetachDialog and FinishClosing. Each report goes first to the dialog's own virtual
 * handler and then to its listener.
 */
#include "CastMemberDialog.h"

#include <algorithm>
#include <cstdlib>

#include "AnimationManager.h"
#include "Application.h"
#include "Canvas.h"
#include "Cast.h"
#include "ConfigFile.h"
#include "Control.h"
#include "ControlButton.h"
#include "DialogAttributes.h"
#include "DialogItem.h"
#include "Font.h"
#include "Image.h"
#include "StringUtils.h"

namespace {

constexpr int kDialogType = 6;
// Cue type that ends a fade; Cue acts on it only when the alpha has reached 0.
constexpr int kFadeEndedCue = 6;
// Fade times are capped in milliseconds: SetFadeInTime(8000) stores 5000.
constexpr int kMaxFadeTime = 5000;
// Caps on the laid-out content size; the width gets a 20-pixel margin after the cap, so it can
// reach 820.
constexpr int kMaxWidth = 800;
constexpr int kMaxHeight = 600;
// The caret flips every 500 ms in Animate.
constexpr int kCaretPeriod = 500;
// A dialog flashes by this much alpha when clicked outside while modal.
constexpr int kFlashDim = 64;
constexpr int kFlashTime = 100;
// Hover highlighting waits until a fade-in is nearly done.
constexpr int kHighlightAlpha = 231;
// Key colour of transparent dialogs: the background fill and the canvas's colour key both use it,
// so cleared areas come out transparent.
const Color kTransparentKey(254, 0, 254);

// States of the time-out and flash script.
constexpr int kStateStart = 0;
constexpr int kStateWait = 1;
constexpr int kStateTimesUp = 2;
constexpr int kStateDim = 11;
constexpr int kStateRestore = 12;
constexpr int kStateFlashEnd = 13;

// Only these two kinds answer the Enter and Esc keys.
bool IsButtonKind(int kind) {
    return kind == DialogItem::kButton || kind == DialogItem::kCustomButton;
}

// Toggles are the items whose states are saved on confirming and restored on cancelling.
bool IsToggleKind(int kind) {
    return kind == DialogItem::kCheckBox || kind == DialogItem::kRadio;
}

}  // namespace

// Shared by every dialog; Center adds this offset to the centred place.
int CastMemberDialog::_centerOffsetX = 0;
int CastMemberDialog::_centerOffsetY = 0;

// The dialog remembers its cast but joins it only when shown.
CastMemberDialog::CastMemberDialog(Cast* cast, int id, DialogAttributes* attributes,
                                   DialogListener* listener) {
    SetName("Dialog");
    _cast = cast;
    // Without a cast there is no animation manager, so the created time is 0 and Center does
    // nothing.
    _animationManager = cast ? cast->GetAnimationManager() : nullptr;
    _rect.Set(0, 0, 200, 200);
    _priority = _prevPriority = 1;
    _scaledRectAllowed = true;
    _createdTime = _animationManager ? _animationManager->GetCurrentFrameTime() : 0;
    _curTime = _createdTime;
    _firstFadePending = true;
    // Init runs before the identifier, the listener and the attributes are set, so the values set
    // after it win.
    Init();
    _id = id;
    SetListener(listener);
    // Fade-out 1 with a saved 0: PreShow copies the saved value in, so a dialog never given
    // SetFadeOutTime closes at once.
    _fadeOutTime = 1;
    _savedFadeOutTime = 0;
    _fadeInTime = 0;
    _borderWidth = 1;
    _closing = false;
    SetAttributes(attributes);
    AllowInput(true);
    AllowKeystrokes(true);
    // Dragging follows the manager's default; without a manager it is off.
    AllowDragging(_animationManager && _animationManager->DefaultDialogDragging());
    SetPauseable(false);
}

// Items, controls, button records and the canvas go with the dialog.
CastMemberDialog::~CastMemberDialog() {
    Clear();
}

// Resets the transient state and the position to (0, 0); the constructor calls it once.
void CastMemberDialog::Init() {
    _needsFullUpdate = true;
    _dirty = true;
    _overlayChanged = false;
    _justShown = false;
    _shown = false;
    _pressedItem = _firstButtonItem = _secondButtonItem = _focusedInput = nullptr;
    _enterKeyItem = _escKeyItem = _upArrowItem = _downArrowItem = _listBoxItem = nullptr;
    _canScrollUp = _canScrollDown = false;
    _caretTime = 0;
    _caretOn = false;
    _overlayImage = nullptr;
    _moveOnShowOffset = FrPoint(0, 0);
    _moveOnShowTime = 0;
    _disposeOnMouseDownOutside = false;
    _modeless = _savedModeless = false;
    _fadeInAlpha = 255;
    _rect.SetPoint(0, 0);
}

// ---- Look, listener and set-up ----

void CastMemberDialog::SetTransparency(Image* image) {
    if (image) {
        image->UseTransparency(true, false);
    }
}

// _buttons and _textInputs only point into _items, which owns the items, so they are cleared
// without deleting; every cached item pointer is nulled so none is left dangling.
void CastMemberDialog::Clear() {
    _buttons.clear();
    _textInputs.clear();
    for (ButtonInfo* info : _buttonInfos) {
        delete info;
    }
    _buttonInfos.clear();
    for (DialogItem* item : _items) {
        delete item;
    }
    _items.clear();
    for (Control* control : _controls) {
        delete control;
    }
    _controls.clear();
    _pressedItem = _firstButtonItem = _secondButtonItem = _focusedInput = nullptr;
    _enterKeyItem = _escKeyItem = _upArrowItem = _downArrowItem = _listBoxItem = nullptr;
    delete _canvas;
    _canvas = nullptr;
}

// Only controls that are ControlButtons with an item count; when several claim a key, the last in
// _controls wins.
void CastMemberDialog::SetKeyEquivalentsFromConfig() {
    for (Control* control : _controls) {
        auto* button = dynamic_cast<ControlButton*>(control);
        if (!button || !button->GetItem()) {
            continue;
        }
        if (button->IsEnterKey()) {
            SetEnterKeyItem(button->GetItem());
        }
        if (button->IsEscKey()) {
            SetEscKeyItem(button->GetItem());
        }
    }
}

// A missing list, an unknown control or no background is reported and skipped, so that a broken
// file never takes the game down; the owner decides whether such a dialog is shown.
int CastMemberDialog::AddControlsFromConfig(ConfigFile* config, const std::string& section) {
    if (!config) {
        return 0;
    }
    std::vector<std::string> keys = config->GetKeysInSection(section);
    // Sorted, so controls are created and added in key order and not in the file's order.
    std::sort(keys.begin(), keys.end());
    if (keys.empty()) {
        DebugSet("framework/src/CastMemberDialog", __LINE__);
        DebugVar(-1, "Assertion failed: keys.size() - no controls in section %s", section.c_str());
        return 0;
    }
    for (const std::string& key : keys) {
        const std::string controlSection = config->Value(section, key, "_end_");
        Control* control = Control::CreateControlFromConfig(config, controlSection);
        if (!control) {
            DebugSet("framework/src/CastMemberDialog", __LINE__);
            DebugVar(-1, "Assertion failed: control - section %s of %s/%s is skipped",
                     controlSection.c_str(), section.c_str(), key.c_str());
            continue;
        }
        control->Load(config, controlSection);
        control->AddTo(this);
        _controls.push_back(control);
    }
    if (!GetBackgroundControl()) {
        DebugSet("framework/src/CastMemberDialog", __LINE__);
        DebugVar(-1, "Assertion failed: hasBackground - no background control in %s",
                 section.c_str());
    }
    SetKeyEquivalentsFromConfig();
    // Counts every key, skipped controls included, so the result is not the number of controls
    // added.
    return static_cast<int>(keys.size());
}

Control* CastMemberDialog::GetBackgroundControl() {
    for (Control* control : _controls) {
        if (control->GetType() == Control::kBackground) {
            return control;
        }
    }
    return nullptr;
}

// The dialog reports to itself first anyway; as its own listener it would hear everything twice.
void CastMemberDialog::SetListener(DialogListener* listener) {
    _listener = listener == this ? nullptr : listener;
}

// A null leaves everything as it was. Colours 0 and 1 are text and shadow, 2 and 3 the outer and
// inner borders; a border width of 15 becomes 10.
void CastMemberDialog::SetAttributes(DialogAttributes* attributes) {
    if (!attributes) {
        return;
    }
    _attributes = attributes;
    for (int i = 0; i < 4; ++i) {
        _colors[i] = attributes->_colors[i];
    }
    _textColor = _colors[0];
    _textShadowColor = _colors[1];
    _borderWidth = std::clamp(attributes->_borderWidth, 0, 10);
    _textFont = attributes->_textFont;
    _titleFont = attributes->_titleFont;
    _textShadowDepth = attributes->_shadowDepth;
    _backImage = attributes->_backImage;
    SetButtonImages(attributes->_firstButtonImage, attributes->_secondButtonImage);
    InitCheckBox(attributes->_checkBoxImage);
    InitRadio(attributes->_radioImage);
    InitIcon(attributes->_iconImage);
    RepaintAll(nullptr);
}

// The image goes to the standard item with identifier 1 when that is the first image, else to the
// other; a null image leaves that item's picture as it is.
void CastMemberDialog::SetButtonImages(Image* first, Image* second) {
    _firstButtonImage = first;
    _secondButtonImage = second;
    _firstButtonFrame = _secondButtonFrame = 0;
    SetTransparency(first);
    SetTransparency(second);
    for (DialogItem* item : {_firstButtonItem, _secondButtonItem}) {
        if (item) {
            Image* image = item->GetID() == 1 ? first : second;
            if (image) {
                item->SetImage(image);
            }
        }
    }
    RepaintAll(nullptr);
}

// Unlike SetBackImage it neither redraws the background nor repaints.
void CastMemberDialog::InitBackground(Image* image, bool transparent) {
    _backImage = image;
    if (transparent) {
        UseTransparentBackground();
    }
}

void CastMemberDialog::SetBackImage(Image* image) {
    _backImage = image;
    UpdateBackground();
    RepaintAll(nullptr);
}

void CastMemberDialog::InitOverlay(Image* image, FrPoint position) {
    _overlayImage = image;
    _overlayPos = position;
}

// Only positive coordinates replace the old ones, so this call cannot move the overlay to 0. The
// full update it asks for is done by UpdateAll at the next Paint.
void CastMemberDialog::SetOverlayImage(Image* image, int x, int y) {
    _overlayImage = image;
    if (x > 0) {
        _overlayPos.x = x;
    }
    if (y > 0) {
        _overlayPos.y = y;
    }
    _needsFullUpdate = true;
    _overlayChanged = true;
}

// Records the button only; no item is created, and Clear deletes the record.
void CastMemberDialog::InitButton(Image* image, FrPoint position, int id, int exitCode) {
    _buttonInfos.push_back(new ButtonInfo{image, position, id, exitCode});
}

void CastMemberDialog::InitCheckBox(Image* image) {
    _checkBoxImage = image;
    _checkBoxFrame = 0;
    SetTransparency(image);
}

void CastMemberDialog::InitRadio(Image* image) {
    _radioImage = image;
    _radioFrame = 0;
    SetTransparency(image);
}

void CastMemberDialog::InitIcon(Image* image) {
    _iconImage = image;
    _iconFrame = 0;
    SetTransparency(image);
}

// Also writes colours 0 and 1, which the short AddText forms and every item's shadow use.
void CastMemberDialog::InitTextFont(Font* font, const Color& text, int shadowDepth,
                                    const Color& shadow) {
    _textFont = font;
    _textColor = text;
    _textShadowDepth = shadowDepth;
    _textShadowColor = shadow;
    _colors[0] = text;
    _colors[1] = shadow;
}

void CastMemberDialog::InitTitleFont(Font* font, const Color& color, int shadowDepth,
                                     const Color& shadow) {
    _titleFont = font;
    _titleColor = color;
    _titleShadowDepth = shadowDepth;
    _titleShadowColor = shadow;
}

void CastMemberDialog::InitBorders(const Color& outer, const Color& inner, int width) {
    _colors[2] = outer;
    _colors[3] = inner;
    // Same clamp as in SetAttributes: widths above 10 become 10 and negative ones 0.
    _borderWidth = std::clamp(width, 0, 10);
}

// A time of 0 or less becomes 1 ms, so the move in Animate is as good as instant.
void CastMemberDialog::InitMoveToOnShow(FrPoint offset, int ms) {
    _moveOnShowOffset = offset;
    _moveOnShowTime = ms <= 0 ? 1 : ms;
}

// The alpha is the fade-in target that Show uses.
void CastMemberDialog::InitFade(int inMs, int outMs, int alpha) {
    SetFadeInTime(inMs);
    SetFadeOutTime(outMs);
    _fadeInAlpha = alpha;
}

void CastMemberDialog::SetFadeInTime(int ms) {
    _fadeInTime = std::min(ms, kMaxFadeTime);
}

// The saved copy is what PreShow restores, since FinishClosing zeroes _fadeOutTime.
void CastMemberDialog::SetFadeOutTime(int ms) {
    _fadeOutTime = std::min(ms, kMaxFadeTime);
    _savedFadeOutTime = _fadeOutTime;
}

// Kept as the flag to restore too, so that a modeless dialog set up before its first Show
// stays modeless.
void CastMemberDialog::SetModeless(bool modeless) {
    _modeless = modeless;
    _savedModeless = modeless;
}

bool CastMemberDialog::IsModeless() {
    return _modeless;
}

void CastMemberDialog::SetEnterKeyItem(DialogItem* item) {
    _enterKeyItem = item;
}

void CastMemberDialog::SetEscKeyItem(DialogItem* item) {
    _escKeyItem = item;
}

void CastMemberDialog::SetUpArrowItem(DialogItem* item) {
    _upArrowItem = item;
}

void CastMemberDialog::SetDownArrowItem(DialogItem* item) {
    _downArrowItem = item;
}

void CastMemberDialog::SetCenterOffset(int x, int y) {
    _centerOffsetX = x;
    _centerOffsetY = y;
}

Color CastMemberDialog::GetForeColor() {
    return _colors[0];
}

// The text font's height, or 0 without a font.
int CastMemberDialog::GetFontSize() {
    return _textFont ? _textFont->GetH() : 0;
}

DialogItem* CastMemberDialog::GetItemByID(int id) {
    for (DialogItem* item : _items) {
        if (item->GetID() == id) {
            return item;
        }
    }
    return nullptr;
}

DialogItem* CastMemberDialog::GetListboxItem() {
    return _listBoxItem;
}

int CastMemberDialog::GetRadioSetting() {
    return _radioSetting;
}

DialogAttributes* CastMemberDialog::GetAttributes() {
    return _attributes;
}

Canvas* CastMemberDialog::GetCanvas() {
    return _canvas;
}

// Needs an item, non-empty text and a font.
bool CastMemberDialog::ValidateText(DialogItem* item) {
    return item && !item->GetText().empty() && item->GetFont();
}

// ---- Adding items ----

DialogItem* CastMemberDialog::Keep(DialogItem* item, bool accepted) {
    if (!accepted) {
        delete item;
        return nullptr;
    }
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::MakeTextItem(int kind, const std::string& text, int x, int y, int id,
                                           const Color& color, Font* font, int justify, int width,
                                           int boxHeight, int vAlign) {
    // Every text item gets colour 1 as its shadow and the dialog's shadow depth.
    auto* item = new DialogItem(this, kind, x, y, id, justify, width, false, boxHeight, vAlign);
    item->SetShadowColor(_colors[1]);
    item->SetTextProperties(text, font, color, _textShadowDepth);
    return Keep(item, ValidateText(item));
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y, int id,
                                      const Color& color, Font* font, int justify, int width) {
    // Empty text becomes a space so ValidateText accepts it; a null font still rejects the item.
    return MakeTextItem(DialogItem::kText, text.empty() ? " " : text, x, y, id, color, font,
                        justify, width, 0, 0);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y, int id,
                                      const Color& color, Font* font) {
    return AddText(text, x, y, id, color, font, 0, 0);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y) {
    // The short forms use justify 1, where the colour-and-font form passes 0.
    return AddText(text, x, y, 0, _colors[0], _textFont, 1, 0);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y, int justify,
                                      int width) {
    return AddText(text, x, y, 0, _colors[0], _textFont, justify, width);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int y) {
    return AddText(text, -1, y, 0, _colors[0], _textFont, 1, 0);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int y, int justify, int width) {
    return AddText(text, -1, y, 0, _colors[0], _textFont, justify, width);
}

DialogItem* CastMemberDialog::AddClickableText(const std::string& text, int x, int y,
                                               const Color& color, Font* font, int justify,
                                               int width, int id) {
    // Rendered underlined; the shared font gets its plain style back at once.
    if (font) {
        font->SetStyle(4);
    }
    DialogItem* item = MakeTextItem(DialogItem::kClickableText, text.empty() ? " " : text, x, y, id,
                                    color, font, justify, width, 0, 0);
    if (font) {
        font->SetStyle(0);
    }
    return item;
}

DialogItem* CastMemberDialog::AddClickableText(const std::string& text, int x, int y,
                                               const Color& color, Font* font, int id) {
    return AddClickableText(text, x, y, color, font, 0, 0, id);
}

DialogItem* CastMemberDialog::AddTextBox(const std::string& text, int x, int y, const Color& color,
                                         Font* font, int justify, Dimension size, int vAlign,
                                         int id) {
    // Empty text gives null before any item is made, unlike AddText.
    if (text.empty()) {
        return nullptr;
    }
    return MakeTextItem(DialogItem::kTextBox, text, x, y, id, color, font, justify, size.w, size.h,
                        vAlign);
}

DialogItem* CastMemberDialog::MakeToggle(int kind, const std::string& text, int x, int y, int id,
                                         int indent, const Color& color, Font* font, bool immediate,
                                         Image* image, int textYOffset) {
    // The dialog's own image, when set, replaces the one passed, so the argument only counts when
    // the attributes give none; an item left with no image is rejected.
    Image* shared = kind == DialogItem::kCheckBox ? _checkBoxImage : _radioImage;
    if (shared) {
        image = shared;
    }
    SetTransparency(image);
    auto* item = new DialogItem(this, kind, x, y, id, 4, immediate);
    item->SetIndent(indent);
    item->SetTextYOffset(textYOffset);
    item->SetShadowColor(_colors[1]);
    item->SetImage(image);
    item->SetTextProperties(text, font, color, _textShadowDepth);
    return Keep(item, ValidateText(item) && image);
}

DialogItem* CastMemberDialog::AddCheckBox(const std::string& text, int x, int y, int id, bool on,
                                          int indent, const Color& color, Font* font,
                                          bool immediate, Image* image, int textYOffset) {
    DialogItem* item = MakeToggle(DialogItem::kCheckBox, text, x, y, id, indent, color, font,
                                  immediate, image, textYOffset);
    if (item) {
        // State and saved state agree at first, so cancelling with the identifier-2 button
        // restores the initial setting.
        item->SetState(on ? 1 : 0);
        item->SetSavedState(on ? 1 : 0);
    }
    return item;
}

DialogItem* CastMemberDialog::AddCheckBox(const std::string& text, int x, int y, int id, bool on,
                                          int indent, bool immediate, Image* image) {
    return AddCheckBox(text, x, y, id, on, indent, _colors[0], _textFont, immediate, image, 0);
}

// The group is stored as the item's identifier and the value tells its members apart; the indent
// is fixed at 8.
DialogItem* CastMemberDialog::AddRadioButton(const std::string& text, int x, int y, int groupId,
                                             int value, bool selected, const Color& color,
                                             Font* font, bool immediate, Image* image) {
    DialogItem* item =
        MakeToggle(DialogItem::kRadio, text, x, y, groupId, 8, color, font, immediate, image, 0);
    if (!item) {
        return nullptr;
    }
    item->SetValue(value);
    if (selected) {
        // Only a selected radio goes through Set with the whole item list; an unselected one just
        // gets saved state 0.
        _radioSetting = value;
        item->Set(_items, 1, 0, 0);
    } else {
        item->SetSavedState(0);
    }
    return item;
}

DialogItem* CastMemberDialog::AddRadioButton(const std::string& text, int x, int y, int groupId,
                                             int value, bool selected, bool immediate) {
    return AddRadioButton(text, x, y, groupId, value, selected, _colors[0], _textFont, immediate,
                          nullptr);
}

// Acts on the first toggle whose identifier and value both match, repaints and stops; no match
// changes nothing. UpdateCheckbox passes value 0, so it reaches a checkbox only when its value is
// 0.
void CastMemberDialog::UpdateRadioButton(int groupId, int value, bool on) {
    for (DialogItem* item : _items) {
        if (!IsToggleKind(item->GetKind()) || item->GetID() != groupId ||
            item->GetValue() != value) {
            continue;
        }
        if (item->GetKind() == DialogItem::kCheckBox) {
            item->SetState(on ? 1 : 0);
        } else if (on) {
            item->Set(_items, 1, 0, 0);
        } else {
            // Turning a radio off clears its state and saved state directly, without going through
            // Set.
            item->SetState(0);
            item->SetSavedState(0);
        }
        RepaintAll(nullptr);
        return;
    }
}

void CastMemberDialog::UpdateCheckbox(int id, bool on) {
    UpdateRadioButton(id, 0, on);
}

DialogItem* CastMemberDialog::AddLine(int x1, int y1, int x2, int y2, const Color& color,
                                      int thickness) {
    // A text-kind item with no text and identifier -1; SizeAndLayOut measures it by its end
    // points. Keep is told to accept it, since ValidateText would refuse empty text.
    auto* item = new DialogItem(this, DialogItem::kText, x1, y1, -1, 0, 0, false, 0, 0);
    item->SetEndPoint(x2, y2, thickness);
    item->SetTextProperties("", nullptr, color, 0);
    return Keep(item, true);
}

DialogItem* CastMemberDialog::AddLine(int x1, int y1, int x2, int y2) {
    return AddLine(x1, y1, x2, y2, Color(255, 255, 255, 255), -1);
}

// An empty name gives null; a picture that fails to load is logged and deleted. The caller owns
// what is returned.
Image* CastMemberDialog::LoadImage(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    auto* image = new Image(name);
    if (!image->GetCanvas()) {
        DebugSet("framework/src/CastMemberDialog", __LINE__);
        DebugVar(-1, "Dialog image not loaded: %s", name.c_str());
        delete image;
        return nullptr;
    }
    return image;
}

DialogItem* CastMemberDialog::AddImage(Image* image, int x, int y, int frames, int frame,
                                       bool transparent, int id) {
    if (!image) {
        return nullptr;
    }
    if (transparent) {
        SetTransparency(image);
    }
    auto* item = new DialogItem(this, DialogItem::kImage, x, y, id, frames, false);
    item->SetImage(image);
    if (frames > 1) {
        item->SetFrame(frame);
    }
    return Keep(item, true);
}

// The transparent and identifier arguments are ignored: the picture is always made transparent and
// the identifier is -1. On success the item deletes the picture; on failure it is deleted here.
DialogItem* CastMemberDialog::AddImage(const std::string& name, int x, int y, int frames, int frame,
                                       bool /*transparent*/, int /*id*/) {
    Image* image = LoadImage(name);
    DialogItem* item = AddImage(image, x, y, frames, frame, true, -1);
    if (item) {
        item->SetMustDestroyImage(true);
    } else {
        delete image;
    }
    return item;
}

// n counts from 1: n = 1 shows frame 0. The icon sits at (10, 10).
DialogItem* CastMemberDialog::AddIcon(int n) {
    if (n <= 0 || !_iconImage) {
        return nullptr;
    }
    auto* item = new DialogItem(this, DialogItem::kIcon, 10, 10, -1, 3, false);
    item->SetImage(_iconImage);
    item->SetFrame(n - 1);
    return Keep(item, true);
}

DialogItem* CastMemberDialog::AddButton(Image* image, int x, int y, int id, int exitCode) {
    return DoAddButton(new DialogItem(this, DialogItem::kButton, x, y, id, 4, false), image,
                       exitCode, 4);
}

DialogItem* CastMemberDialog::AddCustomButton(Image* image, int x, int y, int id, int frames,
                                              int exitCode) {
    return DoAddButton(new DialogItem(this, DialogItem::kCustomButton, x, y, id, frames, false),
                       image, exitCode, frames);
}

DialogItem* CastMemberDialog::AddButton(const std::string& name, int x, int y, int id,
                                        int exitCode) {
    // Same ownership as the named AddImage: the item owns the loaded picture, or it is deleted
    // here when no item is made.
    Image* image = LoadImage(name);
    DialogItem* item = AddButton(image, x, y, id, exitCode);
    if (item) {
        item->SetMustDestroyImage(true);
    } else {
        delete image;
    }
    return item;
}

DialogItem* CastMemberDialog::AddCustomButton(const std::string& name, int x, int y, int id,
                                              int frames, int exitCode) {
    Image* image = LoadImage(name);
    DialogItem* item = AddCustomButton(image, x, y, id, frames, exitCode);
    if (item) {
        item->SetMustDestroyImage(true);
    } else {
        delete image;
    }
    return item;
}

// With no image, the item the caller has just built is deleted so it cannot leak. Buttons also go
// into _buttons, which the hover highlighting walks.
DialogItem* CastMemberDialog::DoAddButton(DialogItem* item, Image* image, int exitCode,
                                          int frames) {
    if (!item) {
        return nullptr;
    }
    if (!image) {
        delete item;
        return nullptr;
    }
    SetTransparency(image);
    item->SetImage(image);
    item->SetFrames(frames);
    item->SetExit(exitCode);
    _items.push_back(item);
    _buttons.push_back(item);
    return item;
}

// A null font gives null before anything is allocated. The first input added gets the focus;
// inputs skip ValidateText, so empty text is allowed.
DialogItem* CastMemberDialog::AddTextInput(const std::string& text, int x, int y, int width,
                                           int height, int id, Font* font, const Color& textColor,
                                           const Color& boxColor, int maxChars,
                                           bool alphaNumericOnly, char mask) {
    if (!font) {
        return nullptr;
    }
    auto* item = new DialogItem(this, DialogItem::kTextInput, x, y, id, 0, width, height, boxColor,
                                maxChars, true);
    item->SetAlphaNumericOnly(alphaNumericOnly);
    item->SetMaskChar(mask);
    item->SetCaret(false);
    item->SetShadowColor(_colors[1]);
    item->SetTextProperties(text, font, textColor, _textShadowDepth);
    item->GetIme(Application::GetIme());
    _items.push_back(item);
    _textInputs.push_back(item);
    if (!_focusedInput) {
        _focusedInput = item;
    }
    return item;
}

// Only one list box is tracked: a second one replaces _listBoxItem, though both stay in _items.
DialogItem* CastMemberDialog::AddListBox(const std::vector<std::string>& entries, int selectedIndex,
                                         int x, int y, int width, int height, int id, Font* font,
                                         const Color& textColor, const Color& boxColor,
                                         const Color& highlightColor, int scrollBarWidth) {
    if (!font) {
        return nullptr;
    }
    auto* item =
        new DialogItem(this, DialogItem::kListBox, x, y, id, 0, width, height, boxColor, 0, true);
    item->SetScrollBarWidth(scrollBarWidth);
    item->SetListBoxHilightCol(highlightColor);
    item->SetShadowColor(_colors[1]);
    item->SetTextProperties("", font, textColor, _textShadowDepth);
    _listBoxItem = item;
    _items.push_back(item);
    item->SetListBoxEntries(entries);
    item->SetListBoxIndex(selectedIndex);
    return item;
}

// The first picture and the knob are required; the second may be null.
DialogItem* CastMemberDialog::AddSlider(Image* first, Image* second, Image* knob, int value,
                                        bool horizontal, int knobSpan, int x, int y, int id) {
    if (!first || !knob) {
        return nullptr;
    }
    auto* item = new DialogItem(this, DialogItem::kSlider, x, y, id, 1, true);
    item->SetImage(first);
    item->SetSliderImages(second, knob, value, horizontal, knobSpan);
    return Keep(item, true);
}

DialogItem* CastMemberDialog::AddSlider(const std::string& first, const std::string& second,
                                        const std::string& knob, int value, bool horizontal,
                                        int knobSpan, int x, int y, int id) {
    // Null pictures are skipped by SetTransparency; if no slider is made, all three are deleted
    // here.
    Image* images[] = {LoadImage(first), LoadImage(second), LoadImage(knob)};
    for (Image* image : images) {
        SetTransparency(image);
    }
    DialogItem* item =
        AddSlider(images[0], images[1], images[2], value, horizontal, knobSpan, x, y, id);
    if (item) {
        item->SetMustDestroyImage(true);
    } else {
        for (Image* image : images) {
            delete image;
        }
    }
    return item;
}

// Deletes the first standard item and leaves the other standard button in place.
void CastMemberDialog::ChangeToOKButton() {
    if (!_firstButtonItem) {
        return;
    }
    DialogItem* item = _firstButtonItem;
    RemoveElementFromButtons(item);
    RemoveElementFromItems(item);
    RepaintAll(nullptr);
}

// The item is forgotten everywhere the dialog may still point at it.
void CastMemberDialog::RemoveElementFromItems(DialogItem* item) {
    auto it = std::find(_items.begin(), _items.end(), item);
    if (it == _items.end()) {
        return;
    }
    _items.erase(it);
    std::erase(_buttons, item);
    std::erase(_textInputs, item);
    for (DialogItem** slot :
         {&_pressedItem, &_firstButtonItem, &_secondButtonItem, &_focusedInput, &_enterKeyItem,
          &_escKeyItem, &_upArrowItem, &_downArrowItem, &_listBoxItem}) {
        if (*slot == item) {
            *slot = nullptr;
        }
    }
    // When the focused input is removed, the focus moves to the first remaining one.
    if (!_focusedInput && !_textInputs.empty()) {
        _focusedInput = _textInputs.front();
    }
    // Deleted only after every pointer to it is cleared; callers must not use it afterwards.
    delete item;
}

void CastMemberDialog::RemoveElementFromButtons(DialogItem* item) {
    auto it = std::find(_buttons.begin(), _buttons.end(), item);
    if (it != _buttons.end()) {
        _buttons.erase(it);
    }
}

// ---- Showing and closing ----

bool CastMemberDialog::IsCurrentDialog() {
    // Key handling, and the active flag each item paints with, depend on this.
    return _cast && _cast->GetDialog() == this;
}

// Without a cast the dialog cannot be shown. A leftover attachment is dropped, the fade-out time
// and modeless flag saved at the last close come back, and alpha and input, which DetachDialog
// turned off, are restored.
bool CastMemberDialog::PreShow() {
    if (!_cast) {
        return false;
    }
    if (_cast->IsDialogAttached(this)) {
        _cast->DetachDialog(this);
    }
    _fadeOutTime = _savedFadeOutTime;
    _modeless = _savedModeless;
    SetAlpha(255);
    AllowInput(true);
    _hasButtonRow = false;
    _closing = false;
    _fadingIn = _fadingOut = false;
    return true;
}

// The standard buttons of an earlier Show are replaced, so a dialog shown again keeps one set.
void CastMemberDialog::AddStandardButtons(int buttons) {
    for (DialogItem* old : {_firstButtonItem, _secondButtonItem}) {
        if (old) {
            RemoveElementFromItems(old);
        }
    }
    // 0 gives no standard buttons. 2 gives one, using the first image with identifier and exit
    // code 1, which is also the Esc item. Any other value gives two, the identifier-2 item added
    // before the identifier-1 one, so in the row laid out from the right the identifier-1 button
    // ends up on the left.
    if (buttons == 0) {
        return;
    }
    if (buttons == 2) {
        _secondButtonItem = AddButton(_firstButtonImage, -1, -1, 1, 1);
        SetEscKeyItem(_secondButtonItem);
        return;
    }
    _secondButtonItem = AddButton(_secondButtonImage, -1, -1, 2, 2);
    _firstButtonItem = AddButton(_firstButtonImage, -1, -1, 1, 1);
}

// Example: a text item at (10, 10), 100 by 16, then one standard 80-by-30 button. The text gives
// 110 by 26; the button adds 30 + 17 to the height, 73; the width becomes 110 + 20 = 130, then
// max(130, 94, 181) = 181; the button goes to (181 - 80 - 15, 73 - 30) = (86, 43).
void CastMemberDialog::SizeAndLayOut(int* outWidth, int* outHeight) {
    int width = 0;
    int height = 0;
    for (DialogItem* item : _items) {
        int w = 0;
        int h = 0;
        const int kind = item->GetKind();
        if (!item->GetText().empty()) {
            // A text item with a picture, a toggle, is 17 pixels wider than its text.
            w = item->GetTextSize().w + (item->GetImage() ? 17 : 0);
            h = item->GetTextSize().h;
        } else if (kind == DialogItem::kText) {
            w = std::abs(item->_x2 - item->GetX());
            h = item->_thickness;
        } else if (kind == DialogItem::kTextInput || kind == DialogItem::kListBox) {
            w = item->GetBoxSize().w;
            h = item->GetBoxSize().h;
        } else if (kind == DialogItem::kButton && !_hasButtonRow) {
            _hasButtonRow = true;
            height += item->GetFrameHeight() + 17;
        } else {
            w = item->GetFrameWidth();
            h = item->GetFrameHeight();
        }
        width = std::max(width, item->GetX() + w);
        height = std::max(height, item->GetY() + h);
    }
    width = std::min(width, kMaxWidth) + 20;
    height = std::min(height, kMaxHeight);
    if (_hasButtonRow) {
        DialogItem* previous = nullptr;
        for (DialogItem* item : _items) {
            if (item->GetKind() != DialogItem::kButton) {
                continue;
            }
            const int fw = item->GetFrameWidth();
            const int fh = item->GetFrameHeight();
            width = std::max(width, fw + 14);
            // There is always room for two buttons side by side, however many there are.
            width = std::max(width, 2 * fw + 21);
            if (!previous) {
                // The first button in item order takes the right edge; each later one goes 7
                // pixels to the left of the one before, on the same line.
                item->_x = width - fw - 15;
                item->_y = height - fh;
            } else {
                item->_x = previous->GetX() - fw - 7;
                item->_y = previous->GetY();
            }
            previous = item;
        }
    }
    *outWidth = width;
    *outHeight = height;
}

// Returns whether the cast attached the dialog. The canvas is only made when there is none, so
// showing again keeps the size of the first showing even when the items have changed.
bool CastMemberDialog::Show(int buttons, int timeoutMs, int x, int y, bool over) {
    // Tested first: a shown dialog must not be detached by PreShow.
    if (_shown || !PreShow()) {
        return false;
    }
    _timeout = timeoutMs;
    _buttonKind = buttons;
    AddStandardButtons(buttons);
    int width = 0;
    int height = 0;
    SizeAndLayOut(&width, &height);
    if (!_canvas) {
        CreateCanvas(width, height);
    }
    InitCanvas();
    const bool attached = AttachDialog(over);
    if (attached) {
        if (over) {
            // A dialog shown over another one goes to priority -1.
            SetPriority(-1, true);
        } else if (_priority == -1) {
            // Shown over another dialog before, it is an ordinary dialog now.
            SetPriority(1, false);
        }
        SetCast(_cast);
        // Only both coordinates at -1 centre; any other pair is passed to Move as it is.
        if (x == -1 && y == -1) {
            Center();
        } else {
            Move(x, y, true);
        }
        _shown = true;
        // The time-out and flash script starts afresh with every showing.
        ChangeStateLock(false);
        ChangeState(kStateStart, 1);
        // A fade-in shorter than 1 ms shows at full alpha; otherwise the dialog starts at 0 and
        // fades to _fadeInAlpha.
        if (_fadeInTime < 1) {
            SetAlpha(255);
        } else {
            SetAlpha(0);
            FadeIn(_fadeInAlpha, static_cast<unsigned>(_fadeInTime), nullptr);
        }
        CastMember::Show();
        RepaintAll(nullptr);
    }
    _justShown = true;
    _settingUp = false;
    return attached;
}

bool CastMemberDialog::AttachDialog(bool over) {
    if (!_cast) {
        return false;
    }
    return _cast->AttachDialog(this, _modeless, over);
}

// Does nothing unless shown and not already closing. Input goes off first, so nothing is clicked
// during the fade, and the modeless flag is saved for the next PreShow. With no fade time or when
// invisible the dialog closes at once; otherwise it fades to 0 with itself as the listener, and
// Cue finishes.
void CastMemberDialog::DetachDialog() {
    if (!_shown || _closing) {
        return;
    }
    AllowInput(false);
    _savedModeless = _modeless;
    if (_fadeOutTime < 1 || !_visible) {
        FinishClosing();
        return;
    }
    FadeOut(0, static_cast<unsigned>(_fadeOutTime), this);
    // Set after FadeOut, because FadeOut returns early while _closing is set; from here on every
    // fade call is refused until the close ends.
    _closing = true;
}

// Leaves the slot, then the cast; the dialog keeps its cast so that it can be shown again. An
// owner that deletes the dialog from its DialogDetached handler takes it out of the cast itself.
void CastMemberDialog::FinishClosing() {
    // The fade-out time stays 0 until PreShow restores the saved one.
    _fadeOutTime = 0;
    _closing = false;
    _shown = false;
    if (_cast && _cast->IsDialogAttached(this)) {
        _cast->DetachDialog(this);
    }
    if (_cast && _cast->Contains(this)) {
        _cast->Remove(this, false);
    }
}

// The listener is cleared before the reports, so later reports go nowhere until SetListener is
// called again; the dialog's own handler hears first.
void CastMemberDialog::Detach() {
    DialogListener* listener = _listener;
    _listener = nullptr;
    DialogDetached(_id);
    if (listener) {
        listener->DialogDetached(_id);
    }
}

void CastMemberDialog::Cue(CastMember* /*member*/, int cueType, int /*value*/) {
    // Only a fade that ended at alpha 0 finishes the close; the flash never fades that low.
    if (cueType == kFadeEndedCue && _alpha == 0) {
        FinishClosing();
    }
}

// Example: screen 800 by 600, dialog 181 by 73, no offset: x = 619 / 2 = 309, y = 263. A dialog
// wider than the screen gets x = screenW - w, which is negative.
void CastMemberDialog::Center() {
    if (!_animationManager) {
        return;
    }
    const int screenW = _animationManager->GetW();
    const int screenH = _animationManager->GetH();
    const int w = GetW();
    const int h = GetH();
    int x = std::max(0, (screenW - w) / 2 + _centerOffsetX);
    if (x + w >= screenW) {
        x = screenW - w;
    }
    int y = std::max(0, (screenH - h) / 2 + _centerOffsetY);
    if (y + h >= screenH) {
        y = screenH - h;
    }
    Move(x, y, true);
}

// Returns true when the dialog had to be moved. The left and top are clamped first and then the
// right and bottom, so an oversized dialog ends with its right and bottom edges on the screen's
// edges.
bool CastMemberDialog::ForceOnScreen() {
    if (!_animationManager) {
        return false;
    }
    const int screenW = _animationManager->GetW();
    const int screenH = _animationManager->GetH();
    int x = GetX();
    int y = GetY();
    if (x < 0) {
        x = 0;
    }
    if (y < 0) {
        y = 0;
    }
    if (x + GetW() >= screenW) {
        x = screenW - GetW();
    }
    if (y + GetH() >= screenH) {
        y = screenH - GetH();
    }
    const bool moved = x != GetX() || y != GetY();
    if (moved) {
        SetPrevPosition(x, y);
        Move(x, y, true);
        RepaintAll(nullptr);
    }
    return moved;
}

void CastMemberDialog::PinAdjust(int margin, int header, int footer) {
    for (DialogItem* item : _items) {
        item->PinAdjust(margin, header, footer);
    }
}

// ---- Canvas and painting ----

void CastMemberDialog::CreateCanvas(int w, int h) {
    delete _canvas;
    _canvas = nullptr;
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
    }
    if ((w == 0 || h == 0) && _backImage) {
        w = _backImage->GetW();
        h = _backImage->GetH();
    }
    if (w <= 0 || h <= 0) {
        DebugSet("framework/src/CastMemberDialog", __LINE__);
        DebugVar(-1, "CreateCanvas with no size: %d x %d", w, h);
        w = std::max(w, 1);
        h = std::max(h, 1);
    }
    _canvas = new Canvas(w, h, GetSWPixelFormat());
    SetUnscaled();
    SetDimensions(w, h);
    _needsFullUpdate = true;
}

// Draws the background, keys it when transparent and marks each item dirty so the next Paint draws
// them all again.
void CastMemberDialog::InitCanvas() {
    UpdateBackground();
    if (_canvas && _transparentBackground) {
        _canvas->SetColorKey(kTransparentKey, false);
    }
    for (DialogItem* item : _items) {
        item->SetDirty();
    }
}

// Tiles from the top-left: a 181-by-73 canvas with a 64-by-64 tile blits at x 0, 64 and 128 on
// rows 0 and 64. Then come the overlay, width-many outer rectangles each inset one more pixel, and
// one inner rectangle at inset width: width 2 draws outer at insets 0 and 1 and inner at 2.
void CastMemberDialog::UpdateBackground() {
    if (!_canvas || !_canvas->GetSurface()) {
        return;
    }
    const int w = _canvas->GetW();
    const int h = _canvas->GetH();
    const int tileW = _backImage ? _backImage->GetW() : 0;
    const int tileH = _backImage ? _backImage->GetH() : 0;
    if (tileW > 0 && tileH > 0) {
        for (int y = 0; y < h; y += tileH) {
            for (int x = 0; x < w; x += tileW) {
                _backImage->Blit(_canvas, x, y);
            }
        }
    } else {
        // Without a picture the canvas is cleared, so that repainted items leave nothing behind.
        _canvas->FillRect(Rectangle(0, 0, static_cast<Sint16>(w), static_cast<Sint16>(h)),
                          _transparentBackground ? kTransparentKey : Color(0, 0, 0));
    }
    if (_overlayImage) {
        _overlayImage->Blit(_canvas, _overlayPos.x, _overlayPos.y);
    }
    for (int i = 0; i < _borderWidth; ++i) {
        _canvas->DrawRect(Rectangle(static_cast<Sint16>(i), static_cast<Sint16>(i),
                                    static_cast<Sint16>(w - 2 * i), static_cast<Sint16>(h - 2 * i)),
                          _colors[2]);
    }
    const int b = _borderWidth;
    _canvas->DrawRect(Rectangle(static_cast<Sint16>(b), static_cast<Sint16>(b),
                                static_cast<Sint16>(w - 2 * b), static_cast<Sint16>(h - 2 * b)),
                      _colors[3]);
}

// Runs only when a full update was asked for; Paint calls it first.
void CastMemberDialog::UpdateAll() {
    if (!_needsFullUpdate) {
        return;
    }
    UpdateBackground();
    for (DialogItem* item : _items) {
        item->SetDirty();
    }
    _needsFullUpdate = false;
    _overlayChanged = false;
}

// A null area repaints the whole sprite. An area is in dialog coordinates, is moved to screen
// coordinates and is handed to the cast, or deleted if the cast refuses it; outside a cast or when
// invisible only the full-update flag is set.
void CastMemberDialog::RepaintAll(Rectangle* area) {
    _needsFullUpdate = true;
    if (!area) {
        Repaint();
        return;
    }
    if (!_cast || !_visible) {
        return;
    }
    auto* dirty = new Rectangle(area);
    dirty->Offset(GetX(), GetY());
    if (!_cast->AddDirtyRect(dirty)) {
        delete dirty;
    }
}

void CastMemberDialog::SetMembersDirty() {
    for (DialogItem* item : _items) {
        item->SetDirty();
    }
    Repaint();
}

// The shadow is made once; its alpha is _alpha * _shadowAlpha / 255, so 128 and 200 give 100.
// RefactorDropShadow deletes it so the next call rebuilds it.
void CastMemberDialog::CheckDropShadow() {
    if (!_canvas || !ShowDropShadow() || !Application::DialogDropShadowsAllowed() ||
        _canvas->GetDropShadow()) {
        return;
    }
    _canvas->CreateDropShadow(_shadowColor, _alpha * _shadowAlpha / 255);
}

// UpdateAll runs even when the dialog isn't shown. The target's clip is set to the area and
// restored at the end.
void CastMemberDialog::Paint(Canvas* canvas, Rectangle* area) {
    UpdateAll();
    if (!_shown || !_canvas || !canvas) {
        return;
    }
    const Rectangle savedClip = canvas->GetClipRect();
    canvas->SetClipRect(area);
    CheckDropShadow();
    if (ShowDropShadow() && _canvas->GetDropShadow()) {
        const Rectangle* scaled = GetScaledRect();
        // With this class's scaled rectangle the shadow lands at the scaled x plus dx for either
        // sign: dx -4 gives (x - 4) + 0, dx 4 gives x + 4.
        canvas->Blit(_canvas->GetDropShadow(), scaled->x + std::max(_shadowDx, 0),
                     scaled->y + std::max(_shadowDy, 0));
    }
    const bool active = IsCurrentDialog();
    bool painted = false;
    for (DialogItem* item : _items) {
        // Each item's Paint is called before the or, so no item is skipped once one has painted.
        painted = item->Paint(_canvas, 0, 0, active) || painted;
    }
    _canvas->ClearDirtyRects();
    if (painted && !ScaleIsFullSize()) {
        SetScale(_scaleX, _scaleY);
    }
    if (!ScaleIsFullSize() && _scaledSurface) {
        canvas->Blit(_scaledSurface, GetScaledX(), GetScaledY());
    } else {
        canvas->Blit(_canvas, GetX(), GetY());
    }
    canvas->SetClipRect(savedClip);
}

// Grows the rectangle by the shadow offset on the side it lies: scaled at (100, 50), 181 by 73,
// with dx 5 and dy -3 gives (100, 47, 186, 76).
Rectangle* CastMemberDialog::GetScaledRect() {
    if (!_canvas || ScaleIsFullSize() || !ShowDropShadow()) {
        return CastMember::GetScaledRect();
    }
    _scaledRect.Set(GetScaledX() + std::min(_shadowDx, 0), GetScaledY() + std::min(_shadowDy, 0),
                    GetScaledWidth() + std::abs(_shadowDx),
                    GetScaledHeight() + std::abs(_shadowDy));
    return &_scaledRect;
}

int CastMemberDialog::GetScaledWidth() {
    if (_scaledSurface) {
        return _scaledSurface->w;
    }
    return _canvas ? _canvas->GetW() : 0;
}

int CastMemberDialog::GetScaledHeight() {
    if (_scaledSurface) {
        return _scaledSurface->h;
    }
    return _canvas ? _canvas->GetH() : 0;
}

// Centres the scaled surface over the canvas: a 200-wide canvas scaled to 100 starts 50 pixels to
// the right of x.
int CastMemberDialog::GetScaledX() {
    const int width = _canvas ? _canvas->GetW() : GetW();
    return GetX() + (width - GetScaledWidth()) / 2;
}

int CastMemberDialog::GetScaledY() {
    const int height = _canvas ? _canvas->GetH() : GetH();
    return GetY() + (height - GetScaledHeight()) / 2;
}

SDL_Surface* CastMemberDialog::CreateScaledSurface(float rotation, float sx, float sy,
                                                   bool smooth) {
    return _canvas ? _canvas->SuperZoomSurface(rotation, sx, sy, smooth) : nullptr;
}

// Drops the shadow so that CheckDropShadow builds it again, from the scaled surface, which may be
// null.
void CastMemberDialog::RefactorDropShadow() {
    if (_canvas) {
        _canvas->DeleteDropShadow();
        _canvas->SetDropShadowSourceSurface(_scaledSurface);
    }
}

// The previous priority is kept first; anything below -1 becomes -1, and allowBelowOne is ignored.
// The cast re-files the dialog only when it is visible and a member.
void CastMemberDialog::SetPriority(int priority, bool /*allowBelowOne*/) {
    SetPrevPri(_priority);
    _priority = std::max(priority, -1);
    if (_visible && _cast && _cast->Contains(this)) {
        _cast->Remove(this, true);
        _cast->Add(this);
    }
    Repaint();
}

// The canvas alpha follows the sprite's, and the shadow is rebuilt for the new alpha.
void CastMemberDialog::SetAlpha(int alpha) {
    CastMember::SetAlpha(alpha);
    if (_canvas) {
        _canvas->SetAlpha(_alpha);
    }
    RefactorDropShadow();
    Repaint();
}

void CastMemberDialog::FadeIn(int target, unsigned ms, CueListener* listener) {
    // Refused while closing, so nothing undoes the closing fade.
    if (_closing) {
        return;
    }
    // The time-out script starts with each showing, so the first fade has nothing to shift.
    _firstFadePending = false;
    CastMember::FadeIn(target, ms, listener);
}

void CastMemberDialog::FadeOut(int target, unsigned ms, CueListener* listener) {
    if (_closing) {
        return;
    }
    CastMember::FadeOut(target, ms, listener);
}

void CastMemberDialog::FadeShow(int target, unsigned ms, CueListener* listener) {
    if (!_closing) {
        CastMember::FadeShow(target, ms, listener);
    }
}

void CastMemberDialog::FadeHide(unsigned ms, CueListener* listener) {
    if (!_closing) {
        CastMember::FadeHide(ms, listener);
    }
}

// Without per-pixel accuracy every point counts as a hit. When scaled, the point is taken relative
// to the scaled surface; outside the surface is a miss, a surface without a colour key is all
// hits, and otherwise the pixel is a hit unless its RGB matches the key, alpha aside.
bool CastMemberDialog::OnPixel(int x, int y) {
    if (!_perPixelAccuracy) {
        return true;
    }
    if (!_canvas) {
        return Contains(x, y);
    }
    SDL_Surface* surface = _canvas->GetSurface();
    int px = x - GetX();
    int py = y - GetY();
    if (!ScaleIsFullSize() && _scaledSurface) {
        surface = _scaledSurface;
        px = x - GetScaledX();
        py = y - GetScaledY();
    }
    if (!surface || px < 0 || py < 0 || px >= surface->w || py >= surface->h) {
        return false;
    }
    if (!(surface->flags & SDL_SRCCOLORKEY)) {
        return true;
    }
    const bool locked = _canvas->Lock(surface);
    const Color pixel = _canvas->GetPixel(surface, px, py);
    if (locked) {
        _canvas->Unlock(surface);
    }
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(surface->format->colorkey, surface->format, &r, &g, &b);
    return !(pixel.GetR() == r && pixel.GetG() == g && pixel.GetB() == b);
}

int CastMemberDialog::GetClassMemberType() {
    return kDialogType;
}

bool CastMemberDialog::IsADialog() {
    return true;
}

// ---- Reports ----

void CastMemberDialog::ReportButtonClicked(DialogListener* listener, int itemId, int ownButton,
                                           int listenerButton) {
    DialogButtonClicked(_id, itemId, ownButton);
    if (listener) {
        listener->DialogButtonClicked(_id, itemId, listenerButton);
    }
}

void CastMemberDialog::ReportItemSet(int itemId, int value, bool state) {
    DialogItemSet(_id, itemId, value, state);
    if (_listener) {
        _listener->DialogItemSet(_id, itemId, value, state);
    }
}

// A non-zero state is reported as true.
void CastMemberDialog::ImmediateAction(DialogItem* item) {
    if (item) {
        ReportItemSet(item->GetID(), item->GetValue(), item->GetState() != 0);
    }
}

void CastMemberDialog::SliderSet(int itemId, int value) {
    ReportItemSet(itemId, value, false);
}

// Empty defaults; a subclass overrides them to hear its own reports, which always arrive before
// the listener's.
void CastMemberDialog::SliderStart() {}
void CastMemberDialog::SliderStop() {}
void CastMemberDialog::DialogTimesUp(int /*dialogId*/) {}
void CastMemberDialog::DialogButtonClicked(int /*dialogId*/, int /*itemId*/, int /*button*/) {}
void CastMemberDialog::DialogItemSet(int /*dialogId*/, int /*itemId*/, int /*value*/,
                                     bool /*state*/) {}
void CastMemberDialog::DialogDetached(int /*dialogId*/) {}

// By default a confirming close is always allowed.
bool CastMemberDialog::ValidateCloseDialog(int /*itemId*/) {
    return true;
}

// ---- Closing decisions ----

bool CastMemberDialog::ProcessDialogClosing(DialogItem* item, int /*button*/) {
    if (!item) {
        return true;
    }
    bool result = true;
    if (item->GetID() == 1) {
        result = ValidateCloseDialog(1);
        if (result) {
            for (DialogItem* toggle : _items) {
                if (IsToggleKind(toggle->GetKind())) {
                    toggle->SetSavedState(toggle->GetState());
                    ReportItemSet(toggle->GetID(), toggle->GetValue(), toggle->GetState() != 0);
                }
            }
        }
    } else if (item->GetID() == 2) {
        for (DialogItem* each : _items) {
            each->ReleaseIme();
            if (IsToggleKind(each->GetKind())) {
                each->SetState(each->GetSavedState());
            }
        }
        RepaintAll(nullptr);
    }
    return result;
}

// Works only with a button-kind Enter item at full scale. Exit code 0 reports the click and keeps
// the dialog; a refused close keeps it too. Otherwise the listener is taken before DetachDialog
// starts the close and is told afterwards.
bool CastMemberDialog::EnterKeyPressed() {
    DialogItem* item = _enterKeyItem;
    if (!item || !ScaleIsFullSize() || !IsButtonKind(item->GetKind())) {
        return false;
    }
    if (item->GetExitCode() == 0) {
        ReportButtonClicked(_listener, item->GetID(), 0, 1);
        return false;
    }
    if (!ProcessDialogClosing(item, 0)) {
        return false;
    }
    DialogListener* listener = _listener;
    DetachDialog();
    ReportButtonClicked(listener, item->GetID(), 0, 1);
    _pressedItem = nullptr;
    return true;
}

// Neither the closing check's answer nor the exit code is consulted: a button-kind Esc item at
// full scale always closes the dialog.
bool CastMemberDialog::EscKeyPressed() {
    DialogItem* item = _escKeyItem;
    if (!item || !ScaleIsFullSize() || !IsButtonKind(item->GetKind())) {
        return false;
    }
    ProcessDialogClosing(item, 0);
    DialogListener* listener = _listener;
    DetachDialog();
    ReportButtonClicked(listener, item->GetID(), 0, 1);
    _pressedItem = nullptr;
    return true;
}

// With the dispose flag the click acts as Esc. Otherwise a modal dialog that isn't fading flashes
// only while the script is in the start or wait state; alpha 255 dims to 191, while alpha 50 dims
// to 1, never 0.
void CastMemberDialog::MouseDownOutsideOfDialog() {
    if (_disposeOnMouseDownOutside) {
        EscKeyPressed();
        return;
    }
    if (GetState() > kStateWait || IsModeless() || Fading()) {
        return;
    }
    _savedAlpha = _alpha;
    _dimAlpha = std::max(1, _alpha - kFlashDim);
    ChangeState(kStateDim, 1);
}

// A rotated dialog takes no mouse input.
bool CastMemberDialog::RefuseMouse() {
    return _rotation != 0.0f;
}

// ---- Mouse ----

bool CastMemberDialog::MouseDown(int x, int y, int button) {
    // Refused when rotated, scaled or fading. Items are searched from the last added, so a later
    // item wins where items overlap, and a scroll arrow that can't scroll is passed over.
    if (RefuseMouse() || !ScaleIsFullSize() || Fading()) {
        return false;
    }
    DialogItem* hit = nullptr;
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        DialogItem* item = *it;
        if ((item == _upArrowItem && !_canScrollUp) ||
            (item == _downArrowItem && !_canScrollDown) || !item->GetVisible() ||
            item->GetInactive() || !item->Contains(x, y)) {
            continue;
        }
        hit = item;
        break;
    }
    if (!hit) {
        // No item hit: the base handler gets the press, which is how the dialog is dragged.
        return CastMember::MouseDown(x, y, button);
    }
    switch (hit->GetKind()) {
        case DialogItem::kButton:
        case DialogItem::kCustomButton:
        case DialogItem::kClickableText:
            _pressedItem = hit;
            // The hover look is dropped before the pressed state is shown.
            hit->SwapImages(false);
            hit->SetState(1);
            break;
        case DialogItem::kTextInput:
            _focusedInput = hit;
            _caretOn = true;
            DrawCarets();
            break;
        case DialogItem::kSlider:
            _pressedItem = hit;
            hit->SetSlider(x, y);
            SliderStart();
            break;
        default: {
            // A click on a radio button only selects it; confirming commits it.
            const int current = hit->GetKind() == DialogItem::kRadio ? 0 : hit->GetState();
            // When Set refuses the click it goes on to the base handler, after a repaint.
            if (!hit->Set(_items, current, x, y)) {
                RepaintAll(nullptr);
                return CastMember::MouseDown(x, y, button);
            }
            break;
        }
    }
    RepaintAll(nullptr);
    return true;
}

// While an item is held, a slider follows the pointer and a button looks pressed only while the
// pointer is inside it; otherwise the drag goes to the base handler.
bool CastMemberDialog::MouseDrag(int x, int y) {
    if (!_pressedItem) {
        return CastMember::MouseDrag(x, y);
    }
    if (_pressedItem->GetKind() == DialogItem::kSlider) {
        _pressedItem->SetSlider(x, y);
    } else {
        const bool inside = ScaleIsFullSize() && _pressedItem->Contains(x, y);
        _pressedItem->SetState(inside ? 1 : 0);
    }
    RepaintAll(nullptr);
    return true;
}

bool CastMemberDialog::MouseUp(int x, int y, int button) {
    if (RefuseMouse()) {
        return false;
    }
    DialogItem* item = _pressedItem;
    // A release outside the held item resets it and reports nothing. A closing release tells both
    // the dialog and the listener button 0; any other tells both the mouse button.
    if (item && item->GetKind() == DialogItem::kSlider) {
        SliderStop();
    } else if (item && item->Contains(x, y)) {
        // Only a button with an exit code can close the dialog; any other reports its click.
        const bool closes = item->GetKind() != DialogItem::kClickableText &&
                            item->GetExitCode() != 0 && ProcessDialogClosing(item, button);
        item->SetState(0);
        _pressedItem = nullptr;
        if (closes) {
            DialogListener* listener = _listener;
            DetachDialog();
            ReportButtonClicked(listener, item->GetID(), 0, 0);
        } else {
            ReportButtonClicked(_listener, item->GetID(), button, button);
        }
        RepaintAll(nullptr);
        return true;
    }
    if (item) {
        item->SetState(0);
    }
    _pressedItem = nullptr;
    RepaintAll(nullptr);
    // Raised for dragging, the dialog goes back to the priority it had before the press.
    const bool wasDragging = _dragging;
    const int priorityBefore = GetPrevPri();
    const bool handled = CastMember::MouseUp(x, y, button);
    if (wasDragging && GetPriority() != priorityBefore) {
        SetPriority(priorityBefore, true);
    }
    return handled;
}

bool CastMemberDialog::MouseMove(int x, int y, bool checkPixel) {
    if (RefuseMouse()) {
        return false;
    }
    return CastMember::MouseMove(x, y, checkPixel);
}

// Pulls the dialog back on screen after a drag; the result is true only when the drop place was
// already on screen.
bool CastMemberDialog::Dragged(Receiver* receiver) {
    CastMember::Dragged(receiver);
    const bool moved = ForceOnScreen();
    RepaintAll(nullptr);
    return !moved;
}

// Clamps the dialog after a move animation too, such as the move on showing.
void CastMemberDialog::MoveEnded() {
    ForceOnScreen();
    CastMember::MoveEnded();
}

// ---- Keys ----

bool CastMemberDialog::KeyDown(SDLKey key, SDLMod /*mod*/, unsigned short unicode,
                               bool alphaNumeric) {
    // Only the current dialog takes keys. Enter and Esc are always consumed, even with no item to
    // press; other keys need a focused input.
    if (!IsCurrentDialog()) {
        return false;
    }
    if (key == SDLK_RETURN) {
        EnterKeyPressed();
        return true;
    }
    if (key == SDLK_ESCAPE) {
        EscKeyPressed();
        return true;
    }
    DialogItem* input = _focusedInput;
    if (!input) {
        return false;
    }
    if (key == SDLK_TAB) {
        // With a single input there is nowhere to go; the tab is not typed either.
        if (_textInputs.size() >= 2) {
            auto it = std::find(_textInputs.begin(), _textInputs.end(), input);
            // Tab cycles the focus: with 3 inputs, the one at index 2 passes it to index 0; a
            // focused input not in the list passes it to the first.
            const size_t next =
                it == _textInputs.end() ? 0 : (it - _textInputs.begin() + 1) % _textInputs.size();
            _focusedInput = _textInputs[next];
            _caretOn = true;
            DrawCarets();
        }
        return true;
    }
    // The left arrow deletes like backspace.
    if (key == SDLK_BACKSPACE || key == SDLK_LEFT) {
        std::string text = input->GetText();
        if (!text.empty()) {
            // The last whole character, never a byte of one.
            text = StringUtils::CutToChars(text, StringUtils::CharCount(text) - 1);
            input->SetText(text);
        }
        return true;
    }
    // Returning false passes the refused key on.
    if (input->AlphaNumericOnly() && !alphaNumeric) {
        return false;
    }
    // Only printable ASCII is typed: characters the keyboard translation could not represent
    // arrive as 127 and are swallowed with the control characters.
    if (unicode >= 32 && unicode <= 126) {
        char c = static_cast<char>(unicode);
        if (input->GetUppercaseOnly() && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        // The limit counts bytes of the text; a key at the limit is swallowed but still consumed.
        if (static_cast<int>(input->GetText().size()) < input->GetMaxChars()) {
            input->SetText(input->GetText() + c);
        }
    }
    return true;
}

bool CastMemberDialog::KeyUp(SDLKey /*key*/, SDLMod /*mod*/, unsigned short /*unicode*/,
                             bool /*alphaNumeric*/) {
    return false;
}

// ---- Frame step ----

void CastMemberDialog::DrawCarets() {
    for (DialogItem* input : _textInputs) {
        const bool on = input == _focusedInput && _caretOn;
        if (input->_caretOn != on) {
            input->SetCaret(on);
            RepaintAll(nullptr);
        }
    }
}

// Each button shows its hover look while the last mouse point the manager saw lies inside it.
void CastMemberDialog::UpdateHighlights() {
    const int mouseX = _animationManager ? _animationManager->GetLastMouseX() : -1;
    const int mouseY = _animationManager ? _animationManager->GetLastMouseY() : -1;
    for (DialogItem* button : _buttons) {
        button->SwapImages(button->Contains(mouseX, mouseY));
    }
}

void CastMemberDialog::Animate(unsigned time) {
    _curTime = time;
    if (_cast) {
        // The move on showing runs once, on the first frame after Show, from wherever Show placed
        // the dialog.
        if (_justShown) {
            _justShown = false;
            const FrPoint& offset = _moveOnShowOffset;
            if (offset.x != 0 || (offset.y != 0 && _moveOnShowTime > 0)) {
                MoveTo(GetX() + offset.x, GetY() + offset.y,
                       static_cast<unsigned>(std::max(_moveOnShowTime, 1)), false, 10.0f);
            }
        }
        CastMember* dragged = _cast->GetDragObj();
        CastMember* tracked = _cast->GetTrackObj();
        // While another member is dragged or tracked, the hover looks are left alone.
        const bool otherGesture = (dragged && dragged != this) || (tracked && tracked != this);
        if (!otherGesture && _shown) {
            // Hover looks are updated when nothing is held, the dialog isn't rotated, and it isn't
            // fading or is nearly faded in. A held item on a rotated dialog is released.
            // Otherwise, with nothing held, hover looks are cleared, with a repaint only if one
            // changed.
            if (!_pressedItem && !RefuseMouse() && (!Fading() || _alpha >= kHighlightAlpha)) {
                UpdateHighlights();
            } else if (_pressedItem && RefuseMouse()) {
                _pressedItem->SetState(0);
                RepaintAll(nullptr);
            } else if (!_pressedItem) {
                bool changed = false;
                for (DialogItem* button : _buttons) {
                    changed = button->SwapImages(false) || changed;
                }
                if (changed) {
                    RepaintAll(nullptr);
                }
            }
        }
        // Every 500 ms the carets are drawn with the current flag, which is then flipped, so the
        // next period draws the other state.
        if (_focusedInput && _shown && time - _caretTime >= kCaretPeriod) {
            _caretTime = time;
            DrawCarets();
            _caretOn = !_caretOn;
        }
    }
    CastMember::Animate(time);
}

// Time-out script. Timeout 3000: start waits 1000 ms, then wait schedules the time-out 2000 ms
// later. 0 or less polls every 125 ms and never times out; 1 to 1000 times out at the first wait
// step, about a second after showing.
void CastMemberDialog::DoState(int state) {
    switch (state) {
        case kStateStart:
            ChangeState(kStateWait, 1000);
            break;
        case kStateWait:
            if (_timeout > 1000) {
                ChangeState(kStateTimesUp, _timeout - 1000);
            } else if (_timeout <= 0) {
                ChangeState(kStateWait, 125);
            } else {
                SetState(kStateTimesUp);
                DoState(kStateTimesUp);
            }
            break;
        case kStateTimesUp: {
            DialogListener* listener = _listener;
            // The dialog's handler hears first, then the listener taken beforehand; DetachDialog
            // then starts the close.
            DialogTimesUp(_id);
            if (listener) {
                listener->DialogTimesUp(_id);
            }
            DetachDialog();
            break;
        }
        // Flash: dim for 100 ms, restore the saved alpha over 100 ms, then return to the wait
        // state, which schedules the time-out again for timeout minus 1000 ms from that point.
        case kStateDim:
            FadeOut(_dimAlpha, kFlashTime, nullptr);
            ChangeState(kStateRestore, kFlashTime);
            break;
        case kStateRestore:
            FadeIn(_savedAlpha, kFlashTime, nullptr);
            ChangeState(kStateFlashEnd, kFlashTime);
            break;
        case kStateFlashEnd:
            SetState(kStateWait);
            DoState(kStateWait);
            break;
        default:
            break;
    }
}

// With 10 entries and 4 visible lines, up scrolling needs a position above 0 and down scrolling
// one below 6. A repaint happens only when a flag changes; MouseDown reads these flags to skip
// arrows that can't scroll.
void CastMemberDialog::CheckArrows() {
    DialogItem* list = _listBoxItem;
    const bool up = list && list->_scrollPos > 0;
    const bool down = list && list->_scrollPos < static_cast<int>(_listBoxEntries.size()) -
                                                     list->GetListBoxNumLines();
    if (up != _canScrollUp || down != _canScrollDown) {
        _canScrollUp = up;
        _canScrollDown = down;
        RepaintAll(nullptr);
    }
}
