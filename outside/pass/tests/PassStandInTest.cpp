// The file-transfer library stand-in against the stand-in server's file
// store: real transfers, failures and stalls played by the store, and
// malformed answers from it; and one connection of the store's protocol.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CFileStore.h"
#include "CPassLibrary.h"
#include "CStoreSocket.h"
#include "HttpGet.h"
#include "CString.h"
#include "PassStoreWire.h"
#include "ServerSockets.h"
#include "WireWriter.h"
#include "ProcAddress.h"

namespace {

typedef void(WINAPI* PFN_SetTimeouts)(DWORD, DWORD);
typedef int(WINAPI* PFN_GetLastError)(char*, int);

const uint32_t kRoom = 1;

std::vector<char> Pattern(size_t size, unsigned seed)
{
    std::vector<char> bytes(size);
    uint32_t x = seed * 2654435761u + 1;
    for (char& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<char>(x >> 23);
    }
    return bytes;
}

bool WriteWhole(const std::string& path, const std::vector<char>& bytes)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == bytes.size();
}

bool ReadWhole(const std::string& path, std::vector<char>& bytes)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = GetFileSize(h, nullptr);
    bytes.resize(size);
    DWORD got = 0;
    BOOL ok = size == 0 || ReadFile(h, bytes.data(), size, &got, nullptr);
    CloseHandle(h);
    return ok && got == size;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Winsock for the whole suite.
class WinsockTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        WSADATA data;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    }
    static void TearDownTestSuite() { WSACleanup(); }
};

class PassStandInTest : public WinsockTest
{
protected:
    void SetUp() override
    {
        // The store's logins: somebody of kRoom and of the next room on
        // this machine, nobody of any other room.
        store.SetMembers(
            [](uint32_t room, uint32_t) { return room == kRoom || room == kRoom + 1; });
        ASSERT_TRUE(store.Start(0, true));
        ASSERT_TRUE(pass.Load("pass.dll")) << pass.Error();
        HMODULE module = GetModuleHandleA("pass.dll");
        setTimeouts = ProcAddress<PFN_SetTimeouts>(module, "PassStandIn_SetTimeouts");
        lastError = ProcAddress<PFN_GetLastError>(module, "PassStandIn_GetLastError");
        ASSERT_TRUE(setTimeouts && lastError);
        setTimeouts(3000, 10000);
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "passtest" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
    }

    void TearDown() override
    {
        pass.Unload();
        store.Stop();
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileA((folder + found.cFileName).c_str());
            } while (FindNextFileA(h, &found));
            FindClose(h);
        }
        RemoveDirectoryA(folder.c_str());
    }

    const PASS_FUNCTIONS& F() { return pass.Functions(); }
    WORD Port() { return store.GetPort(); }

    std::string LastError()
    {
        char text[512] = {};
        lastError(text, sizeof text);
        return text;
    }

    // Polls until the transfer is no longer running; the last result.
    static int WaitEnd(const std::function<int()>& poll, DWORD timeoutMs = 60000)
    {
        DWORD start = GetTickCount();
        int result = PASS_RUNNING;
        while ((result = poll()) == PASS_RUNNING && GetTickCount() - start < timeoutMs)
            Sleep(20);
        return result;
    }

    std::string Make(const char* name, size_t size, unsigned seed)
    {
        std::string path = folder + name;
        EXPECT_TRUE(WriteWhole(path, Pattern(size, seed)));
        return path;
    }

    // Starts a whiteboard upload of the files; the handle (0 when refused).
    DWORD BoardUpload(const std::vector<std::string>& files, CString* stored, BYTE* flag = nullptr)
    {
        std::vector<LPCSTR> paths;
        for (const std::string& f : files)
            paths.push_back(f.c_str());
        DWORD handle = 0;
        BYTE uploadFlag = 0;
        if (!F().StartBoardUpload("127.0.0.1", Port(), kRoom, 1, paths.data(),
                                  static_cast<int>(paths.size()), &uploadFlag, &handle))
            return 0;
        if (flag)
            *flag = uploadFlag;
        if (stored) {
            EXPECT_TRUE(F().GetBoardUploadValue(handle, stored));
        }
        return handle;
    }

    DWORD BoardDownload(const std::vector<std::string>& targets, const char* stored,
                        BYTE uploadFlag = 1, DWORD room = kRoom)
    {
        std::vector<LPCSTR> paths;
        for (const std::string& t : targets)
            paths.push_back(t.c_str());
        DWORD handle = 0;
        if (!F().StartBoardDownload("127.0.0.1", Port(), room, 0, uploadFlag, paths.data(),
                                    static_cast<int>(paths.size()), stored, &handle))
            return 0;
        return handle;
    }

    int PollDownload(DWORD handle, int* pages = nullptr)
    {
        int got = 0, total = 0, progress = 0;
        int result = F().PollBoardDownload(handle, &got, &total, &progress);
        if (pages)
            *pages = got;
        return result;
    }

    int PollUpload(DWORD handle)
    {
        int stored = 0, total = 0, progress = 0;
        return F().PollBoardUpload(handle, &stored, &total, &progress);
    }

    CFileStore store;
    CPassLibrary pass;
    PFN_SetTimeouts setTimeouts = nullptr;
    PFN_GetLastError lastError = nullptr;
    std::string folder;
};

