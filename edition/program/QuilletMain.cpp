// The program's one application object.
#include <winsock2.h>

#include "CCrashReport.h"
#include "CQuilletApp.h"

// Made before the application object and gone after it: any fault of the
// program from start-up to its end leaves a report beside it.
static CCrashReport s_crashReport;

CQuilletApp theApp;
