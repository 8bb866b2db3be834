#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AudioRelayWire.h"
#include "CAudioDatagram.h"
#include "CAudioRelay.h"
#include "CKadrelDevices.h"
#include "CKadrelManager.h"
#include "CKadrelProbe.h"
#include "CMeetingClock.h"
#include "CPeerProcess.h"
#include "CRavoBinding.h"
#include "CTcpLink.h"
#include "KadrelModule.h"
#include "CToneWaveApi.h"
#include "StandInTestKit.h"

using namespace RavoTDevice;

namespace {

const uint32_t kRoom = 2; // the free room: a speech request is granted at once
const int kG7221Kind = 0x06;
const int kG7221Packet = 65;

// The library of this process, loaded once for every test.
KadrelModule& Kadrel()
{
    static KadrelModule module;
    static bool loaded = module.Load();
    EXPECT_TRUE(loaded);
    return module;
}

class KadrelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWinsock()); }
    static void TearDownTestSuite() { WSACleanup(); }

    void SetUp() override
    {
        ASSERT_EQ(Kadrel().missing, 0);
        CServerConfig config = StandInTestConfig();
        config.audioPort = 0;
        config.rooms[1].speakers = 8;
        for (int i = 5; i <= 8; ++i)
            config.accounts.push_back({"p" + std::to_string(i), "p", 2});
        server.reset(new CStandInServer(config));
        ASSERT_TRUE(server->Start(0));
        ASSERT_NE(server->AudioRelay(), nullptr);
    }

    void TearDown() override
    {
        // Whatever a failed test left running ends here.
        Kadrel().Release();
        clients.clear();
        server.reset();
    }

    // Logs a participant in to the free room; a speaker asks for the speech.
    uint32_t Join(const char* user, const char* password, bool speaker)
    {
        std::unique_ptr<StandInClient> client(new StandInClient());
        EXPECT_TRUE(client->Login(server->GetPort(), user, password, kRoom)) << client->text;
        uint32_t id = client->login.userId;
        if (speaker) {
            EXPECT_TRUE(client->manager.SendSpeechRequest());
            std::vector<uint8_t> m;
            bool granted = false;
            while (!granted && client->WaitFor(CMD_SPEAK_STATE, m))
                granted = ReadU32(m, 4) == id && m[8] == 2;
            EXPECT_TRUE(granted) << user;
        }
        clients.push_back(std::move(client));
        return id;
    }

    // The session key of a participant's login (null: nobody's).
    const uint8_t* KeyOf(uint32_t user) const
    {
        for (const auto& client : clients)
            if (client->login.userId == user)
                return client->login.sessionBytes;
        return nullptr;
    }

    CKadrelProbe::Plan Plan(uint32_t user, double hz, int amplitude,
                            const std::vector<uint32_t>& sources)
    {
        CKadrelProbe::Plan plan;
        plan.audioPort = server->Config().audioPort;
        plan.room = kRoom;
        plan.user = user;
        const uint8_t* key = KeyOf(user);
        if (key)
            plan.key.assign(key, key + LOGIN_SESSION_BYTES);
        plan.toneHz = hz;
        plan.amplitude = amplitude;
        plan.sources = sources;
        return plan;
    }

    // Runs plans[0] in this process and the others as peer processes; once
    // all of them are in the meeting, each measures the same window. The
    // window lasts until every participant played durationMs of audio in it
    // and received three quarters of the 20 ms packets of that time from
    // each source of its plan's expect (all its sources unless set), and
    // until more() holds: a slow machine makes the meeting longer, never
    // its measure smaller. Bounded by the clock's longest wait.
    std::vector<CKadrelProbe::Result> RunMeeting(std::vector<CKadrelProbe::Plan> plans,
                                                 double durationMs,
                                                 std::function<bool()> more = nullptr)
    {
        static int meetings = 0;
        const std::string name = "KadrelTestMeeting-" + std::to_string(GetCurrentProcessId()) +
                                 "-" + std::to_string(++meetings);
        CMeetingClock clock;
        EXPECT_TRUE(clock.Create(name));
        for (auto& plan : plans) {
            plan.clock = name;
            plan.needMs = durationMs;
            plan.needPackets = static_cast<uint32_t>(durationMs / 20 * 3 / 4);
            if (plan.expect.empty())
                plan.expect = plan.sources;
        }
        std::vector<std::unique_ptr<CPeerProcess>> peers;
        for (size_t i = 1; i < plans.size(); ++i) {
            peers.emplace_back(new CPeerProcess());
            EXPECT_TRUE(
                peers.back()->Start("kadrel_peer.exe " + CKadrelProbe::FormatPlan(plans[i])));
        }
        std::vector<CKadrelProbe::Result> results(plans.size());
        bool ran = false;
        std::thread own([&] {
            CKadrelProbe probe(Kadrel());
            ran = probe.Run(plans[0], &results[0]);
        });
        DWORD start = GetTickCount();
        while (clock.ReadyCount() < static_cast<long>(plans.size()) &&
               GetTickCount() - start < 30000)
            Sleep(20);
        EXPECT_EQ(clock.ReadyCount(), static_cast<long>(plans.size()))
            << "not every participant came";
        // A little time for the jitter buffers to fill.
        const double from = CKadrelProbe::NowMs() + 500;
        const double longest = from + CMeetingClock::LONGEST_WAIT_MS / 2;
        clock.Publish(from, longest);
        while ((clock.DoneCount() < static_cast<long>(plans.size()) || (more && !more())) &&
               CKadrelProbe::NowMs() < longest)
            Sleep(20);
        EXPECT_EQ(clock.DoneCount(), static_cast<long>(plans.size()))
            << "not every participant got what it judges";
        clock.Publish(from, std::max(from, CKadrelProbe::NowMs()));
        own.join();
        EXPECT_TRUE(ran);
        for (size_t i = 1; i < plans.size(); ++i) {
            EXPECT_TRUE(peers[i - 1]->Wait(30000)) << "peer " << i << " did not end";
            EXPECT_TRUE(CKadrelProbe::ParseResult(peers[i - 1]->Output(), &results[i]))
                << "peer " << i << ": " << peers[i - 1]->Output();
        }
        return results;
    }

    std::unique_ptr<CStandInServer> server;
    std::vector<std::unique_ptr<StandInClient>> clients;
};

