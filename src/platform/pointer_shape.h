// The mouse pointer the backends draw over the picture: the classic arrow,
// its hot spot the tip at the top left. 'X' black outline, 'W' white body,
// '.' transparent.
#pragma once
#include <iterator>

constexpr const char* POINTER_SHAPE[] = {
    "X..........", "XX.........", "XWX........", "XWWX.......", "XWWWX......", "XWWWWX.....",
    "XWWWWWX....", "XWWWWWWX...", "XWWWWWWWX..", "XWWWWWWWWX.", "XWWWWWXXXXX", "XWWXWWX....",
    "XWX.XWWX...", "XX..XWWX...", "X....XWWX..", ".....XWWX..", "......XX...",
};
constexpr int POINTER_WIDTH = 11;
constexpr int POINTER_HEIGHT = int(std::size(POINTER_SHAPE));
