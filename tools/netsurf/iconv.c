/* iconv over the Windows code-page functions: every conversion goes through
 * UTF-16, one whole character at a time where a block would not fit. */
#include "iconv.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

enum { K_CODEPAGE, K_UTF16LE, K_UTF16BE, K_UCS4LE, K_UCS4BE };

struct side
{
    int kind;
    UINT cp;
    int dbcs;
};

struct conv
{
    struct side from, to;
};

static int same(const char* a, const char* b)
{
    for (; *a && *b; a++, b++) {
        while (*a == '-' || *a == '_')
            a++;
        while (*b == '-' || *b == '_')
            b++;
        if ((*a | 0x20) != (*b | 0x20))
            return 0;
    }
    while (*a == '-' || *a == '_')
        a++;
    while (*b == '-' || *b == '_')
        b++;
    return *a == *b;
}

static int lookup(const char* name, struct side* s)
{
    static const struct
    {
        const char* name;
        int kind;
        UINT cp;
    } table[] = {
        {"UTF-8", K_CODEPAGE, 65001},       {"UTF8", K_CODEPAGE, 65001},
        {"UTF-16", K_UTF16LE, 0},           {"UTF-16LE", K_UTF16LE, 0},
        {"UTF-16BE", K_UTF16BE, 0},         {"UCS-2", K_UTF16BE, 0},
        {"UCS-2LE", K_UTF16LE, 0},          {"UCS-4", K_UCS4BE, 0},
        {"UCS-4BE", K_UCS4BE, 0},           {"UCS-4LE", K_UCS4LE, 0},
        {"UCS-4-INTERNAL", K_UCS4LE, 0},    {"UTF-32", K_UCS4BE, 0},
        {"UTF-32BE", K_UCS4BE, 0},          {"UTF-32LE", K_UCS4LE, 0},
        {"WCHAR_T", K_UTF16LE, 0},          {"GBK", K_CODEPAGE, 936},
        {"GB2312", K_CODEPAGE, 936},        {"CP936", K_CODEPAGE, 936},
        {"GB18030", K_CODEPAGE, 936},       {"EUC-CN", K_CODEPAGE, 936},
        {"X-GBK", K_CODEPAGE, 936},         {"Big5", K_CODEPAGE, 950},
        {"Shift_JIS", K_CODEPAGE, 932},     {"Windows-31J", K_CODEPAGE, 932},
        {"EUC-JP", K_CODEPAGE, 20932},      {"EUC-KR", K_CODEPAGE, 949},
        {"KOI8-R", K_CODEPAGE, 20866},      {"KOI8-U", K_CODEPAGE, 21866},
        {"US-ASCII", K_CODEPAGE, 20127},    {"ASCII", K_CODEPAGE, 20127},
        {"ISO-8859-1", K_CODEPAGE, 28591},  {"LATIN1", K_CODEPAGE, 28591},
        {"ISO-8859-2", K_CODEPAGE, 28592},  {"ISO-8859-3", K_CODEPAGE, 28593},
        {"ISO-8859-4", K_CODEPAGE, 28594},  {"ISO-8859-5", K_CODEPAGE, 28595},
        {"ISO-8859-6", K_CODEPAGE, 28596},  {"ISO-8859-7", K_CODEPAGE, 28597},
        {"ISO-8859-8", K_CODEPAGE, 28598},  {"ISO-8859-9", K_CODEPAGE, 28599},
        {"ISO-8859-13", K_CODEPAGE, 28603}, {"ISO-8859-15", K_CODEPAGE, 28605},
    };
    size_t i;
    char base[64];
    const char* slash = strchr(name, '/');
    size_t n = slash ? (size_t)(slash - name) : strlen(name);
    if (n >= sizeof base)
        return 0;
    memcpy(base, name, n);
    base[n] = 0;
    for (i = 0; i < sizeof table / sizeof table[0]; i++) {
        if (same(base, table[i].name)) {
            s->kind = table[i].kind;
            s->cp = table[i].cp;
            s->dbcs = s->cp == 936 || s->cp == 950 || s->cp == 932 || s->cp == 949;
            return 1;
        }
    }
    /* Windows-1250 .. Windows-1258, CP1252 and the like */
    if ((!_strnicmp(base, "windows-", 8) && atoi(base + 8) >= 874) ||
        (!_strnicmp(base, "cp", 2) && atoi(base + 2) >= 437)) {
        s->kind = K_CODEPAGE;
        s->cp = (UINT)atoi(base + (base[0] == 'c' || base[0] == 'C' ? 2 : 8));
        s->dbcs = 0;
        return IsValidCodePage(s->cp);
    }
    return 0;
}