TEST_F(PassStandInTest, AWhiteboardDocumentTravelsWholeThroughTheStore)
{
    // A 5 MB page among small ones, and an empty one.
    std::vector<std::string> pages = {Make("p1.bmp", 5 * 1024 * 1024 + 17, 1),
                                      Make("p2.bmp", 1000, 2), Make("p3.bmp", 0, 3)};
    CString stored;
    BYTE flag = 0;
    DWORD up = BoardUpload(pages, &stored, &flag);
    ASSERT_NE(0u, up) << LastError();
    EXPECT_EQ(1, flag);
    EXPECT_FALSE(stored.IsEmpty());
    // The stored name filled a string of this module; it grows and frees here.
    stored += "";
    std::string name = (LPCSTR)stored;

    std::vector<std::string> targets = {folder + "d1.bmp", folder + "d2.bmp", folder + "d3.bmp"};
    DWORD down = BoardDownload(targets, name.c_str());
    ASSERT_NE(0u, down) << LastError();
    EXPECT_EQ(PASS_FINISHED, WaitEnd([&] { return PollUpload(up); })) << LastError();
    int pages_ = 0, total = 0, progress = 0;
    EXPECT_EQ(PASS_FINISHED, WaitEnd([&] { return PollDownload(down); })) << LastError();
    EXPECT_EQ(PASS_FINISHED, F().PollBoardDownload(down, &pages_, &total, &progress));
    EXPECT_EQ(3, pages_);
    EXPECT_EQ(3, total);
    EXPECT_EQ(100, progress);
    F().StopBoardUpload(up);
    F().StopBoardDownload(down);
    for (size_t i = 0; i < pages.size(); ++i) {
        std::vector<char> sent, got;
        ASSERT_TRUE(ReadWhole(pages[i], sent));
        ASSERT_TRUE(ReadWhole(targets[i], got)) << targets[i];
        EXPECT_TRUE(sent == got) << "page " << i;
        EXPECT_FALSE(Exists(targets[i] + ".part"));
    }
    // A stopped handle is gone: polling it fails, stopping it again does nothing.
    EXPECT_NE(PASS_RUNNING, PollUpload(up));
    EXPECT_NE(PASS_FINISHED, PollUpload(up));
    F().StopBoardUpload(up);
    // Another room does not see the document.
    DWORD stranger = BoardDownload({folder + "x.bmp"}, name.c_str(), 1, kRoom + 1);
    ASSERT_NE(0u, stranger);
    EXPECT_GT(WaitEnd([&] { return PollDownload(stranger); }), PASS_FINISHED);
    EXPECT_NE(std::string::npos, LastError().find("no such item")) << LastError();
    F().StopBoardDownload(stranger);
    EXPECT_FALSE(Exists(folder + "x.bmp"));
}

