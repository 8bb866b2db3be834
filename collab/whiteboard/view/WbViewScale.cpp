#include "WbViewScale.h"

LONG MulDiv64(LONG v, int num, int den)
{
    if (den == 0)
        return v;
    LONGLONG r = (LONGLONG)v * num / den;
    if (r > 0x3FFFFFFF)
        r = 0x3FFFFFFF;
    if (r < -0x3FFFFFFF)
        r = -0x3FFFFFFF;
    return (LONG)r;
}