struct RecordLog
{
    std::mutex lock;
    std::vector<uint32_t> sources;
    std::vector<uint32_t> extras;
    std::vector<std::vector<uint8_t>> packets;
    void* context = nullptr;
    static int Callback(void* context, unsigned long extra, unsigned long userId, const void* data,
                        unsigned long length)
    {
        RecordLog* self = static_cast<RecordLog*>(context);
        std::lock_guard<std::mutex> l(self->lock);
        self->sources.push_back(userId);
        self->extras.push_back(extra);
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        self->packets.emplace_back(bytes, bytes + length);
        return 0;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> l(lock);
        return sources.size();
    }
};

// Waits, bounded, until the log holds at least count packets: a busy machine
// sends them later, not fewer of them.
bool WaitForCount(RecordLog& log, size_t count)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < 20000; Sleep(10)) {
        if (log.Count() >= count)
            return true;
    }
    return log.Count() >= count;
}

} // namespace

TEST_F(KadrelTest, RefusesBadCallsWithoutHarm)
{
    KadrelModule& k = Kadrel();
    char name[256];
    unsigned char code = 0;
    int value = 0;
    // Before the start-up call nothing runs.
    EXPECT_EQ(k.StartCapture(0), 0);
    EXPECT_EQ(k.StartPlay(0), 0);
    EXPECT_EQ(k.GetCapDeviceName(0, name, sizeof name), 0);
    EXPECT_EQ(k.GetEncodeFormatCount(), 0);
    EXPECT_EQ(k.Init(0, 44100), 0) << "only 8000 and 16000 Hz";

    SetEnvironmentVariableA("KADREL_TEST_TONE", "440,8000");
    ASSERT_EQ(k.Init(0, 16000), 1);
    struct Case
    {
        const char* what;
        int result;
    } cases[] = {
        {"capture name into no buffer", k.GetCapDeviceName(0, nullptr, 256)},
        {"capture name of a device past the end", k.GetCapDeviceName(5, name, sizeof name)},
        {"capture name of index -1", k.GetCapDeviceName(-1, name, sizeof name)},
        {"play name into a buffer of size 0", k.GetPlayDeviceName(0, name, 0)},
        {"format name without code byte", k.GetEncodeFormatName(0, nullptr, name, sizeof name)},
        {"format name past the end", k.GetEncodeFormatName(99, &code, name, sizeof name)},
        {"format name of index -1", k.GetEncodeFormatName(-1, &code, name, sizeof name)},
        {"set a parameter through no pointer", k.SetParam(AUDIO_PARAM_DENOISE, nullptr)},
        {"get a parameter into no pointer", k.GetParam(AUDIO_PARAM_FEC_COUNT, nullptr)},
        {"get an unknown parameter", k.GetParam(4, &value)},
        {"set the read-only capture level", k.SetParam(AUDIO_PARAM_CAPTURE_LEVEL, &value)},
        {"connect to no server", k.Connect(kRoom, 1001, nullptr, 7100)},
        {"connect to port 0", k.Connect(kRoom, 1001, "127.0.0.1", 0)},
        {"connect to port 70000", k.Connect(kRoom, 1001, "127.0.0.1", 70000)},
        {"connect as user 0", k.Connect(kRoom, 0, "127.0.0.1", server->Config().audioPort)},
        {"connect to a name that does not resolve",
         k.Connect(kRoom, 1001, "no.such.host.invalid", 7100)},
        {"connect as no participant",
         k.Connect(kRoom, 4242, "127.0.0.1", server->Config().audioPort)},
        {"record into no callback", k.SetRecord(1, nullptr, nullptr)},
        {"play format into no record", k.GetPlayFormat(nullptr)},
        {"play format while nothing plays", k.GetPlayFormat(name)},
        {"volume of a source never added", k.SetSourceVolume(77, 50)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, 0) << c.what;
    value = 4;
    EXPECT_EQ(k.SetParam(AUDIO_PARAM_DENOISE, &value), 0) << "levels are 0 to 3";
    value = -1;
    EXPECT_EQ(k.SetParam(AUDIO_PARAM_AGC_LEVEL, &value), 0);
    // Still sound afterwards.
    EXPECT_EQ(k.StartCapture(0), 1);
    EXPECT_EQ(k.Release(), 1);
}

TEST_F(KadrelTest, DevicesFormatsAndParametersGoThroughToTheDeviceLayer)
{
    KadrelModule& k = Kadrel();
    SetEnvironmentVariableA("KADREL_TEST_TONE", "440,8000");
    ASSERT_EQ(k.Init(0, 16000), 1);
    char name[256];
    ASSERT_EQ(k.GetCapDevicesCount(), 1);
    ASSERT_NE(k.GetCapDeviceName(0, name, sizeof name), 0);
    EXPECT_STREQ(name, "Test tone");
    ASSERT_EQ(k.GetPlayDevicesCount(), 1);
    ASSERT_NE(k.GetPlayDeviceName(0, name, sizeof name), 0);
    EXPECT_STREQ(name, "Test speaker");

    // The engine's G.722.1 at 24 kbit/s comes first; each format's code
    // is accepted as the capture format.
    const int formats = k.GetEncodeFormatCount();
    ASSERT_GE(formats, 2);
    unsigned char code = 0xFF;
    ASSERT_EQ(k.GetEncodeFormatName(0, &code, name, sizeof name), 1);
    EXPECT_STREQ(name, "G7221,24 kbps");
    std::vector<unsigned char> codes;
    for (int i = 0; i < formats; ++i) {
        ASSERT_EQ(k.GetEncodeFormatName(i, &code, name, sizeof name), 1) << i;
        codes.push_back(code);
        EXPECT_EQ(k.SetParam(AUDIO_PARAM_FORMAT, &code), 1) << name;
        unsigned int read = 0;
        EXPECT_EQ(k.GetParam(AUDIO_PARAM_FORMAT, &read), 1);
        EXPECT_EQ(read, code) << "one byte, the rest of a zeroed int stays";
    }
    unsigned char foreign = 200;
    EXPECT_EQ(k.SetParam(AUDIO_PARAM_FORMAT, &foreign), 0);

    int count = 0;
    ASSERT_EQ(k.GetParam(AUDIO_PARAM_FEC_COUNT, &count), 1);
    EXPECT_EQ(count, 5);
    struct Param
    {
        int id;
        int value;
        int accepted;
    } params[] = {
        {AUDIO_PARAM_DENOISE, 3, 1},   {AUDIO_PARAM_DENOISE, 4, 0},
        {AUDIO_PARAM_SILENCE, 1, 1},   {AUDIO_PARAM_AGC_LEVEL, 2, 1},
        {AUDIO_PARAM_AGC_LEVEL, 9, 0}, {AUDIO_PARAM_FEC_LEVEL, 4, 1},
        {AUDIO_PARAM_FEC_LEVEL, 5, 0}, {AUDIO_PARAM_FEC_LEVEL, -1, 0},
    };
    for (const Param& p : params) {
        int before = 0, after = 0;
        k.GetParam(p.id, &before);
        int v = p.value;
        EXPECT_EQ(k.SetParam(p.id, &v), p.accepted) << p.id << "=" << p.value;
        ASSERT_EQ(k.GetParam(p.id, &after), 1);
        EXPECT_EQ(after, p.accepted ? p.value : before) << p.id << "=" << p.value;
    }

    // The microphone level follows the tone: a sine of amplitude 8000 has a
    // mean of 5093, level 20 on the meter's 0 to 100.
    code = codes[0];
    ASSERT_EQ(k.SetParam(AUDIO_PARAM_FORMAT, &code), 1);
    int zero = 0;
    k.SetParam(AUDIO_PARAM_FEC_LEVEL, &zero);
    ASSERT_EQ(k.StartCapture(0), 1);
    unsigned int level = 0;
    for (int i = 0; i < 30 && level == 0; ++i) {
        Sleep(100);
        k.GetParam(AUDIO_PARAM_CAPTURE_LEVEL, &level);
    }
    EXPECT_NEAR(level, 20, 3);
    EXPECT_EQ(k.StopCapture(), 1);
    EXPECT_EQ(k.Release(), 1);
}

TEST_F(KadrelTest, TwoParticipantsHearEachOthersTone)
{
    uint32_t a = Join("alice", "a", true);
    uint32_t b = Join("bob", "b", true);
    std::vector<CKadrelProbe::Plan> plans = {Plan(a, 440, 8000, {b}), Plan(b, 1000, 8000, {a})};
    for (auto& p : plans)
        p.probes = {440, 1000};
    std::vector<CKadrelProbe::Result> r = RunMeeting(plans, 2000);
    ASSERT_EQ(r.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "alice" : "bob");
        const CKadrelProbe::Result& me = r[i];
        const CKadrelProbe::Result& other = r[1 - i];
        EXPECT_EQ(me.connected, 1);
        // The far side's tone, decoded, at the amplitude it was spoken with;
        // the own tone is not played back.
        EXPECT_NEAR(me.amplitudes[1 - i], 8000, 1600);
        EXPECT_LT(me.amplitudes[i], 400);
        // The playback level is the speaker's microphone level. Each meter
        // is read at one moment of a running tone, so each is held to the
        // tone's level rather than to the other's reading.
        EXPECT_NEAR(other.captureLevel, 20, 3);
        EXPECT_NEAR(me.playEnergy, other.captureLevel, 4);
        EXPECT_NEAR(me.tapLevel, 20, 3);
    }
}

