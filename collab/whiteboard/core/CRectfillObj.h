#pragma once
#include "CRectObj.h"

// A filled rectangle.
class CRectfillObj : public CRectObj
{
    DECLARE_SERIAL(CRectfillObj)
public:
    explicit CRectfillObj(DWORD id = 0xFFFFFFFF);
};
