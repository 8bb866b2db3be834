// The program's one application object.
#include <winsock2.h>

#include "CCrashReport.h"
#include "CDefaultPrinter.h"
#include "CQuilletApp.h"
#include "CVirtualPrinterLink.h"

// Made before the application object and gone after it: any fault of the
// program from start-up to its end leaves a report beside it.
static CCrashReport s_crashReport;

CQuilletApp theApp;

// The whiteboard's virtual printer is installed at the first start; a print
// makes it the default with this edition's own switch (the older spooler and
// profile calls only).
static const bool s_installsPrinter =
    (CClientApp::SetVirtualPrinterInstaller(&InstallVirtualPrinter),
     CVirtualPrinterLink::SetDefaultPrinterSwitch(&CDefaultPrinter::Switch), true);