TEST_F(KadrelTest, RecordCallbackGetsEveryPacketSentAndReceivedWithItsSource)
{
    uint32_t a = Join("alice", "a", true);
    uint32_t b = Join("bob", "b", true);
    std::vector<CKadrelProbe::Plan> plans = {Plan(a, 440, 8000, {b}), Plan(b, 1000, 8000, {a})};
    for (auto& p : plans)
        p.expect = {a, b}; // the own packets as sent, and the other's
    std::vector<CKadrelProbe::Result> r = RunMeeting(plans, 4000);
    ASSERT_EQ(r.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "alice" : "bob");
        SCOPED_TRACE(CKadrelProbe::FormatResult(r[i]));
        const uint32_t self = plans[i].user, other = plans[1 - i].user;
        // In the same window of the same clock, what one sent the other
        // received: only the few packets on their way at its two ends
        // differ, however slow the machine (up to five were seen at a load
        // of eight busy cores; a relay losing one packet in twenty is ten
        // or more).
        const double sent = r[1 - i].windowPackets[other];
        const double received = r[i].windowPackets[other];
        EXPECT_GE(sent, 150) << "packets sent in the window";
        EXPECT_NEAR(received, sent, std::max(7.0, sent / 30)) << "packets lost on the way";
        ASSERT_EQ(r[i].records.count(self), 1u) << "own packets";
        ASSERT_EQ(r[i].records.count(other), 1u) << "received packets";
        EXPECT_EQ(r[i].records.size(), 2u);
        for (uint32_t id : {self, other}) {
            const CKadrelProbe::RecordStats& s = r[i].records.at(id);
            EXPECT_EQ(s.mismatched, 0u) << id;
            EXPECT_EQ(s.duplicates, 0u) << id << ": a packet recorded twice";
            EXPECT_EQ(s.firstByte, static_cast<uint32_t>(kG7221Kind)) << id;
            EXPECT_EQ(s.length, static_cast<uint32_t>(kG7221Packet)) << id;
        }
        // 20 ms packets while both run (two seconds at least). Over the
        // whole meeting nobody receives more than the other sent: the sides
        // start at different times on a busy machine, so the received may
        // fall short by the other's head start, but only the few packets
        // sent between the other's record stop and its disconnect may exceed.
        EXPECT_GT(r[i].records.at(self).packets, 90u);
        EXPECT_LE(r[i].records.at(other).packets, r[1 - i].records.at(other).packets + 7)
            << "received more than was sent";
    }
}

