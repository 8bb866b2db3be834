// A meeting of more broadcasters than the video wall's strip has cells,
// watched by an installed client: eight participants on their own
// connections to the stand-in server broadcast, and alice's wall, as its
// user meets it, shows the strip's cells full and one broadcaster without a
// cell. Her "视频轮询" button turns the broadcasters through the strip's
// last cell until every one has been shown; her "9 windows" layout shows
// all eight at once, each in a cell of its own.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CStandInServer.h"
#include "CTcpLink.h"
#include "ClientWindowKit.h"
#include "HalvernProcess.h"
#include "StandInTestKit.h"

namespace {

using namespace windowkit;

const DWORD kStartMs = 150000;
const DWORD kStepMs = 60000;
const int kBroadcasters = 8;

enum : int {
    ID_VIDEO_CAPTION = 2076,
    ID_LEFT_POLLING = 2134,
    ID_SPLIT_9 = 32775,
};

// A broadcaster's window in the wall: where it lies and whether it shows.
struct WallWindow
{
    HWND window;
    RECT rect; // in the wall's client coordinates
    bool shown;
};

// Every window of alice's wall that carries a broadcaster's name, by name.
std::map<std::string, WallWindow> WallOf(HWND frame)
{
    std::map<std::string, WallWindow> found;
    for (HWND caption : Controls(frame, ID_VIDEO_CAPTION)) {
        const std::string name = HalvernProcess::WindowText(caption);
        HWND window = GetParent(caption);
        HWND wall = window ? GetParent(window) : nullptr;
        if (name.empty() || !wall)
            continue;
        WallWindow w = {window, {}, IsWindowVisible(window) != FALSE};
        GetWindowRect(window, &w.rect);
        MapWindowPoints(nullptr, wall, reinterpret_cast<POINT*>(&w.rect), 2);
        // Shown means: visible and whole inside the wall.
        RECT inside;
        GetClientRect(wall, &inside);
        w.shown = w.shown && w.rect.left >= 0 && w.rect.top >= 0 && w.rect.right <= inside.right &&
                  w.rect.bottom <= inside.bottom && w.rect.right > w.rect.left &&
                  w.rect.bottom > w.rect.top;
        found[name] = w;
    }
    return found;
}

std::set<std::string> ShownNames(const std::map<std::string, WallWindow>& wall)
{
    std::set<std::string> names;
    for (const auto& w : wall)
        if (w.second.shown)
            names.insert(w.first);
    return names;
}

std::string Listed(const std::map<std::string, WallWindow>& wall)
{
    std::string text;
    for (const auto& w : wall)
        text += w.first + (w.second.shown ? "(shown) " : "(hidden) ");
    return text;
}

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Participants on their own connections, each broadcasting; their messages
// are taken as they come, so that the server never waits on them.
class Broadcasters
{
public:
    ~Broadcasters() { Stop(); }

    bool Join(uint16_t port, const std::vector<std::string>& names, std::string* error)
    {
        for (const std::string& name : names) {
            std::unique_ptr<StandInClient> peer(new StandInClient);
            if (!peer->Login(port, name.c_str(), "v", 2)) {
                *error = name + " could not log in: " + peer->text;
                return false;
            }
            m_peers.push_back(std::move(peer));
        }
        m_drain = std::thread([this] {
            std::vector<uint8_t> message;
            while (!m_stop)
                for (auto& peer : m_peers)
                    while (peer->Next(message, 20)) {}
        });
        return true;
    }
    bool Broadcast()
    {
        for (auto& peer : m_peers)
            if (!peer->manager.SendVideoBroadcast(peer->login.userId, 1))
                return false;
        return true;
    }
    void Stop()
    {
        m_stop = true;
        if (m_drain.joinable())
            m_drain.join();
        m_peers.clear();
    }

private:
    std::vector<std::unique_ptr<StandInClient>> m_peers;
    std::thread m_drain;
    std::atomic<bool> m_stop{false};
};

class VideoWallEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWinsock());
        SetEnvironmentVariableA("KADREL_TEST_TONE", "440,8000");
        config = StandInTestConfig();
        for (int i = 1; i <= kBroadcasters; ++i) {
            names.push_back("caster" + std::to_string(i));
            config.accounts.push_back({names.back(), "v", 2});
        }
        server.reset(new CStandInServer(config));
        ASSERT_TRUE(server->Start(0));
        std::string error;
        ASSERT_TRUE(InstallClient(alice, "halvern_wall_alice", config.version, server->GetPort(), 0,
                                  &error))
            << error;
    }
    void TearDown() override
    {
        alice.Stop();
        casters.Stop();
        server->Stop();
        SetEnvironmentVariableA("KADREL_TEST_TONE", nullptr);
        WSACleanup();
    }

    CServerConfig config;
    std::unique_ptr<CStandInServer> server;
    std::vector<std::string> names;
    Broadcasters casters;
    HalvernProcess alice;
};

} // namespace

