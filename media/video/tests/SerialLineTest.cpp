// The serial pan-tilt cameras on a real serial line: the test environment's
// line (tools/serial-line.py) joins the port the cameras open (COM2) to a far
// end this test reads and answers (COM8). The models of the model table are
// steered from the camera panel's buttons, pressed and released as a user
// does; the two back-ends no model row chooses are called directly.
#include <gtest/gtest.h>

#include "CClientSettings.h"
#include "CHexSerialCamera.h"
#include "CSerialCamera.h"
#include "CSerialFarEnd.h"
#include "CTestKit.h"
#include "CameraModels.h"
#include "MediaVideoResource.h"
#include "VideoControl_Dlg.h"
#include "VideoTestKit.h"

#include <memory>
#include <string>
#include <vector>

using namespace videotest;

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes Ascii(const char* text, size_t length)
{
    return Bytes(reinterpret_cast<const uint8_t*>(text),
                 reinterpret_cast<const uint8_t*>(text) + length);
}

// One press of a button and its release: the bytes each writes on the line,
// and what the camera answers after the press (empty: nothing).
struct Press
{
    UINT button;
    const char* pressed;
    const char* released;
    const char* answer;
};

struct Model
{
    int type;
    int row; // its row of the model table, -1 for none
    std::vector<Press> presses;
};

const char* const kViscaAnswer = "9041FF9051FF"; // acknowledged, then done
const char* const kVcAnswer = "FF3030000000EF";

const Model kModels[] = {
    {0,
     0,
     {{IDC_CAMERA_LEFT, "8101060103100103FF00", "8101060110100303FF00", kViscaAnswer},
      {IDC_CAMERA_UP, "8101060103030301FF00", "8101060110100303FF00", kViscaAnswer},
      {IDC_CAMERA_ZOOM_IN, "8101040702FF00", "8101040700FF00", kViscaAnswer},
      {IDC_CAMERA_ZOOM_OUT, "8101040703FF00", "8101040700FF00", ""}}},
    {4,
     2,
     {{IDC_CAMERA_RIGHT, "FA04000060005E", "FA01000000007B", ""},
      {IDC_CAMERA_DOWN, "FA02000060005C", "FA01000000007B", ""},
      {IDC_CAMERA_ZOOM_IN, "FA0C0000600066", "FA01000000007B", ""}}},
    {6,
     3,
     {{IDC_CAMERA_LEFT, "FF3030009030EFFF303000A031EFFF3030005332EF",
       "FF3030005330EFFF3030009031EF", kVcAnswer},
      {IDC_CAMERA_ZOOM_OUT, "FF3030009030EFFF303000A031EFFF303000A231EF",
       "FF303000A230EFFF3030009031EF", kVcAnswer}}},
    {5,
     -1,
     {{IDC_CAMERA_LEFT, "FF000004200024", "FF000000000000", ""},
      {IDC_CAMERA_DOWN, "FF000010002030", "FF000000000000", ""},
      {IDC_CAMERA_ZOOM_IN, "FF000400000004", "FF000000000000", ""}}},
};

struct SerialLine : ::testing::Test
{
    CTopWindow top;
    CTestHost host;
    CMeeting meeting{1001, 2};
    CSerialFarEnd farEnd;
    unsigned savedType = 0, savedPort = 0;

    void SetUp() override
    {
        ASSERT_TRUE(farEnd.Open()) << "the test environment's serial line: " << farEnd.Why();
        ASSERT_TRUE(top.Make(200, 200));
        savedType = g_Settings.cameraType;
        savedPort = g_Settings.videoControlPort;
    }
    void TearDown() override
    {
        g_Settings.cameraType = savedType;
        g_Settings.videoControlPort = savedPort;
    }
    // Bytes the far end reads: as many as expected, at most a minute.
    std::string Line(const std::string& expected)
    {
        return CSerialFarEnd::Hex(farEnd.Read(expected.size() / 2, 60000));
    }
    static int Queued(CCameraController* controller)
    {
        CSerialControl* control = static_cast<CSerialCamera*>(controller)->GetControl();
        return control ? control->GetInBufferCount() : -1;
    }
    // Waits until the near port holds count bytes the camera sent.
    static bool Arrived(CCameraController* controller, int count)
    {
        return CTestKit::PumpUntil([&] { return Queued(controller) == count; }, 60000);
    }
};

void Call(CCameraController* camera, UINT button)
{
    switch (button) {
    case IDC_CAMERA_LEFT:
        camera->Left();
        break;
    case IDC_CAMERA_RIGHT:
        camera->Right();
        break;
    case IDC_CAMERA_UP:
        camera->Up();
        break;
    case IDC_CAMERA_DOWN:
        camera->Down();
        break;
    case IDC_CAMERA_ZOOM_IN:
        camera->ZoomIn();
        break;
    case IDC_CAMERA_ZOOM_OUT:
        camera->ZoomOut();
        break;
    default:
        camera->Stop();
        break;
    }
}

} // namespace

