// The program's one application object.
#include "CClientApp.h"
#include "CCrashReport.h"
#include "EditionOptions.h"
#include "CSpoolerDefaultPrinter.h"
#include "CVirtualPrinterLink.h"

// Made before the application object and gone after it: any fault of the
// program from start-up to its end leaves a report beside it.
static CCrashReport s_crashReport;

// The shared edition: the whiteboard's virtual printer is installed at the
// first start; a print makes it the default with the spooler's own function.
static EDITION_OPTIONS HalvernOptions()
{
    EDITION_OPTIONS options;
    options.installVirtualPrinter = &InstallVirtualPrinter;
    options.switchDefaultPrinter = &CSpoolerDefaultPrinter::Switch;
    return options;
}

CClientApp theApp(HalvernOptions());

// The program imports the hot-key library as its earlier edition does;
// nothing here calls it.
#include "Hook.h"

typedef int (*HOTKEY_FUNCTION)(HWND, int, int);
__attribute__((used)) static const HOTKEY_FUNCTION kHotkeyImports[] = {&AddHotkey, &DeleteHotkey};