TEST_F(KadrelTest, RecordingFollowsSendingAndStopsAtOnce)
{
    uint32_t a = Join("alice", "a", true);
    KadrelModule& k = Kadrel();
    SetEnvironmentVariableA("KADREL_TEST_TONE", "440,8000");
    ASSERT_EQ(k.Init(0, 16000), 1);
    ASSERT_EQ(k.StartCapture(0), 1);
    uint8_t key[LOGIN_SESSION_BYTES];
    memcpy(key, KeyOf(a), sizeof key);
    ASSERT_EQ(k.SetParam(AUDIO_PARAM_SESSION_KEY, key), 1);
    ASSERT_EQ(k.Connect(kRoom, a, "127.0.0.1", server->Config().audioPort), 1);
    RecordLog log;
    ASSERT_EQ(k.SetRecord(1, &RecordLog::Callback, &log), 1);
    Sleep(400);
    EXPECT_EQ(log.Count(), 0u) << "nothing is sent before sending is switched on";
    k.SetSendAudio(1);
    EXPECT_TRUE(WaitForCount(log, 11)) << "own packets are recorded once sent";
    {
        std::lock_guard<std::mutex> l(log.lock);
        for (size_t i = 0; i < log.sources.size(); ++i) {
            EXPECT_EQ(log.sources[i], a);
            EXPECT_EQ(log.extras[i], a);
        }
        // Packet by packet the engine's numbering: sequence numbers follow on.
        for (size_t i = 1; i < log.packets.size(); ++i) {
            uint32_t s0, s1;
            memcpy(&s0, &log.packets[i - 1][1], 4);
            memcpy(&s1, &log.packets[i][1], 4);
            EXPECT_EQ(s1, s0 + 1);
        }
    }
    k.SetSendAudio(0);
    Sleep(100);
    size_t quiet = log.Count();
    Sleep(300);
    EXPECT_EQ(log.Count(), quiet) << "own packets are recorded only when sent";
    k.SetSendAudio(1);
    EXPECT_TRUE(WaitForCount(log, quiet + 5)) << "recorded again once sending is on";
    ASSERT_EQ(k.SetRecord(0, nullptr, nullptr), 1);
    size_t stopped = log.Count();
    EXPECT_GT(stopped, quiet);
    Sleep(300);
    EXPECT_EQ(log.Count(), stopped) << "no call after the stop returned";
    EXPECT_EQ(k.Release(), 1);
}