TEST_F(PassStandInTest, AFileSentReachesItsRecipientAndADocumentNamesItsValues)
{
    std::string source = Make("report.doc", 300000, 7);
    DWORD id = 0;
    ASSERT_TRUE(F().StartSend("127.0.0.1", Port(), kRoom, source.c_str(), &id)) << LastError();
    ASSERT_NE(0u, id);
    // The recipient fetches by the transfer id into the free name its client
    // chose. A file that took the name since, or the part of another fetch
    // into it, stays as it is, and that fetch fails saying so.
    int progress = -1;
    EXPECT_EQ(PASS_FINISHED, WaitEnd([&] { return F().PollSend(id, &progress); }));
    F().StopSend(id);
    std::vector<char> sent;
    ASSERT_TRUE(ReadWhole(source, sent));
    const std::string taken = folder + "taken.doc", busy = folder + "busy.doc";
    ASSERT_TRUE(WriteWhole(taken, Pattern(10, 99)));
    ASSERT_TRUE(WriteWhole(busy + ".part", Pattern(10, 98)));
    struct Case
    {
        std::string target;
        const char* error; // null: it arrives
        std::string untouched;
        unsigned seed;
    } cases[] = {
        {folder + "received.doc", nullptr, "", 0},
        {taken, "is there already", taken, 99},
        {busy, "is there already", busy + ".part", 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_TRUE(F().StartReceive("127.0.0.1", Port(), kRoom, id, c.target.c_str()))
            << LastError();
        const int result = WaitEnd([&] { return F().PollReceive(id, &progress); });
        if (!c.error) {
            EXPECT_EQ(PASS_FINISHED, result) << LastError();
            EXPECT_EQ(100, progress);
            std::vector<char> got;
            ASSERT_TRUE(ReadWhole(c.target, got));
            EXPECT_TRUE(sent == got);
        } else {
            EXPECT_GT(result, PASS_FINISHED);
            EXPECT_NE(std::string::npos, LastError().find(c.error)) << LastError();
            std::vector<char> kept;
            ASSERT_TRUE(ReadWhole(c.untouched, kept));
            EXPECT_TRUE(kept == Pattern(10, c.seed));
        }
        if (c.target != busy) {
            EXPECT_FALSE(Exists(c.target + ".part")) << "a part was left behind";
        }
        F().StopReceive(id);
    }

    // A transfer id nobody sent fails cleanly on the poll.
    ASSERT_TRUE(F().StartReceive("127.0.0.1", Port(), kRoom, id + 1000, (folder + "n").c_str()));
    EXPECT_GT(WaitEnd([&] { return F().PollReceive(id + 1000, &progress); }), PASS_FINISHED);
    F().StopReceive(id + 1000);

    // A document upload: value A is its address on the store, value B its
    // file name.
    DWORD doc = 0;
    ASSERT_TRUE(F().StartDocUpload("127.0.0.1", Port(), kRoom, source.c_str(), &doc));
    CString a("old text that the value replaces"), b;
    EXPECT_TRUE(F().GetDocUploadValueA(doc, &a));
    EXPECT_TRUE(F().GetDocUploadValueB(doc, &b));
    EXPECT_EQ(std::string("report.doc"), (LPCSTR)b);
    const std::string address = (LPCSTR)a;
    EXPECT_EQ(0u, address.find("http://127.0.0.1:" + std::to_string(Port()) + "/1/")) << address;
    EXPECT_NE(std::string::npos, address.find("/report.doc")) << address;
    EXPECT_EQ(PASS_FINISHED, WaitEnd([&] { return F().PollDocUpload(doc, &progress); }));
    F().StopDocUpload(doc);
    EXPECT_FALSE(F().GetDocUploadValueA(doc, &a));

    // Nor for a room of which nobody logged in from here.
    EXPECT_FALSE(F().StartSend("127.0.0.1", Port(), kRoom + 2, source.c_str(), &id));
    EXPECT_EQ(1u, store.GetCounters().strangers);

    // Nothing starts without a store, or without a file to send.
    EXPECT_FALSE(F().StartSend("127.0.0.1", 1, kRoom, source.c_str(), &id));
    EXPECT_FALSE(F().StartSend("127.0.0.1", Port(), kRoom, (folder + "none").c_str(), &id));
    EXPECT_EQ(0u, id);
}

TEST_F(PassStandInTest, AnUploadedDocumentIsReadByItsAddressOverHttp)
{
    const std::vector<char> page(Pattern(150000, 5));
    const std::string source = folder + "PPTFile1.htm";
    ASSERT_TRUE(WriteWhole(source, page));
    DWORD doc = 0;
    ASSERT_TRUE(F().StartDocUpload("127.0.0.1", Port(), kRoom, source.c_str(), &doc));
    CString a;
    ASSERT_TRUE(F().GetDocUploadValueA(doc, &a));
    int progress = 0;
    ASSERT_EQ(PASS_FINISHED, WaitEnd([&] { return F().PollDocUpload(doc, &progress); }));
    F().StopDocUpload(doc);
    const std::string address = (LPCSTR)a;

    // Read as a browser reads it: the whole page, typed as HTML.
    std::string type, body;
    EXPECT_EQ(200, HttpGet(address, &type, &body)) << address;
    EXPECT_EQ("text/html", type);
    EXPECT_TRUE(body == std::string(page.begin(), page.end())) << body.size() << " bytes";

    // Another room's address, an unknown item and a path that is no
    // item's address are answered, never hung up on or served.
    const std::string root = "http://127.0.0.1:" + std::to_string(Port()) + "/";
    const size_t cut = address.find('/', root.size());
    const std::string rest = address.substr(cut);
    EXPECT_EQ(404, HttpGet(root + "2" + rest, &type, &body));
    // The address names the item with its key: without the key, or with
    // its first or last character changed, the item is not found.
    const size_t dot = address.find('.', cut);
    const size_t keyEnd = address.find('/', dot);
    ASSERT_NE(std::string::npos, dot);
    ASSERT_EQ(32u, keyEnd - dot - 1) << address;
    std::string firstWrong = address, lastWrong = address;
    firstWrong[dot + 1] = firstWrong[dot + 1] == '0' ? '1' : '0';
    lastWrong[keyEnd - 1] = lastWrong[keyEnd - 1] == '0' ? '1' : '0';
    const std::string keyless = address.substr(0, dot) + address.substr(keyEnd);
    for (const std::string& wrong : {firstWrong, lastWrong, keyless})
        EXPECT_EQ(404, HttpGet(wrong, &type, &body)) << wrong;
    EXPECT_EQ(200, HttpGet(address, &type, &body)) << address;
    EXPECT_EQ(404, HttpGet(root + "1/99999/PPTFile1.htm", &type, &body));
    EXPECT_EQ(400, HttpGet(root + "1/..%2Fx/y.htm", &type, &body));
    EXPECT_EQ(400, HttpGet(root, &type, &body));

    // The store still speaks its own protocol afterwards.
    std::string again = Make("after.dat", 1000, 3);
    DWORD id = 0;
    ASSERT_TRUE(F().StartSend("127.0.0.1", Port(), kRoom, again.c_str(), &id)) << LastError();
    EXPECT_EQ(PASS_FINISHED, WaitEnd([&] { return F().PollSend(id, &progress); }));
    F().StopSend(id);
}

TEST_F(PassStandInTest, ADocumentWhoseUploadHasNotFinishedIsNotServedOverHttp)
{
    // The store stalls the page after 64 KiB: the document and its address
    // exist, its page does not yet. A board that opens it then must not get
    // an empty page as if it were the document.
    const std::vector<char> page(Pattern(150000, 6));
    const std::string source = folder + "PPTFile1.htm";
    ASSERT_TRUE(WriteWhole(source, page));
    STORE_FAULT fault;
    fault.kind = STORE_FAULT::STALL;
    fault.op = STORE_OP_PUT;
    fault.afterBytes = 65536;
    store.ScriptFault(fault);
    DWORD doc = 0;
    ASSERT_TRUE(F().StartDocUpload("127.0.0.1", Port(), kRoom, source.c_str(), &doc));
    CString a;
    ASSERT_TRUE(F().GetDocUploadValueA(doc, &a));
    const std::string address = (LPCSTR)a;
    ASSERT_TRUE(store.WaitForStall(20000));
    std::string type, body;
    EXPECT_EQ(404, HttpGet(address, &type, &body)) << body.size() << " bytes served";
    EXPECT_NE(std::string::npos, body.find("No such document")) << body;

    // Let go, the stalled upload fails: its document is not served either.
    store.Resume();
    int progress = 0;
    EXPECT_GT(WaitEnd([&] { return F().PollDocUpload(doc, &progress); }, 20000), PASS_FINISHED);
    F().StopDocUpload(doc);
    EXPECT_EQ(404, HttpGet(address, &type, &body)) << body.size() << " bytes served";
}

// One connection of the file store's protocol, both ends in this process:
// bytes that are there are taken at once, bytes still to come are waited
// for, parts longer than one system call cross whole, and a raised cancel
// flag stops a read or a write even while bytes keep coming.
class StoreSocket : public WinsockTest
{
protected:
    // client: connected by Connect; store: the accepted end, as the store has it.
    void SetUp() override
    {
        uint16_t port = 0;
        SOCKET listener = OpenTcpListener(0, true, &port);
        ASSERT_NE(INVALID_SOCKET, listener);
        client.reset(new CStoreSocket);
        client->SetCancel(&clientCancel);
        client->SetStallTimeout(20000);
        ASSERT_TRUE(client->Connect("127.0.0.1", port, 5000)) << client->Error();
        SOCKET accepted = accept(listener, nullptr, nullptr);
        closesocket(listener);
        ASSERT_NE(INVALID_SOCKET, accepted);
        store.reset(new CStoreSocket(accepted));
        store->SetStallTimeout(20000);
    }

    // The bytes sent by one end on a thread of their own and received whole
    // by the other, which starts after the pause.
    static std::vector<char> Cross(CStoreSocket& from, CStoreSocket& to,
                                   const std::vector<char>& out, DWORD pauseMs = 0)
    {
        std::vector<char> in(out.size(), 0);
        bool sent = false;
        std::thread sender([&] { sent = from.SendAll(out.data(), out.size()); });
        if (pauseMs)
            Sleep(pauseMs);
        EXPECT_TRUE(to.RecvAll(in.data(), in.size())) << to.Error();
        sender.join();
        EXPECT_TRUE(sent) << from.Error();
        return in;
    }

    std::atomic<bool> clientCancel{false};
    std::unique_ptr<CStoreSocket> client, store;
};

TEST_F(StoreSocket, APartLongerThanOneCallCrossesWholeBothWays)
{
    // Odd sizes, several times what one send or receive call moves.
    for (size_t size : {size_t(1), size_t(70001), size_t(3 * 1024 * 1024 + 5)}) {
        SCOPED_TRACE(size);
        const std::vector<char> out = Pattern(size, static_cast<unsigned>(size));
        EXPECT_TRUE(Cross(*client, *store, out) == out);
        EXPECT_TRUE(Cross(*store, *client, out) == out);
    }
}

TEST_F(StoreSocket, AReadOfBytesNotYetSentWaitsForThem)
{
    const std::vector<char> out = Pattern(100000, 3);
    std::vector<char> in(out.size(), 0);
    bool got = false;
    // The read starts on an empty connection (the pause lets it get there
    // first); the bytes follow in pieces, each after a pause of its own.
    std::thread reader([&] { got = store->RecvAll(in.data(), in.size()); });
    for (size_t at = 0; at < out.size(); at += 25000) {
        Sleep(100);
        ASSERT_TRUE(client->SendAll(out.data() + at, 25000)) << client->Error();
    }
    reader.join();
    EXPECT_TRUE(got) << store->Error();
    EXPECT_TRUE(in == out);
}

TEST_F(StoreSocket, AWriteLargerThanTheConnectionHoldsWaitsForTheReader)
{
    // More than the system buffers of both ends hold: the write fills them
    // and then waits until the reader, who starts late, makes room.
    client->SetStallTimeout(5000);
    const std::vector<char> out = Pattern(24 * 1024 * 1024, 6);
    EXPECT_TRUE(Cross(*client, *store, out, 300) == out);
}

TEST_F(StoreSocket, ARaisedCancelStopsAReadWhoseBytesAreThere)
{
    const std::vector<char> out = Pattern(5000, 4);
    ASSERT_TRUE(store->SendAll(out.data(), out.size())) << store->Error();
    // The bytes are all there once a first one can be read.
    char first = 0;
    ASSERT_TRUE(client->Peek(&first, 1)) << client->Error();
    clientCancel = true;
    std::vector<char> in(out.size(), 0);
    EXPECT_FALSE(client->RecvAll(in.data(), in.size()));
    EXPECT_EQ("stopped", client->Error());
    EXPECT_EQ(std::vector<char>(out.size(), 0), in);
    // Nothing was taken: with the flag down they are all read.
    clientCancel = false;
    EXPECT_TRUE(client->RecvAll(in.data(), in.size()));
    EXPECT_TRUE(in == out);
}

TEST_F(StoreSocket, ARaisedCancelStopsAWriteTheSocketWouldTake)
{
    clientCancel = true;
    const std::vector<char> out = Pattern(5000, 5);
    EXPECT_FALSE(client->SendAll(out.data(), out.size()));
    EXPECT_EQ("stopped", client->Error());
    // Nothing went: the store end's first bytes are the ones sent after.
    clientCancel = false;
    const char marker[4] = {'m', 'a', 'r', 'k'};
    ASSERT_TRUE(client->SendAll(marker, sizeof marker));
    char in[4] = {};
    ASSERT_TRUE(store->RecvAll(in, sizeof in)) << store->Error();
    EXPECT_EQ(0, memcmp(marker, in, sizeof in));
}

TEST_F(PassStandInTest, AFailedUploadFailsTheDownloadWaitingForItsPages)
{
    // The store stalls the second page after 64 KiB; the downloader, told
    // that the upload runs, takes the first page and waits for the second
    // longer than its stall time (the store tells it to keep waiting).
    setTimeouts(3000, 1500);
    std::vector<std::string> pages = {Make("a.bmp", 40000, 1), Make("b.bmp", 200000, 2)};
    STORE_FAULT fault;
    fault.kind = STORE_FAULT::STALL;
    fault.op = STORE_OP_PUT;
    fault.afterBytes = 65536;
    // The first page is shorter than the fault's byte count: it passes.
    store.ScriptFault(fault);
    CString stored;
    DWORD up = BoardUpload(pages, &stored);
    ASSERT_NE(0u, up);
    ASSERT_TRUE(store.WaitForStall(20000));
    std::vector<std::string> targets = {folder + "t1.bmp", folder + "t2.bmp"};
    DWORD down = BoardDownload(targets, (LPCSTR)stored);
    ASSERT_NE(0u, down);
    int pages_ = 0;
    DWORD start = GetTickCount();
    while (PollDownload(down, &pages_) == PASS_RUNNING && pages_ < 1 &&
           GetTickCount() - start < 20000)
        Sleep(20);
    EXPECT_EQ(1, pages_);
    Sleep(2500); // beyond the stall time: still waiting, not failed
    EXPECT_EQ(PASS_RUNNING, PollDownload(down, &pages_));
    // The uploader gives up on its stalled store: the waiting download fails.
    EXPECT_GT(WaitEnd([&] { return PollUpload(up); }, 20000), PASS_FINISHED);
    EXPECT_NE(std::string::npos, LastError().find("stalled")) << LastError();
    F().StopBoardUpload(up);
    store.Resume();
    EXPECT_GT(WaitEnd([&] { return PollDownload(down, &pages_); }, 20000), PASS_FINISHED);
    EXPECT_NE(std::string::npos, LastError().find("failed or was stopped")) << LastError();
    EXPECT_EQ(1, pages_);
    F().StopBoardDownload(down);
    EXPECT_TRUE(Exists(targets[0]));
    EXPECT_FALSE(Exists(targets[1]));
    EXPECT_FALSE(Exists(targets[1] + ".part"));
}

TEST_F(PassStandInTest, CutAndStalledFetchesFailAndLeaveNoPartialFile)
{
    setTimeouts(3000, 1000);
    std::string page = Make("big.bmp", 1024 * 1024, 5);
    CString stored;
    DWORD up = BoardUpload({page}, &stored);
    ASSERT_NE(0u, up);
    ASSERT_EQ(PASS_FINISHED, WaitEnd([&] { return PollUpload(up); }));
    F().StopBoardUpload(up);

    struct Case
    {
        STORE_FAULT::Kind kind;
        const char* error;
    } cases[] = {{STORE_FAULT::CUT, "ended early"}, {STORE_FAULT::STALL, "stalled"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        STORE_FAULT fault;
        fault.kind = c.kind;
        fault.op = STORE_OP_GET;
        fault.afterBytes = 300000;
        store.ScriptFault(fault);
        std::string target = folder + "kept.bmp";
        ASSERT_TRUE(WriteWhole(target, Pattern(5, 1)));
        DWORD down = BoardDownload({target}, (LPCSTR)stored);
        ASSERT_NE(0u, down);
        EXPECT_GT(WaitEnd([&] { return PollDownload(down); }, 20000), PASS_FINISHED);
        EXPECT_NE(std::string::npos, LastError().find(c.error)) << LastError();
        F().StopBoardDownload(down);
        store.Resume();
        // The file that was there is untouched, and nothing half-written stays.
        std::vector<char> kept;
        ASSERT_TRUE(ReadWhole(target, kept));
        EXPECT_TRUE(kept == Pattern(5, 1));
        EXPECT_FALSE(Exists(target + ".part"));
    }

    // A stop in the middle of a stall returns at once.
    STORE_FAULT fault;
    fault.kind = STORE_FAULT::STALL;
    fault.op = STORE_OP_GET;
    fault.afterBytes = 1000;
    store.ScriptFault(fault);
    setTimeouts(3000, 60000);
    DWORD down = BoardDownload({folder + "stopped.bmp"}, (LPCSTR)stored);
    ASSERT_NE(0u, down);
    ASSERT_TRUE(store.WaitForStall(20000));
    DWORD before = GetTickCount();
    F().StopBoardDownload(down);
    EXPECT_LT(GetTickCount() - before, 5000u);
    EXPECT_FALSE(Exists(folder + "stopped.bmp.part"));
    store.Resume();
}

std::vector<uint8_t> Reply(uint32_t magic, uint16_t status, const std::string& name, uint32_t value,
                           uint32_t size, size_t cut = 0)
{
    std::vector<uint8_t> bytes(sizeof(STORE_REPLY) + name.size());
    WireWriter w(bytes.data(), bytes.size());
    w.U32(magic);
    w.U16(status);
    w.U16(static_cast<uint16_t>(name.size()));
    w.U32(value);
    w.U32(size);
    w.Bytes(name.data(), name.size());
    if (cut)
        bytes.resize(cut);
    return bytes;
}

TEST_F(PassStandInTest, MalformedAnswersOfTheStoreGiveClearErrors)
{
    // Answers to the creation of an item: the upload does not start.
    struct Case
    {
        const char* what;
        std::vector<uint8_t> raw;
        const char* error;
    } creates[] = {
        {"short reply", Reply(STORE_REPLY_MAGIC, STORE_OK, "7", 7, 0, 10), "ended early"},
        {"wrong magic", Reply(0x12345678, STORE_OK, "7", 7, 0), "not a reply"},
        {"name over 255 bytes", Reply(STORE_REPLY_MAGIC, STORE_OK, std::string(300, '1'), 7, 0),
         "more than 255"},
        {"name that is no stored name", Reply(STORE_REPLY_MAGIC, STORE_OK, "..\\x", 7, 0),
         "no stored name"},
        {"refusal", Reply(STORE_REPLY_MAGIC, STORE_REFUSED, "", 0, 0), "refused the item"},
        {"nothing at all", {}, "ended early"},
    };
    std::string page = Make("page.bmp", 5000, 3);
    for (const Case& c : creates) {
        SCOPED_TRACE(c.what);
        STORE_FAULT fault;
        fault.kind = STORE_FAULT::RAW_REPLY;
        fault.op = STORE_OP_CREATE;
        fault.raw = c.raw;
        store.ScriptFault(fault);
        EXPECT_EQ(0u, BoardUpload({page}, nullptr));
        EXPECT_NE(std::string::npos, LastError().find(c.error)) << LastError();
    }

    CString stored;
    DWORD up = BoardUpload({page}, &stored);
    ASSERT_EQ(PASS_FINISHED, WaitEnd([&] { return PollUpload(up); }));
    F().StopBoardUpload(up);
    // Answers to a fetch: the download fails and writes nothing.
    Case gets[] = {
        {"another part", Reply(STORE_REPLY_MAGIC, STORE_OK, "", 5, 10), "sent part 5"},
        {"a part too large", Reply(STORE_REPLY_MAGIC, STORE_OK, "", 0, 0xFFFFFFF0u),
         "more than a part may hold"},
        {"fewer bytes than announced", Reply(STORE_REPLY_MAGIC, STORE_OK, "", 0, 100),
         "ended early"},
        {"unknown status", Reply(STORE_REPLY_MAGIC, 77, "", 0, 0), "unknown status 77"},
        {"short reply", Reply(STORE_REPLY_MAGIC, STORE_OK, "", 0, 0, 15), "ended early"},
    };
    for (const Case& c : gets) {
        SCOPED_TRACE(c.what);
        STORE_FAULT fault;
        fault.kind = STORE_FAULT::RAW_REPLY;
        fault.op = STORE_OP_GET;
        fault.raw = c.raw;
        store.ScriptFault(fault);
        std::string target = folder + "bad.bmp";
        DWORD down = BoardDownload({target}, (LPCSTR)stored);
        ASSERT_NE(0u, down);
        EXPECT_GT(WaitEnd([&] { return PollDownload(down); }, 20000), PASS_FINISHED);
        EXPECT_NE(std::string::npos, LastError().find(c.error)) << LastError();
        F().StopBoardDownload(down);
        EXPECT_FALSE(Exists(target));
        EXPECT_FALSE(Exists(target + ".part"));
    }
}

} // namespace

namespace {

// The other participant: a second process of this program, given the
// store's port, the stored name and where to put the page. Run on its own
// (without that) it has nothing to do.
TEST(PassStandInPeer, FetchesWhatTheParentProcessUploaded)
{
    char job[512] = {};
    if (!GetEnvironmentVariableA("HALVERN_PASS_PEER", job, sizeof job))
        GTEST_SKIP() << "run by PassStandInTest.AnotherProcessFetchesTheUpload";
    unsigned port = 0;
    char stored[64] = {}, target[400] = {};
    ASSERT_EQ(3, sscanf(job, "%u %63s %399[^\n]", &port, stored, target));
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    CPassLibrary pass;
    ASSERT_TRUE(pass.Load("pass.dll")) << pass.Error();
    LPCSTR paths[] = {target};
    DWORD handle = 0;
    ASSERT_TRUE(pass.Functions().StartBoardDownload("127.0.0.1", static_cast<WORD>(port), kRoom, 0,
                                                    1, paths, 1, stored, &handle));
    int pages = 0, total = 0, progress = 0, result = PASS_RUNNING;
    DWORD start = GetTickCount();
    while ((result = pass.Functions().PollBoardDownload(handle, &pages, &total, &progress)) ==
               PASS_RUNNING &&
           GetTickCount() - start < 60000)
        Sleep(20);
    pass.Functions().StopBoardDownload(handle);
    EXPECT_EQ(PASS_FINISHED, result);
    EXPECT_EQ(1, pages);
    pass.Unload();
    WSACleanup();
}

TEST_F(PassStandInTest, AnotherProcessFetchesTheUpload)
{
    std::string page = Make("shared.bmp", 2 * 1024 * 1024 + 3, 11);
    CString stored;
    DWORD up = BoardUpload({page}, &stored);
    ASSERT_NE(0u, up) << LastError();

    std::string target = folder + "peer.bmp";
    std::string job = std::to_string(Port()) + " " + (LPCSTR)stored + " " + target;
    ASSERT_TRUE(SetEnvironmentVariableA("HALVERN_PASS_PEER", job.c_str()));
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string command = std::string("\"") + program +
                          "\" --gtest_filter=PassStandInPeer.FetchesWhatTheParentProcessUploaded";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &si, &pi));
    SetEnvironmentVariableA("HALVERN_PASS_PEER", nullptr);
    DWORD waited = WaitForSingleObject(pi.hProcess, 120000);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 99);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(WAIT_OBJECT_0, waited);
    EXPECT_EQ(0u, code);

    EXPECT_EQ(PASS_FINISHED, WaitEnd([&] { return PollUpload(up); }));
    F().StopBoardUpload(up);
    std::vector<char> sent, got;
    ASSERT_TRUE(ReadWhole(page, sent));
    ASSERT_TRUE(ReadWhole(target, got));
    EXPECT_TRUE(sent == got);
}

} // namespace
