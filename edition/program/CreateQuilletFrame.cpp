// The program's main window: this edition's, composed with the options its
// application was made with.
#include "CQuilletApp.h"
#include "CQuilletFrame.h"
#include "QuilletComposition.h"

CMainFrameBase* CreateMainFrame(const EDITION_OPTIONS& edition)
{
    return ComposeQuilletWindow(g_pQuilletApp ? g_pQuilletApp->Audio() : nullptr, edition);
}
