#pragma once
#include <string>

class CTestHttpServer;

// The main job's small web site for co-browsing: a meeting page with text,
// a table and a picture (a red PNG, 200x120) that links to a second page,
// and the second page. The page benchmark lays out the same meeting page.
class CMeetingSite
{
public:
    // The meeting page's path.
    static const char* FirstPage() { return "/meeting.html"; }
    // Serves the site's pages and picture; false when the picture cannot
    // be made.
    static bool Serve(CTestHttpServer& server);
};
