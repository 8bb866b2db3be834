// PageServer: a small web site on 127.0.0.1, at a port of the system's
// choice, for the main job's co-browsing step: a meeting page with text, a
// table, a picture (a red PNG, 200x120) that links to a second page, and the
// second page. The page's address is written to a file once the server
// listens; the server ends after the seconds given, or when killed.
//
//   PageServer.exe <address file> [seconds]
//
// Exit code 0: served its time; 1: bad arguments; 2: no port to listen on,
// or the address file could not be written.
#include "CMeetingSite.h"
#include "CTestHttpServer.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: PageServer.exe <address file> [seconds]\n");
        return 1;
    }
    const int seconds = argc == 3 ? atoi(argv[2]) : 600;
    if (seconds <= 0) {
        fprintf(stderr, "PageServer: the seconds must be a positive number\n");
        return 1;
    }
    CTestHttpServer server;
    if (!server.Start() || !CMeetingSite::Serve(server)) {
        fprintf(stderr, "PageServer: cannot listen on 127.0.0.1\n");
        return 2;
    }
    const std::string address = server.Url(CMeetingSite::FirstPage());
    // Written whole under another name first: a script waiting for the file
    // never reads half an address.
    const std::string file = argv[1], part = file + ".part";
    FILE* f = fopen(part.c_str(), "wb");
    const bool written = f && fputs(address.c_str(), f) >= 0;
    if (f && fclose(f) != 0)
        f = nullptr;
    if (!written || !f || !MoveFileExA(part.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        fprintf(stderr, "PageServer: cannot write the address to %s\n", file.c_str());
        return 2;
    }
    printf("PageServer: %s for %d s\n", address.c_str(), seconds);
    fflush(stdout);
    Sleep(DWORD(seconds) * 1000);
    printf("PageServer: served /meeting.html %d times, /picture.png %d times, /notes.html %d "
           "times\n",
           server.Requests("/meeting.html"), server.Requests("/picture.png"),
           server.Requests("/notes.html"));
    server.Stop();
    return 0;
}