TEST_F(KadrelTest, SilentParticipantsAudioIsNotHeard)
{
    uint32_t a = Join("alice", "a", true);
    uint32_t b = Join("bob", "b", false);
    // Bob sends although he was never given the speech.
    std::vector<CKadrelProbe::Plan> plans = {Plan(a, 440, 8000, {b}), Plan(b, 1000, 8000, {a})};
    for (auto& p : plans)
        p.probes = {440, 1000};
    plans[0].expect = {a}; // nothing is awaited from Bob: Alice counts what she sends
    // The meeting lasts until the server refused more than 50 of Bob's
    // packets, however slowly he sends them.
    std::vector<CKadrelProbe::Result> r = RunMeeting(
        plans, 1500, [this] { return server->AudioRelay()->GetCounters().droppedSilent > 50; });
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NEAR(r[1].amplitudes[0], 8000, 1600) << "Bob hears Alice";
    EXPECT_LT(r[0].amplitudes[1], 400) << "Alice does not hear Bob";
    EXPECT_EQ(r[0].records.count(b), 0u);
    EXPECT_GT(server->AudioRelay()->GetCounters().droppedSilent, 50u);
}

namespace {

// Seven more speakers without a process of their own: each one's tone is
// coded ahead by the engine, and its packets go to the audio port from a
// UDP socket at the pace of real speech.
class CodedSpeakers
{
public:
    ~CodedSpeakers()
    {
        for (SOCKET s : sockets)
            closesocket(s);
        if (engine)
            FreeLibrary(engine);
    }

