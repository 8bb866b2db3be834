#include "CEllipsefillObj.h"

IMPLEMENT_SERIAL(CEllipsefillObj, CEllipseObj, 0)

CEllipsefillObj::CEllipsefillObj(DWORD id) : CEllipseObj(id, WB_ELLIPSEFILL, TRUE) {}
