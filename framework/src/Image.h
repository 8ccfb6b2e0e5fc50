#pragma once

#include <SDL.h>

#include <string>

#include "Color.h"
#include "Debug.h"
#include "Rectangle.h"

class Canvas;
class ImageResource;

// One viewer of a frame sheet: the frame canvas showing its current cell, which cell that is
// and whether it is mirrored.
class Image : public Debug {
public:
    // Loads the file as a single-cell sheet that this image owns.
    Image(const std::string& name, SDL_PixelFormat* format = nullptr);
    // Shows the other image's sheet at its cell. The sheet stays with the other image.
    Image(const Image& other);
    // Shows the cell of the sheet; with allowDelete the image deletes the sheet when destroyed.
    Image(ImageResource* sheet, int column, int row, bool allowDelete);
    // Shows (the rectangle of) an existing canvas, taking ownership of it.
    Image(Canvas* canvas, const Rectangle& rect);
    Image& operator=(const Image&) = delete;
    ~Image() override;

    virtual void Init(ImageResource* sheet, int column, int row);

    Canvas* GetCanvas() { return _canvas; }
    // Replaces the frame canvas without deleting the old one.
    void SetCanvas(Canvas* canvas);
    ImageResource* GetResource() { return _resource; }
    // Re-grids the sheet; the frame canvas keeps its size.
    void SetFrames(int columns, int rows);
    // A sprite's private copy never deletes the sheet.
    void MarkAsCastMemberCopy();
    Rectangle& SrcRect();
    Rectangle& DestRect();
    bool Blit(Canvas* canvas, int x, int y);
    bool Blit(SDL_Surface* surface, int x, int y);
    // Draws the other image's frame into this image's frame canvas at (x, y).
    bool BlitInto(Image* image, int x, int y);
    int GetW() const { return _srcRect.w; }
    int GetH() const { return _srcRect.h; }
    int GetFrameW();
    int GetFrameH();
    int GetSurfaceW();
    int GetSurfaceH();
    bool UseTransparency(bool transparent, bool rle);
    bool UseTransparency(const Color& color, bool rle);
    // Per-pixel sheets scale the frame's own alpha; ordinary ones use whole-surface alpha.
    void SetAlpha(int alpha);
    void SetFrame(int column, int row);
    void ResetFrame();
    bool IsCurrentFrame(int column, int row) const;
    void MirrorHorizontal(bool mirror);
    void MirrorVertical(bool mirror);
    bool IsMirroredHorizontally() const { return _mirrorH; }
    bool IsMirroredVertically() const { return _mirrorV; }
    // The next cell, left to right, then top to bottom, wrapping to (0, 0).
    void NextFrame();
    int GetNumFrames();
    int GetNumRows();
    int GetFrame() const { return _column; }
    int GetRow() const { return _row; }

protected:
    Canvas* _canvas = nullptr;
    Rectangle _srcRect;
    Rectangle _destRect;
    ImageResource* _resource = nullptr;
    int _column = 0;
    int _row = 0;
    bool _ownsCanvas = false;
    bool _castMemberCopy = false;
    bool _mirrorH = false;
    bool _mirrorV = false;

private:
    void CutCurrentCell();
    bool TakeOwnFrameCanvas();
    void ReleaseCanvas();
};