    // Codes seconds of each tone with the engine's G.722.1 at 24 kbit/s.
    bool Code(const std::vector<double>& tones, int amplitude, double seconds)
    {
        engine = LoadLibraryA("Ravo.dll");
        RavoApi api = {};
        if (!engine || !CRavoBinding::BindModule(engine, &api))
            return false;
        const uint8_t format = 3;
        WAVEFORMATEX pcm = {};
        if (!api.GetEncodeFormatIn(format, &pcm))
            return false;
        const int block = api.GetEncodeBlockSize(format);
        const int samples = block / 2;
        for (double hz : tones) {
            void* processer = api.Processer_Create(format, &pcm);
            if (!processer)
                return false;
            std::vector<std::vector<uint8_t>> coded;
            std::vector<int16_t> in(samples);
            uint8_t out[1024];
            for (int b = 0; b < seconds * pcm.nSamplesPerSec / samples; ++b) {
                for (int i = 0; i < samples; ++i)
                    in[i] = static_cast<int16_t>(
                        amplitude *
                        std::sin(6.283185307179586 * hz * (b * samples + i) / pcm.nSamplesPerSec));
                AUDIO_STREAM_HEAD io = {reinterpret_cast<uint8_t*>(in.data()),
                                        static_cast<uint32_t>(block),
                                        0,
                                        out,
                                        sizeof out,
                                        0};
                uint32_t extra = 0;
                if (api.Processer_Process(processer, &io, &extra) && io.outputLength > 0)
                    coded.emplace_back(out, out + io.outputLength);
            }
            api.Processer_Destroy(&processer);
            packets.push_back(std::move(coded));
        }
        return true;
    }

    // Joins every speaker on its own socket with his login's key; false when
    // one is refused.
    bool Join(uint16_t port, uint32_t room, const std::vector<uint32_t>& users,
              const std::vector<const uint8_t*>& keys)
    {
        this->room = room;
        this->users = users;
        relay.sin_family = AF_INET;
        relay.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        relay.sin_port = htons(port);
        for (size_t u = 0; u < users.size(); ++u) {
            const uint32_t user = users[u];
            SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
            sockets.push_back(s);
            int buffer = 1 << 20;
            setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&buffer),
                       sizeof buffer);
            DWORD wait = 2000;
            setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait),
                       sizeof wait);
            uint8_t d[AUDIO_RELAY_MAX_DATAGRAM];
            size_t n = CAudioDatagram::Build(AUDIO_RELAY_JOIN, room, user, keys[u],
                                             keys[u] ? AUDIO_RELAY_KEY_SIZE : 0, d, sizeof d);
            sendto(s, reinterpret_cast<const char*>(d), static_cast<int>(n), 0,
                   reinterpret_cast<const sockaddr*>(&relay), sizeof relay);
            if (recv(s, reinterpret_cast<char*>(d), sizeof d, 0) != 12 ||
                d[0] != AUDIO_RELAY_JOINED)
                return false;
            // From here what reaches the speaker is read without waiting.
            u_long on = 1;
            ioctlsocket(s, FIONBIO, &on);
        }
        heard.assign(users.size(), std::set<uint32_t>());
        return true;
    }

    // Sends packet after packet, every 20 ms, as long as talking holds.
    void Talk(const std::atomic<bool>& talking)
    {
        double next = CKadrelProbe::NowMs();
        for (size_t k = 0; talking; ++k) {
            for (size_t i = 0; i < users.size(); ++i) {
                const std::vector<uint8_t>& p = packets[i][k % packets[i].size()];
                uint8_t d[AUDIO_RELAY_MAX_DATAGRAM];
                size_t n = CAudioDatagram::Build(AUDIO_RELAY_AUDIO, room, users[i], p.data(),
                                                 p.size(), d, sizeof d);
                sendto(sockets[i], reinterpret_cast<const char*>(d), static_cast<int>(n), 0,
                       reinterpret_cast<const sockaddr*>(&relay), sizeof relay);
            }
            // What reached each speaker is read as it comes, so that a long
            // meeting never fills a socket's buffer.
            for (size_t i = 0; i < users.size(); ++i)
                Drain(i);
            next += 20;
            double wait = next - CKadrelProbe::NowMs();
            if (wait > 0)
                Sleep(static_cast<DWORD>(wait));
        }
    }

    // The sources of what reached speaker i.
    std::set<uint32_t> Heard(size_t i)
    {
        Drain(i);
        return heard[i];
    }

    // Reads what waits at speaker i's socket, without waiting.
    void Drain(size_t i)
    {
        uint8_t d[AUDIO_RELAY_MAX_DATAGRAM + 1];
        for (;;) {
            int n = recv(sockets[i], reinterpret_cast<char*>(d), sizeof d, 0);
            if (n < 0)
                break;
            AUDIO_RELAY_HEAD head;
            const uint8_t* packet = nullptr;
            size_t length = 0;
            if (CAudioDatagram::Parse(d, static_cast<size_t>(n), &head, &packet, &length) &&
                head.kind == AUDIO_RELAY_AUDIO)
                heard[i].insert(head.userId);
        }
    }

    HMODULE engine = nullptr;
    std::vector<std::set<uint32_t>> heard; // sources that reached each speaker
    std::vector<std::vector<std::vector<uint8_t>>> packets;
    std::vector<SOCKET> sockets;
    std::vector<uint32_t> users;
    uint32_t room = 0;
    sockaddr_in relay = {};
};

} // namespace

