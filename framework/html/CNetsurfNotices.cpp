#include "CNetsurfNotices.h"

#include "CHtmlView.h"

#include <windows.h>

namespace {
struct NOTICE
{
    const char* key; // the core's message key (none: the views' own text)
    const char* text;
};

// The engine's own texts, in both languages (UTF-8).
const NOTICE NOTICES[HTML_NOTICE_COUNT] = {
    {nullptr, u8"网页引擎已停止 (The HTML engine stopped)"},
    {nullptr, u8"一个网页使网页引擎出错，网页引擎已停止。重新启动程序后可再显示网页。\r\n"
              u8"A page made the HTML engine fail; the engine stopped. Restart the program to "
              u8"show pages again."},
    {nullptr, u8"页面嵌套超过 200 层，更深的部分并排显示 (The page nests deeper than 200 levels; "
              u8"the deeper parts are shown side by side)"},
    {nullptr, u8"文本框的文字超过 256 KB，只显示开头 (A text field holds more than 256 KB "
              u8"of text; only its start is shown)"},
    {nullptr, u8"页面的元素超过 20000 个或未关闭的超过 1024 个，只显示前面的部分 (The page has "
              u8"more than 20,000 "
              u8"elements; only its start is shown)"},
    {nullptr, u8"元素的样式超过 256 KB，只使用开头 (An element's style is longer than 256 KB; "
              u8"only its start is used)"},
    {nullptr, u8"样式表的选择器共超过 32768 个或一个超过 16384 个，其后的规则不使用 (Style "
              u8"sheets hold over 32,768 selectors, or one over 16,384; later rules are not used)"},
    {nullptr, u8"页面的文字超过 384 KB 或一段文字超过 128 KB，其余部分不显示 (The page's text is "
              u8"over 384 KB, or one text over 128 KB; the rest is not shown)"},
    {"FetchErrorTitle", u8"页面无法显示 (The page cannot be shown)"},
    // one %s: the core hands the server's name alone
    {"FetchErrorDescription", u8"%s: 页面无法显示 (the page cannot be shown)"},
    {"Backtoprevious", u8"返回 (Back)"},
    {"TryAgain", u8"重试 (Try again)"},
    {"FetchFailedToFinish", u8"页面没有加载完 (The page did not finish loading.)"},
    {"BadRedirect", u8"页面转向自身的次数太多 (The page redirects to itself too often.)"},
    {"ParsingFail", u8"页面无法读取 (The page could not be read.)"},
    {"NoMemory", u8"内存不足，无法显示页面 (Not enough memory to show the page.)"},
    {"Timeout", u8"服务器没有及时回答 (The server did not answer in time.)"},
};

// The longest line the core's message reader takes whole.
const size_t LONGEST_LINE = 500;

std::string Convert(const std::string& text, UINT from, UINT to)
{
    if (text.empty())
        return text;
    const int n = MultiByteToWideChar(from, 0, text.data(), (int)text.size(), NULL, 0);
    if (n <= 0)
        return std::string();
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(from, 0, text.data(), (int)text.size(), &wide[0], n);
    const int m = WideCharToMultiByte(to, 0, wide.data(), n, NULL, 0, NULL, NULL);
    std::string out(m > 0 ? m : 0, '\0');
    if (m > 0)
        WideCharToMultiByte(to, 0, wide.data(), n, &out[0], m, NULL, NULL);
    return out;
}

std::string HostText(HTML_NOTICE which)
{
    IHtmlEngineHost* host = CHtmlView::GetEngineHost();
    return host ? host->NoticeText(which) : std::string();
}

// A page text the core formats with the server's name: its only
// conversion is one %s.
bool OneName(const std::string& text)
{
    int names = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (i + 1 < text.size() && text[i + 1] == 's') {
            ++names;
            ++i;
        } else {
            return false;
        }
    }
    return names == 1;
}
} // namespace

std::string CNetsurfNotices::Text(HTML_NOTICE which)
{
    if (which < 0 || which >= HTML_NOTICE_COUNT)
        return std::string();
    const std::string text = HostText(which);
    return text.empty() ? Convert(NOTICES[which].text, CP_UTF8, CP_ACP) : text;
}

std::string CNetsurfNotices::CoreMessages()
{
    std::string lines;
    for (int i = 0; i < HTML_NOTICE_COUNT; ++i) {
        const NOTICE& notice = NOTICES[i];
        if (!notice.key)
            continue;
        std::string text = Convert(HostText(static_cast<HTML_NOTICE>(i)), CP_ACP, CP_UTF8);
        for (char& c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
        const bool fits = strlen(notice.key) + 1 + text.size() < LONGEST_LINE;
        if (text.empty() || !fits || (i == HTML_NOTICE_ERROR_TEXT && !OneName(text)))
            text = notice.text;
        lines += std::string(notice.key) + ":" + text + "\n";
    }
    return lines;
}
