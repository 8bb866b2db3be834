#pragma once
#include <cstddef>
#include <string>

// Text that another participant chose (a file name, an address) as a log
// line or a notice shows it: a line break or any other control character
// becomes '?', so that the text cannot start a line of its own or hide
// what follows, and a long text is cut.
class CLogText
{
public:
    enum : size_t { MOST = 200 };

    // At most `most` characters of text, then "..." when there was more.
    static std::string Printable(const std::string& text, size_t most = MOST);
};