TEST_F(KadrelTest, RoomOfEightSpeakersHearsEveryOtherSpeaker)
{
    const char* names[8][2] = {{"host", "pw"}, {"alice", "a"}, {"bob", "b"}, {"carol", "c"},
                               {"p5", "p"},    {"p6", "p"},    {"p7", "p"},  {"p8", "p"}};
    std::vector<uint32_t> ids;
    for (auto& n : names)
        ids.push_back(Join(n[0], n[1], true));
    std::vector<double> tones;
    for (int i = 0; i < 8; ++i)
        tones.push_back(350 + 200 * i);
    // The host is this process's audio manager; the seven others speak
    // through coded packets from sockets of this process, so that eight
    // speakers fit on a slow machine.
    CodedSpeakers others;
    ASSERT_TRUE(others.Code(std::vector<double>(tones.begin() + 1, tones.end()), 2500, 1.0));
    std::vector<const uint8_t*> keys;
    for (size_t i = 1; i < ids.size(); ++i)
        keys.push_back(KeyOf(ids[i]));
    ASSERT_TRUE(others.Join(server->Config().audioPort, kRoom,
                            std::vector<uint32_t>(ids.begin() + 1, ids.end()), keys));

    CKadrelProbe::Plan plan =
        Plan(ids[0], tones[0], 2500, std::vector<uint32_t>(ids.begin() + 1, ids.end()));
    plan.probes = tones;
    // The seven talk until the host played 2.5 s of the meeting and received
    // three quarters of each one's packets of that time, however slowly a
    // busy machine runs it.
    std::atomic<bool> talking{true};
    std::thread talk([&] { others.Talk(talking); });
    std::vector<CKadrelProbe::Result> results = RunMeeting({plan}, 2500);
    talking = false;
    talk.join();
    ASSERT_EQ(results.size(), 1u);
    const CKadrelProbe::Result& r = results[0];
    SCOPED_TRACE(CKadrelProbe::FormatResult(r));
    EXPECT_EQ(r.connected, 1);

    // Seven tones heard at once, none louder than spoken; not the own one.
    // A busy machine may run the player short now and then, so the level
    // is checked loosely here; the meeting of two checks it closely.
    ASSERT_EQ(r.amplitudes.size(), 8u);
    EXPECT_LT(r.amplitudes[0], 200) << "own tone";
    for (int j = 1; j < 8; ++j) {
        EXPECT_GT(r.amplitudes[j], 1000) << "tone of " << names[j][0];
        EXPECT_LT(r.amplitudes[j], 3250) << "tone of " << names[j][0];
        ASSERT_EQ(r.records.count(ids[j]), 1u) << "packets of " << names[j][0];
        EXPECT_GT(r.records.at(ids[j]).packets, 50u) << "packets of " << names[j][0];
    }
    // Every speaker got every other speaker's packets, the host's among them.
    for (size_t i = 0; i < 7; ++i) {
        std::set<uint32_t> heard = others.Heard(i);
        std::set<uint32_t> expected(ids.begin(), ids.end());
        expected.erase(ids[i + 1]);
        EXPECT_EQ(heard, expected) << names[i + 1][0];
    }
}

// The audio manager lies in the media folder, another than the program's
// own: it takes the engine beside itself by its full path, never a library
// of the engine's name in the current folder (a peer's file saved there).
TEST(KadrelLibraryPaths, TheEngineComesFromBesideTheManagerNeverTheCurrentFolder)
{
    char temp[MAX_PATH] = {}, bin[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    GetModuleFileNameA(nullptr, bin, MAX_PATH);
    const std::string own = std::string(bin).substr(0, std::string(bin).find_last_of('\\') + 1);
    const std::string base =
        std::string(temp) + "kadrel_paths_" + std::to_string(GetCurrentProcessId());
    const std::string program = base + "_program\\", media = base + "_media\\",
                      current = base + "_current\\";
    // Each file: where it comes from, where it goes.
    const std::vector<std::pair<std::string, std::string>> files = {
        {own + "kadrel_path_probe.exe", program + "kadrel_path_probe.exe"},
        {own + "Kadrel.dll", media + "Kadrel.dll"},
        {own + "Ravo.dll", media + "Ravo.dll"},
        {own + "Tamsel.dll", media + "Tamsel.dll"},
        {own + "Ravo.dll", current + "Ravo.dll"}, // planted
    };
    for (const std::string& folder : {program, media, current})
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS)
            << folder;
    for (const auto& file : files)
        ASSERT_TRUE(CopyFileA(file.first.c_str(), file.second.c_str(), FALSE)) << file.second;

    // No backslash before a closing quote, which it would escape.
    CPeerProcess probe;
    ASSERT_TRUE(probe.Start("\"" + program + "kadrel_path_probe.exe\" \"" +
                                media.substr(0, media.size() - 1) + "\"",
                            current.c_str()));
    EXPECT_TRUE(probe.Wait(30000));
    EXPECT_EQ(0u, probe.ExitCode()) << "the manager did not start on the engine beside it";
    std::string engine = probe.Output();
    while (!engine.empty() && (engine.back() == '\n' || engine.back() == '\r'))
        engine.pop_back();
    EXPECT_EQ(0, _stricmp((media + "Ravo.dll").c_str(), engine.c_str()))
        << "the engine taken: \"" << engine << "\"";

    for (const auto& file : files)
        DeleteFileA(file.second.c_str());
    for (const std::string& folder : {program, media, current})
        RemoveDirectoryA(folder.c_str());
}

