// What the engine's source files share: the identity an engine answers to.
#pragma once
#include <windows.h>

namespace {
// {6E5C0A61-3D52-4C1B-9A52-2F7E41C0D7A9}: asks an application object for its engine.
const IID IID_NETSURF_ENGINE = {
    0x6e5c0a61, 0x3d52, 0x4c1b, {0x9a, 0x52, 0x2f, 0x7e, 0x41, 0xc0, 0xd7, 0xa9}};
} // namespace
