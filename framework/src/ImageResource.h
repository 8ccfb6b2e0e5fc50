#pragma once

#include <SDL.h>

#include <string>

#include "Canvas.h"

class Image;

// A frame sheet: a picture cut into a grid of equally sized cells, from which frames are cut
// into small frame canvases (by blits for ordinary sheets, pixel by pixel for per-pixel ones).
class ImageResource : public Canvas {
public:
    // Loads the picture (PER_PIXEL_FORMAT keeps its alpha channel) and grids it.
    ImageResource(const std::string& name, int columns, int rows, SDL_PixelFormat* format,
                  bool transparent);
    // A blank sheet of columns x frameW by rows x frameH pixels.
    ImageResource(int columns, int rows, int frameW, int frameH, SDL_PixelFormat* format);
    // A copy of the whole picture in the default format, with the same grid.
    ImageResource(const ImageResource& other);
    ImageResource& operator=(const ImageResource&) = delete;
    ~ImageResource() override;

    // Stores the grid; a grid without cells, or with cells smaller than a pixel, makes the
    // sheet unusable.
    void InitResource(int columns, int rows);
    // A frame canvas showing the cell; the sheet itself for a single-cell ordinary sheet. Cells
    // out of range are corrected to 0 and written back. Null for an unusable sheet.
    Canvas* GetNewFrame(int& column, int& row);
    // Cuts the cell into the frame canvas; true when something was drawn.
    bool SetFrame(Canvas* frame, int& column, int& row, bool mirrorHorizontally,
                  bool mirrorVertically);
    // Advances left to right, then top to bottom, wrapping to (0, 0), and cuts that cell.
    bool NextFrame(Canvas* frame, int& column, int& row);
    void AllowImageDelete(bool allow);
    bool AllowImageDelete();
    // Whether an image showing this sheet owns its frame canvas.
    bool DeleteCanvas();
    // Blits the image's frame into the cell at (x, y) inside it, only when it fits the cell.
    bool CopyIntoGrid(int column, int row, Image* image, int x, int y);
    // Blits the image's frame onto the sheet at (x, y); an overhang is logged and clipped.
    bool BlitInto(Image* image, int x, int y);
    int GetNumFrames() const { return _numFrames; }
    int GetNumRows() const { return _numRows; }
    int GetFrameW() const { return _frameW; }
    int GetFrameH() const { return _frameH; }
    bool IsTransparent() const { return _transparent; }
    bool IsPerPixelFormat() const;

protected:
    int _numRows = 0;
    int _numFrames = 0;
    int _numCells = 0;
    int _frameW = 0;
    int _frameH = 0;
    bool _allowImageDelete = false;
    bool _transparent = false;
    SDL_PixelFormat* _format = nullptr;
    SDL_Rect _destRect = {0, 0, 0, 0};
    SDL_Rect _srcRect = {0, 0, 0, 0};

private:
    bool IsSingleOrdinaryCell() const;
    void CorrectCell(int& column, int& row);
    Canvas* CreateFrameCanvas();
};
