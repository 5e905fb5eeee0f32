// SPDX-License-Identifier: MIT
// The window's icon, read from the desktop icon's PNGs (part of the engine: the
// platform layer is handed the pixels).
#pragma once

#include <vector>

// The icons of 16, 32, 48 and 64 pixels, as _NET_WM_ICON takes them (for each
// its width, height and ARGB pixels, one a long), read from beside the
// pictures in the build tree or from the icon theme beside the data folder of
// an installed game. Empty, having said which file on stderr, when one cannot
// be read or is not of its size.
std::vector<unsigned long> le_icone_janela();
