#include "platform/core/AnsiCodePage.h"

#include <iconv.h>

#include <cerrno>

namespace AnsiCodePage {
namespace {

// One conversion with a replacement for every input byte sequence that cannot
// be converted. iconv is used one character at a time only on the error path.
std::string Convert(const char *to, const char *from, std::string_view in, std::string_view replacement,
                    size_t badStep)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in);  // no converter: pass bytes through unchanged
    std::string out;
    out.resize(in.size() * 4 + 16);
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    size_t written = 0;
    while (srcLeft > 0) {
        char *dst = out.data() + written;
        size_t dstLeft = out.size() - written;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        written = out.size() - dstLeft;
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: an unconvertible or incomplete sequence. Replace it
        // and skip one character's worth of input.
        if (out.size() - written < replacement.size())
            out.resize(out.size() * 2 + replacement.size());
        out.replace(written, replacement.size(), replacement);
        written += replacement.size();
        size_t step = badStep;
        if (badStep == 0) {
            // UTF-8 input: skip the offending byte and any continuation bytes
            // that belong to it, so one bad character gives one replacement.
            step = 1;
            while (step < srcLeft && (static_cast<unsigned char>(src[step]) & 0xC0) == 0x80)
                ++step;
        }
        if (step > srcLeft)
            step = srcLeft;
        src += step;
        srcLeft -= step;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset shift state
    }
    iconv_close(cd);
    out.resize(written);
    return out;
}

}  // namespace

std::string FromUtf8(std::string_view utf8)
{
    return Convert("CP949", "UTF-8", utf8, "?", 0);
}

std::string ToUtf8(std::string_view ansi)
{
    return Convert("UTF-8", "CP949", ansi, "\xEF\xBF\xBD", 1);
}

std::string TruncateAnsi(std::string_view ansi, size_t maxBytes)
{
    if (ansi.size() <= maxBytes)
        return std::string(ansi);
    size_t i = 0;
    while (i < maxBytes) {
        unsigned char c = static_cast<unsigned char>(ansi[i]);
        size_t len = c >= 0x81 && c <= 0xFE ? 2 : 1;  // CP949 lead bytes
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return std::string(ansi.substr(0, i));
}

}  // namespace AnsiCodePage
