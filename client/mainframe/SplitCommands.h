#pragma once
#include <cstdint>

#include "MainFrameResource.h"

// The split commands of the menu and the split popup: the video split
// count, and whether the window then fills the screen.
struct SPLIT_COMMAND
{
    unsigned id;
    uint8_t count;
    bool fullScreen;
};

inline constexpr SPLIT_COMMAND kSplitCommands[] = {
    {ID_SPLIT_4, 4, false},       {ID_SPLIT_6, 6, false},       {ID_SPLIT_8, 8, false},
    {ID_SPLIT_9, 9, false},       {ID_SPLIT_12, 12, false},     {ID_SPLIT_16, 16, false},
    {ID_SPLIT_25, 25, false},     {ID_SPLIT_4_FULL, 4, true},   {ID_SPLIT_9_FULL, 9, true},
    {ID_SPLIT_16_FULL, 16, true}, {ID_SPLIT_25_FULL, 25, true},
};
