#pragma once
// What the recording tests share: the two-client meeting they record, the
// ids of the controls they work, the client's file box, a recording read as
// the player reads it and the player program started with one.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "afxwin.h"

#include "CBlockLoader.h"
#include "CPlayStreamReader.h"
#include "CRecordFileHeader.h"
#include "CRecordFileSource.h"
#include "CRecordIndexTable.h"
#include "RecordFormat.h"
#include "TwoClientMeeting.h"

namespace recording_e2e {

using namespace windowkit;

const DWORD kStartMs = 150000;

enum : int {
    ID_BROADCAST = 2050,
    ID_SPEAK = 1007,
    ID_LEFT_CONTROL = 1004,
    ID_RECORD = 32802,
    ID_PAGE_WHITEBOARD = 32812,
    ID_WB_OPEN = 32773,
    ID_WB_LINE = 32780,
    WM_WB_SET_COLOUR = 2025,
    WM_WB_SET_WIDTH = 1632,
    // The player program's controls, and the player's windows in it.
    ID_OVRANT_SLIDER = 2004,
    ID_OVRANT_TIME = 2005,
    ID_PLAYER_TABS = 154,
    ID_PLAYER_CHAT = 10002,
    ID_PLAYER_BROWSING = 255,
    ID_OVRANT_OPEN = 2001,
    ID_OPEN_PLAYER = 33030,
    ID_RECORDINGS_FOLDER = 33044,
    ID_PAGE_BROWSING = 32814,
    ID_WEB_TABS = 12345,
    ID_WEB_ADDRESS = 2067,
    ID_WEB_GO = 32815,
    ID_RECORD_SIZE = 2068,
    ID_VIDEO_CAPTION = 2076,
    ID_OWN_CAMERA = 2054,
    // The presentation board, its files on the network-disk page and their
    // properties, and the player's presentation view.
    ID_PAGE_PRESENTATION = 32813,
    ID_BOARD_TABS = 54321,
    ID_UPLOAD_PRESENTATION = 2201,
    ID_DISK_FILES = 2207,
    ID_DOC_PATH = 2067,
    ID_DOC_NAME = 2068,
    ID_PLAYER_PRESENTATION = 254,
};

// The client's file box (a dialog with a file name box), once it shows.
HWND WaitForFileBox(HalvernProcess& client);

struct Record
{
    uint32_t kind;
    uint32_t time;
    uint32_t length; // after the time and length words
    std::vector<unsigned char> body;
    uint32_t Word(size_t at) const
    {
        return at + 4 <= body.size() ? body[at] | (body[at + 1] << 8) | (body[at + 2] << 16) |
                                           (static_cast<uint32_t>(body[at + 3]) << 24)
                                     : 0;
    }
};

// A recording read as the player reads it: header, both index chains, and
// every record of each stream through the player's loader and reader.
struct Recording
{
    bool ok = false;
    std::string error;
    CRecordFileHeader header;
    CRecordIndexTable blocks, documents;
    std::vector<Record> records[6];

    explicit Recording(const std::string& path)
    {
        CRecordFileSource file;
        if (!file.Open(path.c_str())) {
            error = "cannot open " + path;
            return;
        }
        if (!header.Read(file, &error))
            return;
        if (!blocks.Load(file, REC_BLOCK_CHAIN_OFFSET) ||
            !documents.Load(file, REC_FILE_CHAIN_OFFSET)) {
            error = blocks.Error() + documents.Error();
            return;
        }
        CBlockLoader loader;
        if (!loader.Open(path.c_str())) {
            error = loader.Error();
            return;
        }
        ok = true;
        for (uint32_t kind = REC_STREAM_AUDIO; kind <= REC_STREAM_CHAT; ++kind) {
            CPlayStreamReader reader(kind, loader, RecStreamCapacity(kind), blocks);
            if (!reader.Seek(0))
                ok = false;
            for (uint32_t t; ok && (t = reader.Peek()) != CPlayStreamReader::NO_RECORD;) {
                const unsigned char* body = nullptr;
                uint32_t length = 0;
                if (!reader.Take(&body, &length))
                    break;
                records[kind].push_back(Record{kind, t, length, {body, body + length}});
            }
            if (reader.Failed()) {
                ok = false;
                error = reader.Error();
            }
        }
        loader.Stop();
    }

    // The ids of the layout commands with this code.
    std::set<uint32_t> LayoutIds(uint8_t code) const
    {
        std::set<uint32_t> ids;
        for (const Record& r : records[REC_STREAM_COMMAND])
            if (r.length >= 5 && r.body[0] == code)
                ids.insert(r.body[1] | (r.body[2] << 8) | (r.body[3] << 16) |
                           (static_cast<uint32_t>(r.body[4]) << 24));
        return ids;
    }
    std::vector<std::string> ChatTexts(uint32_t kind) const
    {
        std::vector<std::string> texts;
        for (const Record& r : records[REC_STREAM_CHAT])
            if (r.length > 4 && r.Word(0) == kind)
                texts.emplace_back(reinterpret_cast<const char*>(r.body.data() + 4));
        return texts;
    }
};

// The player program, started from the build folder with a recording.
struct Player
{
    HalvernProcess process;
    HWND window = nullptr;

    bool Start(const std::string& path)
    {
        process.folder = HalvernProcess::BinFolder();
        process.program = "Ovrant.exe";
        if (!process.Start("\"" + path + "\""))
            return false;
        WaitUntil([&] { return (window = TitledWindow(process, "Ovrant")) != nullptr; }, 60000);
        // Its player windows come with the recording.
        return window &&
               WaitUntil([&] { return Control(window, ID_PLAYER_TABS) != nullptr; }, 60000);
    }
    std::string TimeText() const { return Text(Control(window, ID_OVRANT_TIME)); }
    // The time label as the screen shows it: the pixels of its text (a label
    // whose text is set but never painted, or covered, shows none).
    int TimeInk() const
    {
        HWND label = Control(window, ID_OVRANT_TIME);
        return label ? CountShown(window, label,
                                  [](COLORREF c) {
                                      return GetRValue(c) < 90 && GetGValue(c) < 90 &&
                                             GetBValue(c) < 90;
                                  })
                     : 0;
    }
    // The seconds of "hh:mm:ss / hh:mm:ss": the position, or the total.
    static int Seconds(const std::string& text, bool total)
    {
        size_t at = total ? text.find('/') : 0;
        if (at == std::string::npos)
            return -1;
        unsigned h = 0, m = 0, s = 0;
        if (sscanf(text.c_str() + at + (total ? 1 : 0), " %u:%u:%u", &h, &m, &s) != 3)
            return -1;
        return static_cast<int>(h * 3600 + m * 60 + s);
    }
};
} // namespace recording_e2e

class RecordingEndToEnd : public TwoClientMeeting
{};
