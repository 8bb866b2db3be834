#include <gtest/gtest.h>

#include "CSkinBitmap.h"
#include "CSkinFile.h"

#include <cstdio>
#include <string>
#include <vector>

// The program's skins are read beside the program whatever folder is
// current: a window made after a file dialog still has them, and a file of
// the same name in the current folder is never taken.
namespace {

// A 24-bit bitmap file of one colour.
void WriteBitmap(const std::string& path, int width, int height)
{
    const int stride = (width * 3 + 3) & ~3;
    const int pixels = stride * height;
    std::vector<unsigned char> b(54 + pixels, 0x40);
    auto put32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = (unsigned char)(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, (unsigned)b.size());
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, (unsigned)width);
    put32(22, (unsigned)height);
    b[26] = 1;
    b[27] = 0;
    b[28] = 24;
    b[29] = 0;
    put32(30, 0);
    put32(34, (unsigned)pixels);
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

SIZE SizeOf(HBITMAP bitmap)
{
    BITMAP info = {};
    ::GetObject(bitmap, sizeof info, &info);
    SIZE s = {info.bmWidth, info.bmHeight};
    return s;
}

} // namespace

TEST(SkinFile, SkinsComeFromBesideTheProgramWhateverFolderIsCurrent)
{
    const char* const name = "Skins\\About.bmp";
    HBITMAP own = CSkinFile::Load(name);
    ASSERT_TRUE(own != NULL) << "the skins lie beside the tests";
    const SIZE real = SizeOf(own);
    ::DeleteObject(own);
    ASSERT_NE(3, real.cx);

    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string folder =
        std::string(temp) + "skins_current_" + std::to_string(::GetCurrentProcessId());
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), NULL) ||
                ::GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(::CreateDirectoryA((folder + "\\Skins").c_str(), NULL) ||
                ::GetLastError() == ERROR_ALREADY_EXISTS);
    // Planted in the folder made current: a skin of the same name, 3 x 3.
    WriteBitmap(folder + "\\" + name, 3, 3);
    char saved[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, saved);
    ASSERT_TRUE(::SetCurrentDirectoryA(folder.c_str()));

    HBITMAP loaded = CSkinFile::Load(name);
    ASSERT_TRUE(loaded != NULL);
    const SIZE size = SizeOf(loaded);
    ::DeleteObject(loaded);
    EXPECT_EQ(real.cx, size.cx);
    EXPECT_EQ(real.cy, size.cy);
    CSkinBitmap pieces;
    EXPECT_TRUE(pieces.LoadFromFile(name, 2, 2, TRUE));
    EXPECT_EQ(real.cx, pieces.GetWidth());
    // The name the program gives is taken beside the program, by its full
    // path (the system's own search for a bare name is no guide: it may or
    // may not look in the current folder first).
    char program[MAX_PATH] = {};
    ::GetModuleFileNameA(NULL, program, MAX_PATH);
    std::string beside = program;
    beside = beside.substr(0, beside.find_last_of('\\') + 1) + name;
    EXPECT_EQ(beside, CSkinFile::Path(name));
    // A full path stays as it is.
    const std::string full = folder + "\\" + name;
    EXPECT_EQ(full, CSkinFile::Path(full.c_str()));

    ::SetCurrentDirectoryA(saved);
    ::DeleteFileA(full.c_str());
    ::RemoveDirectoryA((folder + "\\Skins").c_str());
    ::RemoveDirectoryA(folder.c_str());
}
