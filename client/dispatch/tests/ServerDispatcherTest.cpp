#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <cstdio>
#include <memory>

#include "CLogCapture.h"
#include "CLogFile.h"
#include "CServerDispatchTable.h"
#include "CServerDispatcher.h"
#include "CUserTable.h"
#include "DispatchFakes.h"
#include "ServerWire.h"
#include "WireWriter.h"

#include "ServerDispatcherCases.h"

using namespace server_dispatcher_test;

namespace {

void RunCase(const Case& c)
{
    SCOPED_TRACE(c.name);
    World w;
    if (c.before)
        c.before(w);
    w.log.calls.clear();
    CServerDispatcher dispatcher(w.targets);
    EXPECT_EQ(dispatcher.Dispatch(c.message.data(), c.message.size()), c.taken);
    EXPECT_EQ(w.log.calls, c.calls);
    if (c.after)
        c.after(w);
}

// The bytes at the very end of a readable page with an inaccessible page
// after it: a read past the message faults.
class GuardedCopy
{
public:
    explicit GuardedCopy(const Bytes& bytes)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        size_t page = info.dwPageSize;
        size_t pages = (bytes.size() + page - 1) / page + 1;
        m_base = static_cast<uint8_t*>(
            VirtualAlloc(nullptr, (pages + 1) * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(m_base + pages * page, page, PAGE_NOACCESS, &old);
        m_data = m_base + pages * page - bytes.size();
        if (!bytes.empty())
            memcpy(m_data, bytes.data(), bytes.size());
    }
    ~GuardedCopy() { VirtualFree(m_base, 0, MEM_RELEASE); }
    const uint8_t* Data() const { return m_data; }

private:
    uint8_t* m_base;
    uint8_t* m_data;
};

} // namespace

TEST(ServerDispatcherTest, MessagesGiveTheirCalls)
{
    for (const Case& c : AllCases())
        RunCase(c);
}

// Every command with a length rule drops a message one byte shorter or
// longer than its layout, before anything takes effect.
TEST(ServerDispatcherTest, LengthOffByOneEitherSideIsDropped)
{
    int checked = 0;
    for (const Case& c : AllCases()) {
        if (!c.exactLength)
            continue;
        for (int delta : {-1, +1}) {
            Case changed = c;
            changed.message.resize(c.message.size() + delta);
            changed.calls.clear();
            changed.taken = false;
            changed.after = nullptr;
            std::string name = std::string(c.name) + (delta < 0 ? " (one short)" : " (one over)");
            changed.name = name.c_str();
            RunCase(changed);
            ++checked;
        }
    }
    EXPECT_GE(checked, 60);
}

// Every message and every cut of it is read within its bounds: each lies at
// the end of a page before an inaccessible one, so a read past it faults. A
// cut of a command with a length rule takes no effect at all.
TEST(ServerDispatcherTest, EveryCutOfEveryMessageIsReadWithinIt)
{
    for (const Case& c : AllCases()) {
        for (size_t n = 0; n <= c.message.size(); ++n) {
            World w;
            if (c.before)
                c.before(w);
            w.log.calls.clear();
            GuardedCopy copy(Bytes(c.message.begin(), c.message.begin() + n));
            CServerDispatcher dispatcher(w.targets);
            bool taken = dispatcher.Dispatch(copy.Data(), n);
            if (c.exactLength && n < c.message.size()) {
                EXPECT_FALSE(taken) << c.name << " cut at " << n;
                EXPECT_TRUE(w.log.calls.empty()) << c.name << " cut at " << n;
            }
        }
    }
}

TEST(ServerDispatcherTest, MissingPartsAreLeftOutAndTheSharedValuesStillChange)
{
    World w;
    DISPATCH_TARGETS bare;
    bare.users = &w.users;
    bare.login = &w.login;
    CServerDispatcher dispatcher(bare);
    std::vector<Bytes> messages;
    for (const Case& c : AllCases())
        messages.push_back(c.message);
    for (const Bytes& m : messages)
        dispatcher.Dispatch(m.data(), m.size());
    EXPECT_TRUE(w.log.calls.empty());
    Bytes join = Msg(2050, 32).U32(4, kBob).Text(8, "bob");
    EXPECT_TRUE(dispatcher.Dispatch(join.data(), join.size()));
    USER_INFO bob = {};
    EXPECT_TRUE(w.users.GetUser(kBob, &bob));
}

TEST(ServerDispatcherTest, RefusalsAreLogged)
{
    World w;
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    std::string file = std::string(path) + "dispatch_refusals.log";
    {
        CLogFile log(CLogFile::LOG_FILE, 0, file.c_str());
        w.targets.log = &log;
        CServerDispatcher dispatcher(w.targets);
        Bytes shortJoin = Msg(2050, 31);
        EXPECT_FALSE(dispatcher.Dispatch(shortJoin.data(), shortJoin.size()));
    }
    FILE* f = fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char text[4096] = {};
    fread(text, 1, sizeof text - 1, f);
    fclose(f);
    DeleteFileA(file.c_str());
    EXPECT_NE(strstr(text, "dropped server message 2050 of 31 bytes"), nullptr) << text;
}

namespace {

// The fakes' names in the call list, and the target each stands for.
struct Part
{
    const char* callName;
    const char* field;
    std::function<void(DISPATCH_TARGETS&)> drop;
};

std::vector<Part> Parts()
{
#define PART(name, field)                                                                          \
    {                                                                                              \
        name, #field, [](DISPATCH_TARGETS& t) { t.field = nullptr; }                               \
    }
    return {PART("main", mainWindow),
            PART("left", leftPane),
            PART("chat", chat),
            PART("votes", votes),
            PART("wall", videoWall),
            PART("video", video),
            PART("audio", audio),
            PART("device", device),
            PART("remote", remoteDevice),
            PART("camera", camera),
            PART("rec", recorder),
            PART("wb", whiteboard),
            PART("board", presentation),
            PART("browse", browsing),
            PART("screen", screen),
            PART("meetingDocs", meetingDocs),
            PART("fileList", files),
            PART("diskDocs", diskDocs),
            PART("disk", netDisk),
            PART("files", fileReceiver),
            PART("link", link)};
#undef PART
}

uint16_t CodeOf(const Bytes& message) { return uint16_t(message[0] | message[1] << 8); }

} // namespace

// A message whose target is missing takes effect on the rest and says in
// the log which message lost which target: every target of every case is
// taken away in turn.
TEST(ServerDispatcherTest, AMissingTargetIsNamedInTheLog)
{
    CLogFile log(CLogFile::LOG_FILE, 0, nullptr, 0);
    CLogCapture capture(log, "dispatch_missing_targets.log");
    int checked = 0;
    for (const Case& c : AllCases()) {
        for (const Part& part : Parts()) {
            std::string prefix = std::string(part.callName) + ".";
            bool reached = false;
            for (const std::string& call : c.calls)
                reached = reached || call.compare(0, prefix.size(), prefix) == 0;
            if (!reached)
                continue;
            World w;
            if (c.before)
                c.before(w);
            w.targets.log = &log;
            part.drop(w.targets);
            capture.TakeNew();
            CServerDispatcher dispatcher(w.targets);
            EXPECT_EQ(dispatcher.Dispatch(c.message.data(), c.message.size()), c.taken)
                << c.name << " without " << part.field;
            std::string line = "server message " + std::to_string(CodeOf(c.message)) + ": no " +
                               part.field + ", its part was left out";
            EXPECT_NE(capture.TakeNew().find(line), std::string::npos)
                << c.name << " without " << part.field;
            ++checked;
        }
    }
    EXPECT_GE(checked, 100);

    // The shared values the dispatcher writes.
    struct Value
    {
        Bytes message;
        const char* field;
        std::function<void(DISPATCH_TARGETS&)> drop;
    } values[] = {
        {Msg(2054, 4).U8(2, 1), "meetingLocked",
         [](DISPATCH_TARGETS& t) { t.meetingLocked = nullptr; }},
        {Msg(2070, 4).U8(2, 1), "freeFileSending",
         [](DISPATCH_TARGETS& t) { t.freeFileSending = nullptr; }},
    };
    for (const Value& v : values) {
        World w;
        w.targets.log = &log;
        v.drop(w.targets);
        capture.TakeNew();
        CServerDispatcher dispatcher(w.targets);
        EXPECT_TRUE(dispatcher.Dispatch(v.message.data(), v.message.size()));
        EXPECT_NE(capture.TakeNew().find(std::string("no ") + v.field), std::string::npos)
            << v.field;
    }
}

// With every target there, no message claims one is missing.
TEST(ServerDispatcherTest, NoTargetIsNamedMissingWhileAllAreThere)
{
    CLogFile log(CLogFile::LOG_FILE, 0, nullptr, 0);
    CLogCapture capture(log, "dispatch_all_targets.log");
    for (const Case& c : AllCases()) {
        World w;
        if (c.before)
            c.before(w);
        w.targets.log = &log;
        CServerDispatcher dispatcher(w.targets);
        dispatcher.Dispatch(c.message.data(), c.message.size());
    }
    EXPECT_EQ(capture.Text().find("its part was left out"), std::string::npos) << capture.Text();
}

// Without the participant table or the login record nothing is taken, and
// the log says which of them is missing.
TEST(ServerDispatcherTest, AMessageWithoutTheTableOrLoginNamesWhatIsMissing)
{
    CLogFile log(CLogFile::LOG_FILE, 0, nullptr, 0);
    CLogCapture capture(log, "dispatch_no_table.log");
    Bytes join = Msg(2050, 32).U32(4, kBob).Text(8, "bob");
    for (bool table : {false, true}) {
        World w;
        w.targets.log = &log;
        if (table)
            w.targets.login = nullptr;
        else
            w.targets.users = nullptr;
        CServerDispatcher dispatcher(w.targets);
        EXPECT_FALSE(dispatcher.Dispatch(join.data(), join.size()));
        EXPECT_NE(
            capture.TakeNew().find(std::string("dropped server message 2050 of 32 bytes: no ") +
                                   (table ? "login" : "users")),
            std::string::npos);
    }
}

// The panes that show the own meeting control are told after the table
// holds it: a user who presses what one of them shows (the vote's start,
// the upload) finds his control there, given or taken.
TEST(ServerDispatcherTest, PanesLearnOfTheOwnControlAfterTheTableHoldsIt)
{
    struct Seeing : FakeTargets
    {
        Seeing(CallLog& log, CUserTable& users) : FakeTargets(log), users(users) {}
        void Note(const char* who)
        {
            uint8_t control = 9;
            users.GetControlState(kOwn, &control);
            seen.push_back(std::string(who) + "=" + std::to_string(control));
        }
        void ShowOwnControlState(uint8_t) override { Note("left"); }
        void SetEditRight(bool) override { Note("board"); }
        void EnableControls(bool) override { Note("disk"); }
        CUserTable& users;
        std::vector<std::string> seen;
    };
    for (uint8_t state : {2, 0}) {
        World w;
        w.users.SetControlState(kOwn, state == 2 ? 0 : 2);
        Seeing panes(w.log, w.users);
        w.targets.leftPane = &panes;
        w.targets.whiteboard = &panes;
        w.targets.netDisk = &panes;
        CServerDispatcher dispatcher(w.targets);
        Bytes m = Msg(2062, 12).U32(4, kOwn).U8(8, state);
        ASSERT_TRUE(dispatcher.Dispatch(m.data(), m.size()));
        const std::string s = std::to_string(state);
        EXPECT_EQ((std::vector<std::string>{"board=" + s, "disk=" + s, "left=" + s}), panes.seen);
    }
}

namespace {

// A message of a row's code that fits its size rule with the least it may
// hold; where the rule counts a tail, a tail of at least one byte, so that a
// message one byte shorter keeps its count and claims more than it holds.
Bytes Fitting(const DISPATCH_ROW& row)
{
    const CSizeRule& rule = row.size;
    if (rule.GetForm() != CSizeRule::COUNTED)
        return Msg(row.code, rule.Size());
    size_t tail = rule.LeastTail() > 1 ? rule.LeastTail() : 1;
    Msg m(row.code, rule.Size() + tail);
    CSizeRule::COUNT count = rule.CountField(0);
    if (count.width == 1)
        m.U8(count.offset, uint8_t(tail));
    else
        m.U16(count.offset, uint16_t(tail));
    return m;
}

std::vector<DISPATCH_ROW> TableRows()
{
    size_t count = 0;
    const DISPATCH_ROW* rows = CServerDispatchTable::Rows(&count);
    return std::vector<DISPATCH_ROW>(rows, rows + count);
}

} // namespace

// Every row of the table refuses a message one byte shorter than its size
// rule allows: the log names the code and the row, and nothing reaches a
// target or a shared value.
TEST(ServerDispatcherTest, EveryRowRefusesAMessageOneByteShortOfItsRule)
{
    CLogFile log(CLogFile::LOG_FILE, 0, nullptr, 0);
    CLogCapture capture(log, "dispatch_table_short.log");
    int named = 0;
    for (const DISPATCH_ROW& row : TableRows()) {
        SCOPED_TRACE(row.name);
        Bytes fitting = Fitting(row);
        ASSERT_TRUE(row.size.Fits(fitting.data(), fitting.size()));
        Bytes shorter = Cut(fitting, 1);
        World w;
        LOGIN_INFO before = w.login;
        w.targets.log = &log;
        w.log.calls.clear();
        capture.TakeNew();
        CServerDispatcher dispatcher(w.targets);
        EXPECT_FALSE(dispatcher.Dispatch(shorter.data(), shorter.size()));
        EXPECT_TRUE(w.log.calls.empty());
        EXPECT_EQ(w.users.GetCount(), 2);
        EXPECT_EQ(memcmp(&before, &w.login, sizeof before), 0);
        EXPECT_EQ(w.locked, 0u);
        EXPECT_EQ(w.freeFiles, 0u);
        std::string logged = capture.TakeNew();
        if (shorter.size() < 2) {
            // Too short to carry its code: the message of 1 byte is dropped as such.
            EXPECT_NE(logged.find("dropped a server message of 1 bytes"), std::string::npos);
            continue;
        }
        std::string line = "dropped server message " + std::to_string(row.code) + " of " +
                           std::to_string(shorter.size()) + " bytes: not the length of a " +
                           row.name + " message";
        EXPECT_NE(logged.find(line), std::string::npos) << logged;
        ++named;
    }
    EXPECT_GE(named, 35);
}

// The table holds each code once, and every code it holds has a case among
// the case tables whose message is taken, so that each row's handler is
// judged by its calls.
TEST(ServerDispatcherTest, EveryRowOfTheTableHasATakenCase)
{
    std::vector<DISPATCH_ROW> rows = TableRows();
    std::vector<Case> cases = AllCases();
    for (const DISPATCH_ROW& row : rows) {
        SCOPED_TRACE(row.name);
        const DISPATCH_ROW* found = CServerDispatchTable::Find(row.code);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->name, row.name);
        int same = 0;
        for (const DISPATCH_ROW& other : rows)
            same += other.code == row.code;
        EXPECT_EQ(same, 1);
        int taken = 0;
        for (const Case& c : cases)
            taken += c.taken && c.message.size() >= 2 && CodeOf(c.message) == row.code;
        EXPECT_GE(taken, 1);
    }
}

