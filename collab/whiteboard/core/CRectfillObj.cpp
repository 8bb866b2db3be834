#include "CRectfillObj.h"

IMPLEMENT_SERIAL(CRectfillObj, CRectObj, 0)

CRectfillObj::CRectfillObj(DWORD id) : CRectObj(id, WB_RECTFILL, TRUE) {}
