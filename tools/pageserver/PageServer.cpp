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
#include "CTestHttpServer.h"

#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// The meeting page, in code page 936 (the sources are compiled into it).
const char* const MEETING_PAGE =
    "<html><head><meta charset=\"gbk\"><title>会议议程 Meeting agenda</title></head>"
    "<body style=\"margin:8px\">"
    "<h1><font color=\"#0000ff\">今天的会议 Today's meeting</font></h1>"
    "<p><a href=\"/notes.html\"><img src=\"/picture.png\" width=\"200\" height=\"120\" "
    "alt=\"picture\"></a></p>"
    "<p>点击图片查看会议纪要。Click the picture for the notes.</p>"
    "<table border=\"1\" cellpadding=\"4\">"
    "<tr><th>时间 Time</th><th>议程 Item</th></tr>"
    "<tr><td>09:00</td><td>开场 Opening</td></tr>"
    "<tr><td>09:15</td><td>项目进度 Progress</td></tr>"
    "<tr><td>10:00</td><td>讨论 Discussion</td></tr>"
    "</table></body></html>";
const char* const NOTES_PAGE =
    "<html><head><meta charset=\"gbk\"><title>会议纪要 Notes</title></head>"
    "<body bgcolor=\"#00ff00\"><h1>会议纪要 Notes</h1><p>第二页 second page</p></body></html>";

std::string BigEndian32(uint32_t v)
{
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Chunk(const std::string& type, const std::string& data)
{
    const std::string typed = type + data;
    const uLong crc = crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(typed.data()),
                            uInt(typed.size()));
    return BigEndian32(uint32_t(data.size())) + typed + BigEndian32(uint32_t(crc));
}

// A PNG of one colour (8-bit RGB); empty when it cannot be packed.
std::string SolidPng(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    std::string rows;
    for (int y = 0; y < h; ++y) {
        rows += '\0'; // no filter
        for (int x = 0; x < w; ++x)
            rows += std::string{char(r), char(g), char(b)};
    }
    std::string packed(compressBound(uLong(rows.size())), '\0');
    uLongf size = uLongf(packed.size());
    if (compress(reinterpret_cast<Bytef*>(&packed[0]), &size,
                 reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size())) != Z_OK)
        return std::string();
    packed.resize(size);
    const std::string header =
        BigEndian32(uint32_t(w)) + BigEndian32(uint32_t(h)) + std::string{8, 2, 0, 0, 0};
    return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header) + Chunk("IDAT", packed) +
           Chunk("IEND", std::string());
}
} // namespace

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
    const std::string picture = SolidPng(200, 120, 255, 0, 0);
    CTestHttpServer server;
    if (picture.empty() || !server.Start()) {
        fprintf(stderr, "PageServer: cannot listen on 127.0.0.1\n");
        return 2;
    }
    server.Serve("/meeting.html", "text/html; charset=gbk", MEETING_PAGE);
    server.Serve("/notes.html", "text/html; charset=gbk", NOTES_PAGE);
    server.Serve("/picture.png", "image/png", picture);
    const std::string address = server.Url("/meeting.html");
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
