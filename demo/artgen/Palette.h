#pragma once

#include "Raster.h"

// The demo's colours: a night-violet sky, warm gold accents, jewel tones for the gems.
namespace Palette {
inline const Rgba SkyTop = Hex(0x160f3d);
inline const Rgba SkyMiddle = Hex(0x3b1d6e);
inline const Rgba SkyBottom = Hex(0x7c3480);
inline const Rgba Glow = Hex(0xff9a62);
inline const Rgba DeepTop = Hex(0x0c1a3d);
inline const Rgba DeepMiddle = Hex(0x17376a);
inline const Rgba DeepBottom = Hex(0x246382);

inline const Rgba Gold = Hex(0xffc94a);
inline const Rgba GoldDark = Hex(0xb8741a);
inline const Rgba Plum = Hex(0x3a1f52);
inline const Rgba PlumDark = Hex(0x241233);
inline const Rgba Parchment = Hex(0xfff3dc);
inline const Rgba Ink = Hex(0x3a2450);
inline const Rgba White = Hex(0xffffff);
inline const Rgba Black = Hex(0x000000);

// Button faces: the start buttons are warm, the others cool, quitting is berry.
inline const Rgba StartFace = Hex(0xff9f2e);
inline const Rgba SecondStartFace = Hex(0xec5f9a);
inline const Rgba MenuFace = Hex(0x2db7b3);
inline const Rgba QuitFace = Hex(0xd94a6e);
inline const Rgba DisabledFace = Hex(0x8e8a99);

// The gems, in sheet row order.
inline const Rgba Gems[] = {Hex(0xe8344e), Hex(0xff8a2a), Hex(0xffd23a), Hex(0x2fcf6f),
                            Hex(0x3a84ff), Hex(0xa457f5), Hex(0x3fd9e6)};
inline constexpr int GemKinds = 7;
}  // namespace Palette