TEST_F(VideoWallEndToEnd, EveryOneOfEightBroadcastersIsShownOnTheWatchersWall)
{
    ASSERT_TRUE(alice.Start("127.0.0.1 \"Room two\" 2 alice a"));
    HWND frame = MainWindow(alice, "参与人数1", kStartMs);
    ASSERT_NE(nullptr, frame) << Describe(alice);
    std::string error;
    ASSERT_TRUE(casters.Join(static_cast<uint16_t>(server->GetPort()), names, &error)) << error;
    ASSERT_NE(nullptr, MainWindow(alice, "参与人数" + std::to_string(kBroadcasters + 1), kStepMs))
        << Describe(alice);
    ASSERT_TRUE(casters.Broadcast());

    // Her wall holds a window for each of the eight; the strip shows as many
    // as its cells hold, and fewer than eight.
    std::map<std::string, WallWindow> wall;
    ASSERT_TRUE(WaitUntil(
        [&] {
            wall = WallOf(frame);
            return wall.size() == static_cast<size_t>(kBroadcasters);
        },
        kStepMs))
        << Listed(wall) << Describe(alice);
    const std::set<std::string> first = ShownNames(wall);
    ASSERT_GE(first.size(), 1u) << Listed(wall);
    ASSERT_LT(first.size(), static_cast<size_t>(kBroadcasters))
        << "the strip shows every broadcaster; it is to have fewer cells: " << Listed(wall);
    const size_t cells = first.size();

    // Polling: the broadcasters take turns in the last cell until each has
    // been shown; never more than the cells at once.
    ASSERT_TRUE(ClickControl(frame, ID_LEFT_POLLING));
    std::set<std::string> seen = first;
    bool withinCells = true;
    EXPECT_TRUE(WaitUntil(
        [&] {
            wall = WallOf(frame);
            const std::set<std::string> now = ShownNames(wall);
            withinCells = withinCells && now.size() <= cells;
            seen.insert(now.begin(), now.end());
            return seen.size() == static_cast<size_t>(kBroadcasters);
        },
        // The default polling time is 15 seconds: eight turns at most.
        kBroadcasters * 30000))
        << seen.size() << " seen; now " << Listed(wall);
    EXPECT_TRUE(withinCells) << Listed(wall);
    // Polling ends with a second click.
    ASSERT_TRUE(ClickControl(frame, ID_LEFT_POLLING));

    // Nine windows: all eight at once, each in a cell of its own. The wall
    // moves its windows one by one: judged once it has settled.
    Command(frame, ID_SPLIT_9);
    const auto apart = [&] {
        for (auto a = wall.begin(); a != wall.end(); ++a)
            for (auto b = std::next(a); b != wall.end(); ++b)
                if (Overlap(a->second.rect, b->second.rect))
                    return false;
        return true;
    };
    EXPECT_TRUE(WaitUntil(
        [&] {
            wall = WallOf(frame);
            return ShownNames(wall).size() == static_cast<size_t>(kBroadcasters) && apart();
        },
        kStepMs))
        << Listed(wall);
    for (auto a = wall.begin(); a != wall.end(); ++a)
        for (auto b = std::next(a); b != wall.end(); ++b)
            EXPECT_FALSE(Overlap(a->second.rect, b->second.rect)) << a->first << " " << b->first;
    for (const std::string& name : names)
        EXPECT_EQ(1u, wall.count(name)) << name;
}
