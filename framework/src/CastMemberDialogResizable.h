#pragma once

#include <string>
#include <vector>

#include "CastMemberDialogImage.h"
#include "Color.h"
#include "FrPoint.h"

class Canvas;
class ConfigFile;
class ControlBackground;

// A dialog built entirely from a configuration file: its controls come from a controls section,
// its frame is painted from the background control's tile sheet in whole tiles, its size follows
// its text, its controls and a minimum size, and its message is word-wrapped into text items.
class CastMemberDialogResizable : public CastMemberDialogImage {
public:
    // The file is only read by Init.
    CastMemberDialogResizable(ConfigFile* config, Cast* cast, int id, DialogAttributes* attributes,
                              DialogListener* listener);
    ~CastMemberDialogResizable() override;

    using CastMemberDialogImage::Show;

    int GetClassMemberType() override;
    void Animate(unsigned time) override;
    void MouseDownOutsideOfDialog() override;
    int GetH() override;

    virtual FrPoint GetCfgPos();
    virtual void HandleButtonClicked(int itemId, int button);
    // Reads the section (after "dialog", which supplies the defaults), adds the controls, sizes
    // and places the dialog, paints its frame and adds its text.
    virtual void Init(ConfigFile* config, const std::string& section);
    // Formatted text: lines split at "<BR>", a line inside <H>, <B>, <U> or <I> shows only the
    // text between the tags, in the heading font, bold, underlined or italic.
    virtual void SetHTMLText(std::string text, std::string link, Color color, FrPoint shadow,
                             Font* font, Font* headingFont);
    virtual void SetInactive(int id, bool inactive);
    // The wrapped text as one text item per line from (x, y); returns the y below the last line.
    virtual int AddTextBlock(int x, int y, int width);
    virtual void CalculateButtonDims(int& w, int& h);
    virtual void CalculateDialogDims(int& w, int& h, int& textTop, int& buttonsTop, int header,
                                     int footer);
    // Wraps the text at spaces once a line is wider than shortestFullLine and measures it.
    virtual void CalculateTextDims(int& w, int& h, int shortestFullLine);
    virtual int GetHeaderHeight();
    virtual void LoadConfigOptions(ConfigFile* config, const std::string& section);
    virtual void PaintBackground(Canvas* canvas, int w, int h, int header, int footer);
    virtual void PaintEdges(Canvas* canvas, int w, int h, int header, int footer);
    virtual void PaintCorners(Canvas* canvas, int w, int h, int header, int footer);
    virtual void RepositionControls(int buttonsTop, int width);
    virtual bool UsesTiles();

    const std::string& GetText() const { return _text; }
    const std::vector<DialogItem*>& GetTextItems() const { return _textItems; }
    Image* GetFrameImage() { return _frameImage; }
    FrPoint GetTilePad() const { return FrPoint(_tilePadX, _tilePadY); }

protected:
    bool KeepsPositionOnShow() override;
    // The layout settings read from the file, for dialogs that place their controls themselves.
    int GetOrientation() const { return _orientation; }
    int GetButtonSpacing() const { return _buttonSpacing; }
    int GetMargin() const { return _margin; }
    int GetXOffset() const { return _xOffset; }

private:
    ControlBackground* Background();
    // The section font, else the framework's default font.
    Font* TextFont();
    // The tile sheet of the background control at one of its frames, or null.
    Image* Tile(int column, int row);
    void PaintFrame(int w, int h, int header, int footer);

    std::vector<DialogItem*> _textItems;
    std::string _sectionName;
    std::string _text;
    std::string _controlsSection;
    Image* _frameImage = nullptr;
    int _textWidth = 0;
    int _textHeight = 0;
    FrPoint _cfgPos{-1, -1};
    int _orientation = 2;
    int _buttonSpacing = 8;
    Font* _font = nullptr;
    Color _fontColor{128, 128, 128, 255};
    int _tilePadY = 0;
    int _justify = 2;
    int _margin = 20;
    int _maxLines = 10;
    FrPoint _minSize{100, 40};
    int _shortestFullLine = 200;
    int _xOffset = 0;
    int _tilePadX = 0;
    int _shadowDepth = 2;
    Color _shadowColor{0, 0, 0, 255};
    FrPoint _textOffset{0, 0};
};
