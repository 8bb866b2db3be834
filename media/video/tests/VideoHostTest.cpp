// The main window's operations of the video windows' host have no body of
// their own: a host that leaves one out does not compile, where a default
// would quietly do nothing in the running program.
#include <gtest/gtest.h>

#include "CVideoHost.h"

#include <type_traits>

namespace {

// Each supplies one operation of a host (virtual: together they make one).
struct Recording : virtual CVideoHost
{
    bool IsRecording() override { return false; }
};
struct FullScreenUser : virtual CVideoHost
{
    bool GetFullScreenVideoUser(uint32_t*) override { return false; }
};
struct FullScreen : virtual CVideoHost
{
    void ShowUserFullScreen(uint32_t, BOOL) override {}
};
struct LeaveFull : virtual CVideoHost
{
    void LeaveFullScreen() override {}
};
struct BigUser : virtual CVideoHost
{
    void SetBigVideoUser(uint32_t) override {}
};
struct FirstUser : virtual CVideoHost
{
    void SetFirstVideoUser(uint32_t) override {}
};
struct BigWindow : virtual CVideoHost
{
    CWnd* GetBigVideoWindow() override { return nullptr; }
};
struct LocalVideo : virtual CVideoHost
{
    CDlgLocalVideo* GetLocalVideo() override { return nullptr; }
};
struct CameraPanel : virtual CVideoHost
{
    VideoControl_Dlg* GetCameraPanel() override { return nullptr; }
};
struct VideoWall : virtual CVideoHost
{
    CDlgRight* GetVideoWall() override { return nullptr; }
};
struct Refresh : virtual CVideoHost
{
    void RefreshUser(uint32_t) override {}
};
struct OwnSettings : virtual CVideoHost
{
    void ShowDeviceDialog() override {}
};
struct RemoteSettings : virtual CVideoHost
{
    void ShowRemoteDeviceDialog(uint32_t) override {}
};

// Stands where the left-out operation would be (one per operation, so that
// no base comes twice).
template <class Operation>
struct LeftOut
{};
template <class Skip, class Operation>
using Part = typename std::conditional<std::is_same<Skip, Operation>::value, LeftOut<Operation>,
                                       Operation>::type;

// A host with every operation but Skip (void: with all of them).
template <class Skip>
struct HostWithout : Part<Skip, Recording>,
                     Part<Skip, FullScreenUser>,
                     Part<Skip, FullScreen>,
                     Part<Skip, LeaveFull>,
                     Part<Skip, BigUser>,
                     Part<Skip, FirstUser>,
                     Part<Skip, BigWindow>,
                     Part<Skip, LocalVideo>,
                     Part<Skip, CameraPanel>,
                     Part<Skip, VideoWall>,
                     Part<Skip, Refresh>,
                     Part<Skip, OwnSettings>,
                     Part<Skip, RemoteSettings>
{};

} // namespace

TEST(VideoHost, AHostWithoutOneOfTheMainWindowsOperationsDoesNotCompile)
{
    static_assert(!std::is_abstract<HostWithout<void>>::value,
                  "the operations above are all a host must supply");
    // Each left out, the host cannot be made: a body of its own in
    // CVideoHost would let a host that forgot it quietly do nothing.
    static_assert(std::is_abstract<HostWithout<Recording>>::value,
                  "IsRecording has a body in CVideoHost");
    static_assert(std::is_abstract<HostWithout<FullScreenUser>>::value,
                  "GetFullScreenVideoUser has a body in CVideoHost");
    static_assert(std::is_abstract<HostWithout<FullScreen>>::value,
                  "ShowUserFullScreen has a body in CVideoHost");
    static_assert(std::is_abstract<HostWithout<LeaveFull>>::value,
                  "LeaveFullScreen has a body in CVideoHost");
    static_assert(std::is_abstract<HostWithout<BigUser>>::value,
                  "SetBigVideoUser has a body in CVideoHost");
    static_assert(std::is_abstract<HostWithout<FirstUser>>::value,
                  "SetFirstVideoUser has a body in CVideoHost");
    static_assert(std::is_abstract<HostWithout<BigWindow>>::value,
                  "GetBigVideoWindow has a body in CVideoHost");
    static_assert(std::is_abstract<HostWithout<LocalVideo>>::value,
                  "GetLocalVideo has a body in CVideoHost");
    static_assert(std::is_abstract<HostWithout<CameraPanel>>::value,
                  "GetCameraPanel has a body in CVideoHost");
    static_assert(std::is_abstract<HostWithout<VideoWall>>::value,
                  "GetVideoWall has a body in CVideoHost");
    static_assert(std::is_abstract<HostWithout<Refresh>>::value,
                  "RefreshUser has a body in CVideoHost");
    static_assert(std::is_abstract<HostWithout<OwnSettings>>::value,
                  "ShowDeviceDialog has a body in CVideoHost");
    static_assert(std::is_abstract<HostWithout<RemoteSettings>>::value,
                  "ShowRemoteDeviceDialog has a body in CVideoHost");
    // Such a host is whole once all are given.
    HostWithout<void> host;
    EXPECT_FALSE(host.IsRecording());
    EXPECT_EQ(nullptr, host.GetVideoWall());
}