iconv_t iconv_open(const char* tocode, const char* fromcode)
{
    struct conv* c;
    if (!tocode || !fromcode) {
        errno = EINVAL;
        return (iconv_t)-1;
    }
    c = calloc(1, sizeof *c);
    if (!c) {
        errno = ENOMEM;
        return (iconv_t)-1;
    }
    if (!lookup(tocode, &c->to) || !lookup(fromcode, &c->from)) {
        free(c);
        errno = EINVAL;
        return (iconv_t)-1;
    }
    return c;
}

int iconv_close(iconv_t cd)
{
    if (cd == (iconv_t)-1 || !cd)
        return -1;
    free(cd);
    return 0;
}

/* Length of the character at p in the source encoding: 0 when it is cut
 * off by the end of the input, -1 when it is malformed. */
static int char_length(const struct side* s, const unsigned char* p, size_t n)
{
    switch (s->kind) {
    case K_UTF16LE:
    case K_UTF16BE: {
        unsigned u;
        if (n < 2)
            return 0;
        u = s->kind == K_UTF16LE ? (unsigned)(p[0] | p[1] << 8) : (unsigned)(p[1] | p[0] << 8);
        if (u >= 0xD800 && u < 0xDC00)
            return n < 4 ? 0 : 4;
        return 2;
    }
    case K_UCS4LE:
    case K_UCS4BE:
        return n < 4 ? 0 : 4;
    default:
        break;
    }
    if (s->cp == 65001) {
        int len;
        int i;
        if (p[0] < 0x80)
            return 1;
        if (p[0] >= 0xC2 && p[0] < 0xE0)
            len = 2;
        else if (p[0] >= 0xE0 && p[0] < 0xF0)
            len = 3;
        else if (p[0] >= 0xF0 && p[0] < 0xF5)
            len = 4;
        else
            return -1;
        for (i = 1; i < len; i++) {
            if ((size_t)i >= n)
                return 0;
            if ((p[i] & 0xC0) != 0x80)
                return -1;
        }
        return len;
    }
    if (s->dbcs && IsDBCSLeadByteEx(s->cp, p[0]))
        return n < 2 ? 0 : 2;
    return 1;
}