// A name another participant chose goes into the log as one line: a line
// break or another control character in it cannot start a line of its own.
TEST(ServerDispatcherTest, NamesThatOthersChoseStayOnTheirLogLine)
{
    CLogFile log(CLogFile::LOG_FILE, 1, nullptr, 0);
    CLogCapture capture(log, "dispatch_peer_names.log");
    const std::string file = "a\r\nforged line\x07.txt";
    const std::string user = "bo\nforged line";
    struct CASE
    {
        const char* what;
        Bytes message;
        const char* logged;
    } cases[] = {
        {"a file offer",
         Msg(2072, 20 + file.size())
             .U32(4, kAlice)
             .U32(8, 100)
             .U32(12, 9)
             .U16(16, static_cast<uint16_t>(file.size()))
             .Text(20, file),
         "filename = a??forged line?.txt\n"},
        {"a participant who comes", Msg(2050, 32).U32(4, kBob).Text(8, user),
         "userName = bo?forged line,"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.targets.log = &log;
        CServerDispatcher dispatcher(w.targets);
        dispatcher.Dispatch(c.message.data(), c.message.size());
        const std::string text = capture.TakeNew();
        EXPECT_NE(std::string::npos, text.find(c.logged)) << text;
        EXPECT_EQ(std::string::npos, text.find("\nforged line")) << text;
    }
}
