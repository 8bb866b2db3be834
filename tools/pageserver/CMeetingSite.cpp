#include "CMeetingSite.h"

#include "CTestHttpServer.h"

#include <zlib.h>

#include <cstdint>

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

bool CMeetingSite::Serve(CTestHttpServer& server)
{
    const std::string picture = SolidPng(200, 120, 255, 0, 0);
    if (picture.empty())
        return false;
    server.Serve("/meeting.html", "text/html; charset=gbk", MEETING_PAGE);
    server.Serve("/notes.html", "text/html; charset=gbk", NOTES_PAGE);
    server.Serve("/picture.png", "image/png", picture);
    return true;
}
