#pragma once
// The benchmarks built natively use no sockets; this header only stands
// where the 32-bit build takes the socket and Windows declarations.
#include "windows.h"