// The packets the engine made of the captured blocks.
struct PacketCount
{
    std::atomic<unsigned long> count{0};
    static void Callback(void* context, void*, uint8_t*, int)
    {
        ++static_cast<PacketCount*>(context)->count;
    }
};

// Waits (at most 20 s) until a count reaches a value.
bool WaitUntil(const std::function<unsigned long()>& count, unsigned long value)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < 20000; Sleep(10)) {
        if (count() >= value)
            return true;
    }
    return count() >= value;
}

// A participant who does not speak captures for the microphone level only:
// no captured block is processed or coded until the own audio is sent or
// played back locally, and the level still follows the microphone.
TEST(KadrelCapture, BlocksAreCodedOnlyWhileTheOwnAudioIsSentOrPlayedLocally)
{
    char bin[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, bin, MAX_PATH);
    const std::string own = std::string(bin).substr(0, std::string(bin).find_last_of('\\') + 1);
    CToneWaveApi::Tone tone;
    ASSERT_TRUE(CToneWaveApi::ParseTone("440,8000", &tone));
    CToneWaveApi wave(tone);
    CKadrelDevices devices(own, &wave);
    ASSERT_TRUE(devices.Init(0));
    PacketCount packets;
    ASSERT_EQ(
        devices.StartCapture(0, CKadrelManager::PREFERRED_FORMAT, &packets, &PacketCount::Callback),
        1);
    ASSERT_EQ(devices.StartPlay(0), 1);
    auto measured = [&] { return devices.MeasuredBlocks(); };
    auto coded = [&] { return devices.CodedBlocks(); };
    auto made = [&] { return packets.count.load(); };

    ASSERT_TRUE(WaitUntil(measured, 20)) << "the capture runs";
    EXPECT_EQ(coded(), 0u);
    EXPECT_EQ(made(), 0u);
    // A sine of amplitude 8000: level 20, as the engine's meter gives it.
    EXPECT_NEAR(devices.GetCapEnergy(), 20, 3);

    struct Step
    {
        const char* what;
        bool sending;
        int playLocal;
        bool codes;
    } steps[] = {
        {"sending", true, 0, true},
        {"sending stopped", false, 0, false},
        {"own audio played back", false, 1, true},
        {"playback stopped", false, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        devices.SetSending(s.sending);
        devices.SetPlayLocal(s.playLocal);
        // A block in flight when the switch turned may still go either way.
        const unsigned long settled = measured() + coded() + 2;
        ASSERT_TRUE(WaitUntil([&] { return measured() + coded(); }, settled));
        const unsigned long codedBefore = coded(), madeBefore = made();
        const unsigned long measuredBefore = measured();
        const unsigned long blocks = codedBefore + measuredBefore + 25;
        // The meter read as the client reads it, all along: it neither
        // drops nor jumps when the coding starts or stops.
        int lowest = 100, highest = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                const int level = devices.GetCapEnergy();
                lowest = (std::min)(lowest, level);
                highest = (std::max)(highest, level);
                return measured() + coded();
            },
            blocks));
        if (s.codes) {
            EXPECT_GE(coded(), codedBefore + 25);
            EXPECT_GE(made(), madeBefore + 24);
            EXPECT_EQ(measured(), measuredBefore);
        } else {
            EXPECT_EQ(coded(), codedBefore);
            EXPECT_EQ(made(), madeBefore);
            EXPECT_GE(measured(), measuredBefore + 25);
        }
        EXPECT_NEAR(lowest, 20, 3);
        EXPECT_NEAR(highest, 20, 3);
    }
    devices.StopPlay();
    EXPECT_EQ(devices.StopCapture(), 1);
}
