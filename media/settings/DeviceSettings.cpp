#include "DeviceSettings.h"

#include "CClientSettings.h"

#include <cstdio>

DEVICE_SETTINGS DEVICE_SETTINGS::From(const CClientSettings& s)
{
    DEVICE_SETTINGS d = {};
    d.AudioCapture = s.audioCapture;
    d.AudioPlay = s.audioPlay;
    d.AudioFormat = s.audioFormat;
    d.PlayLocal = s.playLocal;
    d.Denoise = s.denoise;
    d.FECType = s.fecType;
    d.AutoFEC = s.autoFec;
    d.ASC = s.asc;
    d.AEC = s.aec;
    d.AGC = s.agc;
    d.AutoVolume = s.autoVolume;
    d.VideoCaptureDev = s.videoCaptureDev;
    d.VideoEncoder = s.videoEncoder;
    d.VideoEncodeMode = s.videoEncodeMode;
    d.VideoInput = s.videoInput;
    d.VideoControlPort = s.videoControlPort;
    d.CameraType = s.cameraType;
    d.BitRate = s.bitRate;
    d.VideoSize = s.videoSize;
    d.EnableImgFilter = s.enableImgFilter;
    d.UserOverlay = s.userOverlay;
    d.PollingTime = s.pollingTime;
    return d;
}

void DEVICE_SETTINGS::To(CClientSettings& s) const
{
    s.audioCapture = AudioCapture;
    s.audioPlay = AudioPlay;
    s.audioFormat = (uint8_t)AudioFormat;
    s.playLocal = PlayLocal;
    s.denoise = Denoise;
    s.fecType = FECType;
    s.autoFec = AutoFEC;
    s.asc = ASC;
    s.aec = AEC;
    s.agc = AGC;
    s.autoVolume = AutoVolume;
    s.videoCaptureDev = VideoCaptureDev;
    s.videoEncoder = VideoEncoder;
    s.videoEncodeMode = VideoEncodeMode;
    s.videoInput = VideoInput;
    s.videoControlPort = VideoControlPort;
    s.cameraType = CameraType;
    s.bitRate = BitRate;
    s.videoSize = VideoSize;
    s.enableImgFilter = EnableImgFilter;
    s.userOverlay = UserOverlay;
    s.pollingTime = PollingTime;
}

void VideoSizeOf(uint32_t index, int* width, int* height)
{
    static const int sizes[7][2] = {{160, 120}, {176, 144}, {320, 240}, {352, 288},
                                    {640, 480}, {704, 576}, {720, 576}};
    if (index > 6)
        index = 2;
    *width = sizes[index][0];
    *height = sizes[index][1];
}

std::string DescribeChanges(const DEVICE_SETTINGS& from, const DEVICE_SETTINGS& to)
{
    typedef uint32_t DEVICE_SETTINGS::*Field;
    static const struct
    {
        const char* name;
        Field field;
    } kFields[] = {
        {"AudioCapture", &DEVICE_SETTINGS::AudioCapture},
        {"AudioPlay", &DEVICE_SETTINGS::AudioPlay},
        {"AudioFormat", &DEVICE_SETTINGS::AudioFormat},
        {"PlayLocal", &DEVICE_SETTINGS::PlayLocal},
        {"Denoise", &DEVICE_SETTINGS::Denoise},
        {"FECType", &DEVICE_SETTINGS::FECType},
        {"AutoFEC", &DEVICE_SETTINGS::AutoFEC},
        {"ASC", &DEVICE_SETTINGS::ASC},
        {"AEC", &DEVICE_SETTINGS::AEC},
        {"AGC", &DEVICE_SETTINGS::AGC},
        {"AutoVolume", &DEVICE_SETTINGS::AutoVolume},
        {"VideoCaptureDev", &DEVICE_SETTINGS::VideoCaptureDev},
        {"VideoEncoder", &DEVICE_SETTINGS::VideoEncoder},
        {"VideoEncodeMode", &DEVICE_SETTINGS::VideoEncodeMode},
        {"VideoInput", &DEVICE_SETTINGS::VideoInput},
        {"VideoControlPort", &DEVICE_SETTINGS::VideoControlPort},
        {"CameraType", &DEVICE_SETTINGS::CameraType},
        {"BitRate", &DEVICE_SETTINGS::BitRate},
        {"VideoSize", &DEVICE_SETTINGS::VideoSize},
        {"EnableImgFilter", &DEVICE_SETTINGS::EnableImgFilter},
        {"UserOverlay", &DEVICE_SETTINGS::UserOverlay},
        {"PollingTime", &DEVICE_SETTINGS::PollingTime},
    };
    static_assert(sizeof(kFields) / sizeof(kFields[0]) == sizeof(DEVICE_SETTINGS) / 4,
                  "one name per field");
    std::string text;
    for (const auto& f : kFields) {
        if (from.*f.field == to.*f.field)
            continue;
        char item[64];
        snprintf(item, sizeof item, "%s %u->%u", f.name, (unsigned)(from.*f.field),
                 (unsigned)(to.*f.field));
        if (!text.empty())
            text += ", ";
        text += item;
    }
    return text;
}