/* One source character to UTF-16 units; the count, or -1 when malformed. */
static int decode(const struct side* s, const unsigned char* p, int len, WCHAR* w)
{
    switch (s->kind) {
    case K_UTF16LE:
        w[0] = (WCHAR)(p[0] | p[1] << 8);
        if (len == 4)
            w[1] = (WCHAR)(p[2] | p[3] << 8);
        return len / 2;
    case K_UTF16BE:
        w[0] = (WCHAR)(p[1] | p[0] << 8);
        if (len == 4)
            w[1] = (WCHAR)(p[3] | p[2] << 8);
        return len / 2;
    case K_UCS4LE:
    case K_UCS4BE: {
        uint32_t u = s->kind == K_UCS4LE ? (uint32_t)p[0] | (uint32_t)p[1] << 8 |
                                               (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24
                                         : (uint32_t)p[3] | (uint32_t)p[2] << 8 |
                                               (uint32_t)p[1] << 16 | (uint32_t)p[0] << 24;
        if (u > 0x10FFFF || (u >= 0xD800 && u < 0xE000))
            return -1;
        if (u >= 0x10000) {
            u -= 0x10000;
            w[0] = (WCHAR)(0xD800 + (u >> 10));
            w[1] = (WCHAR)(0xDC00 + (u & 0x3FF));
            return 2;
        }
        w[0] = (WCHAR)u;
        return 1;
    }
    default: {
        int got = MultiByteToWideChar(s->cp, s->cp == 65001 ? MB_ERR_INVALID_CHARS : 0,
                                      (const char*)p, len, w, 2);
        return got > 0 ? got : -1;
    }
    }
}

/* UTF-16 units to the target encoding; bytes written, -1 when they do not
 * fit, -2 when the target cannot show the character. */
static int encode(const struct side* s, const WCHAR* w, int units, unsigned char* out, size_t room)
{
    int i;
    switch (s->kind) {
    case K_UTF16LE:
    case K_UTF16BE:
        if (room < (size_t)units * 2)
            return -1;
        for (i = 0; i < units; i++) {
            unsigned char lo = (unsigned char)(w[i] & 0xFF), hi = (unsigned char)(w[i] >> 8);
            out[2 * i] = s->kind == K_UTF16LE ? lo : hi;
            out[2 * i + 1] = s->kind == K_UTF16LE ? hi : lo;
        }
        return units * 2;
    case K_UCS4LE:
    case K_UCS4BE: {
        uint32_t u = w[0];
        if (units == 2)
            u = 0x10000 + ((uint32_t)(w[0] - 0xD800) << 10) + (w[1] - 0xDC00);
        if (room < 4)
            return -1;
        for (i = 0; i < 4; i++)
            out[s->kind == K_UCS4LE ? i : 3 - i] = (unsigned char)(u >> (8 * i));
        return 4;
    }
    default: {
        char tmp[8];
        BOOL lost = FALSE;
        int n = WideCharToMultiByte(s->cp, 0, w, units, tmp, sizeof tmp, NULL,
                                    s->cp == 65001 ? NULL : &lost);
        if (n <= 0 || lost)
            return -2;
        if ((size_t)n > room)
            return -1;
        memcpy(out, tmp, (size_t)n);
        return n;
    }
    }
}

size_t iconv(iconv_t cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft)
{
    struct conv* c = cd;
    if (!c || cd == (iconv_t)-1) {
        errno = EBADF;
        return (size_t)-1;
    }
    if (!inbuf || !*inbuf)
        return 0; /* no shift state to reset */
    while (*inbytesleft > 0) {
        const unsigned char* p = (const unsigned char*)*inbuf;
        WCHAR w[2];
        int units, wrote;
        int len;
        /* plain ASCII passes through every code page to UTF-8 as it is */
        if (p[0] < 0x80 && c->from.kind == K_CODEPAGE && c->to.kind == K_CODEPAGE &&
            c->to.cp == 65001) {
            if (*outbytesleft < 1) {
                errno = E2BIG;
                return (size_t)-1;
            }
            *(*outbuf)++ = (char)p[0];
            (*outbytesleft)--;
            (*inbuf)++;
            (*inbytesleft)--;
            continue;
        }
        len = char_length(&c->from, p, *inbytesleft);
        if (len == 0) {
            errno = EINVAL;
            return (size_t)-1;
        }
        if (len < 0 || (units = decode(&c->from, p, len, w)) < 0) {
            errno = EILSEQ;
            return (size_t)-1;
        }
        wrote = encode(&c->to, w, units, (unsigned char*)*outbuf, *outbytesleft);
        if (wrote == -1) {
            errno = E2BIG;
            return (size_t)-1;
        }
        if (wrote == -2) {
            errno = EILSEQ;
            return (size_t)-1;
        }
        *inbuf += len;
        *inbytesleft -= (size_t)len;
        *outbuf += wrote;
        *outbytesleft -= (size_t)wrote;
    }
    return 0;
}