// Each model's frames for each press and release, as the far end reads them;
// the answers its camera gives are taken in (the VC-C50i reads each back
// after its next write) and change none of the frames that follow.
TEST_F(SerialLine, EachModelWritesItsFramesAndTakesItsAnswers)
{
    for (const Model& model : kModels) {
        SCOPED_TRACE("controller type " + std::to_string(model.type));
        std::unique_ptr<VideoControl_Dlg> panel;
        std::unique_ptr<CCameraController> own;
        CCameraController* camera = nullptr;
        if (model.row >= 0) {
            g_Settings.cameraType = (unsigned)model.row;
            g_Settings.videoControlPort = CSerialFarEnd::NEAR_PORT;
            panel.reset(new VideoControl_Dlg);
            panel->SetCreateController(TRUE);
            ASSERT_TRUE(panel->Create(&top));
            panel->ShowWindow(SW_SHOWNOACTIVATE);
            host.panel = panel.get();
            camera = panel->GetController();
        } else {
            own.reset(MakeCameraBackEnd(model.type));
            ASSERT_TRUE(own && own->Create(&top));
            own->Open(CSerialFarEnd::NEAR_PORT);
            camera = own.get();
        }
        ASSERT_NE(nullptr, camera);
        ASSERT_TRUE(static_cast<CSerialCamera*>(camera)->GetControl()->GetPortOpen())
            << "COM" << CSerialFarEnd::NEAR_PORT << " not open";
        // Answers an earlier camera left unread on the line.
        const int unread = Queued(camera);
        int answered = 0;
        for (const Press& press : model.presses) {
            SCOPED_TRACE("button " + std::to_string(press.button));
            if (panel) {
                HWND button = panel->GetDlgItem(press.button)->m_hWnd;
                CTestKit::PostMouse(button, WM_LBUTTONDOWN, CPoint(3, 3), MK_LBUTTON);
                ASSERT_TRUE(
                    CTestKit::PumpUntil([&] { return panel->GetHeldCommand() > 0; }, 30000));
            } else {
                Call(camera, press.button);
            }
            EXPECT_EQ(press.pressed, Line(press.pressed));
            const Bytes answer = CSerialFarEnd::FromHex(press.answer);
            if (!answer.empty()) {
                ASSERT_TRUE(farEnd.Write(answer));
                answered += (int)answer.size();
                ASSERT_TRUE(
                    Arrived(camera, model.type == 6 ? (int)answer.size() : unread + answered))
                    << Queued(camera) << " bytes of the camera's answers at the near end";
            }
            if (panel) {
                HWND button = panel->GetDlgItem(press.button)->m_hWnd;
                CTestKit::PostMouse(button, WM_LBUTTONUP, CPoint(3, 3));
                ASSERT_TRUE(
                    CTestKit::PumpUntil([&] { return panel->GetHeldCommand() < 0; }, 30000));
                CTestKit::PumpPending();
            } else {
                camera->Stop();
            }
            EXPECT_EQ(press.released, Line(press.released));
            // The VC-C50i has read its camera's answer; the others leave
            // theirs unread on the line.
            if (model.type == 6) {
                EXPECT_EQ(0, Queued(camera));
            }
        }
        if (panel) {
            host.panel = nullptr;
            panel->DestroyWindow();
        }
    }
    EXPECT_EQ("", CSerialFarEnd::Hex(farEnd.ReadNow())) << "bytes no press made";
}

// The ASCII-hex camera's request and its answer: the reply that came before
// the request is checked by its checksum; a longer one is kept to its status
// byte; none at all is no success.
TEST_F(SerialLine, AsciiCameraChecksTheAnswerOnTheLine)
{
    std::unique_ptr<CCameraController> owned(MakeCameraBackEnd(3));
    ASSERT_TRUE(owned && owned->Create(&top));
    owned->Open(CSerialFarEnd::NEAR_PORT);
    CHexSerialCamera* camera = static_cast<CHexSerialCamera*>(owned.get());
    ASSERT_TRUE(camera->GetControl()->GetPortOpen());
    const Bytes zoomIn = Ascii("*00750200B8", 11);
    const Bytes left = Ascii("*006\x03"
                             "002\x00"
                             "55",
                             11);
    struct Case
    {
        UINT button;
        Bytes request;
        Bytes answer;
        BOOL result;
        size_t kept;
    } cases[] = {
        {IDC_CAMERA_ZOOM_IN, zoomIn, zoomIn, TRUE, 11},                    // its own checksum
        {IDC_CAMERA_ZOOM_IN, zoomIn, Ascii("*00750200B9", 11), FALSE, 11}, // last digit wrong
        {IDC_CAMERA_LEFT, left, Ascii("A00750200B8", 11), FALSE, 11},      // first byte wrong
        {IDC_CAMERA_LEFT, left, Ascii("*00750200B8OK", 13), TRUE, 11},     // ten and a status byte
        {IDC_CAMERA_ZOOM_IN, zoomIn, Ascii("*007", 4), FALSE, 4},          // cut short
        {IDC_CAMERA_ZOOM_IN, zoomIn, Bytes(), FALSE, 0},                   // no answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer.begin(), c.answer.end()));
        if (!c.answer.empty()) {
            ASSERT_TRUE(farEnd.Write(c.answer));
            ASSERT_TRUE(Arrived(camera, (int)c.answer.size()));
        }
        BOOL result = c.button == IDC_CAMERA_LEFT ? camera->Left() : camera->ZoomIn();
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.kept, camera->GetReply().size());
        EXPECT_EQ(CSerialFarEnd::Hex(c.request), Line(CSerialFarEnd::Hex(c.request)));
        EXPECT_EQ(0, Queued(camera));
    }
    // The stop request goes out when the camera is let go.
    owned.reset();
    EXPECT_EQ(CSerialFarEnd::Hex(Ascii("*00750900BF", 11)),
              CSerialFarEnd::Hex(farEnd.Read(11, 60000)));
}
