#pragma once
#include <windows.h>

struct plotter_table;

// The HTML engine's drawing (the core's plotter table) with the GDI into
// one device context, which the redraw passes along.
class CNetsurfPlotter
{
public:
    explicit CNetsurfPlotter(HDC dc) : m_dc(dc) {}
    static const plotter_table* Table();
    HDC Dc() const { return m_dc; }

private:
    HDC m_dc;
};
