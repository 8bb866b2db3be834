#pragma once
#include "afxwin.h"

// v * num / den in 64 bits, held within +-0x3FFFFFFF: page units to the
// view's pixels at a zoom and back. A zero den gives v unchanged.
LONG MulDiv64(LONG v, int num, int den);
