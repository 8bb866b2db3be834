#include "CLogText.h"

std::string CLogText::Printable(const std::string& text, size_t most)
{
    std::string out;
    for (char c : text) {
        if (out.size() >= most) {
            out += "...";
            break;
        }
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
    return out;
}
