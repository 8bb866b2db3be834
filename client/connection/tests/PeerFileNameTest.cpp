#include <gtest/gtest.h>

#include <string>

#include "CPeerFileName.h"

// Names from peers and the server (offered files, shared documents, board
// titles) keep only what can name a file of its own in a folder the user
// chose.
TEST(PeerFileName, OnlyAFileNameOfItsOwnIsLeft)
{
    struct Case
    {
        const char* offered;
        const char* kept; // null: refused
    };
    const Case cases[] = {
        {"report.doc", "report.doc"},
        {"..\\..\\Startup\\run.bat", "run.bat"},
        {"..\\..\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\x.lnk",
         "x.lnk"},
        {"C:\\boot.ini", "boot.ini"},
        {"D:stream.txt", "stream.txt"},
        {"notes.txt:hidden", "hidden"},
        {"../../etc/passwd", "passwd"},
        {"\\\\server\\share\\x.bin", "x.bin"},
        // A double-byte character whose second byte is a backslash stays whole.
        {"\x81\x5C.txt", "\x81\x5C.txt"},
        {"\xB0\xA1\xB0\xA2.kqf", "\xB0\xA1\xB0\xA2.kqf"},
        // A lead byte with no trail byte forms no character: it goes.
        {"report\x81", "report"},
        {"a\x81 b.txt", "a b.txt"},
        {"\xB0\xA1\xB0.txt", "\xB0\xA1.txt"},
        {"\x81", nullptr},
        {"..", nullptr},
        {"a\\..", nullptr},
        {"", nullptr},
        {". . ", nullptr},
        {"CON", nullptr},
        {"nul.txt", nullptr},
        {"com1", nullptr},
        {"LPT9.log", nullptr},
        {"what?.txt", nullptr},
        {"tab\there", nullptr},
    };
    for (const Case& c : cases) {
        std::string name = "unchanged";
        const bool kept = CPeerFileName::Make(c.offered, &name);
        EXPECT_EQ(c.kept != nullptr, kept) << c.offered;
        EXPECT_EQ(c.kept ? c.kept : "unchanged", name) << c.offered;
    }
}
