#pragma once
#include "mmreg.h"

typedef UINT MMRESULT;
#define MMSYSERR_NOERROR 0
#define MMSYSERR_NOTSUPPORTED 8
