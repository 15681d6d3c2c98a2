// Draws the example GIF that a new installation's snippets start with, and writes it as a C++
// header holding its Base64 text. Run by the build; takes the header's path.
//
// 64 × 64 pixels, four colours (black and one green), eight frames of 8/100 s looping forever:
// a full first frame, then seven 29 × 29 patches of a green ball that rises and falls back.

#include <gif_lib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int canvas = 64;
constexpr int patch = 29;
constexpr int patchX = 18;
constexpr int patchYs[] = {31, 24, 19, 18, 19, 24, 31};

int writeToVector(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* out = static_cast<std::vector<unsigned char>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

// A ball of diameter 21 centred in a patch-sized square.
bool inBall(int x, int y)
{
    const int dx = 2 * x - (patch - 1);
    const int dy = 2 * y - (patch - 1);
    return dx * dx + dy * dy <= 21 * 21;
}

bool putControl(GifFileType* gif, int disposal)
{
    GraphicsControlBlock control{};
    control.DisposalMode = disposal;
    control.DelayTime = 8;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK;
}

bool putFrame(GifFileType* gif, int left, int top, int width, int height,
              const std::vector<GifPixelType>& pixels, int disposal)
{
    if (!putControl(gif, disposal) ||
        EGifPutImageDesc(gif, left, top, width, height, false, nullptr) != GIF_OK)
        return false;
    for (int row = 0; row < height; ++row) {
        auto* line = const_cast<GifPixelType*>(pixels.data() + row * width);
        if (EGifPutLine(gif, line, width) != GIF_OK)
            return false;
    }
    return true;
}

std::vector<unsigned char> drawGif()
{
    std::vector<unsigned char> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, writeToVector, &error);
    if (!gif)
        return {};
    EGifSetGifVersion(gif, true);
    GifColorType colours[4] = {{0, 0, 0}, {0x00, 0xFF, 0x95}, {0, 0, 0}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    bool ok = EGifPutScreenDesc(gif, canvas, canvas, 2, 0, map) == GIF_OK;
    GifFreeMapObject(map);

    // Loop forever: the application extension "NETSCAPE2.0" with a loop count of 0.
    const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loop[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;

    std::vector<GifPixelType> first(canvas * canvas, 0);
    for (int y = 0; y < patch; ++y)
        for (int x = 0; x < patch; ++x)
            if (inBall(x, y))
                first[(patchYs[0] + y) * canvas + patchX + x] = 1;
    ok = ok && putFrame(gif, 0, 0, canvas, canvas, first, DISPOSE_BACKGROUND);

    std::vector<GifPixelType> ball(patch * patch, 0);
    for (int y = 0; y < patch; ++y)
        for (int x = 0; x < patch; ++x)
            ball[y * patch + x] = inBall(x, y) ? 1 : 0;
    for (int top : patchYs)
        ok = ok && putFrame(gif, patchX, top, patch, patch, ball, DISPOSE_BACKGROUND);

    if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
        return {};
    return bytes;
}

std::string base64(const std::vector<unsigned char>& bytes)
{
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned value = (bytes[i] << 16) | ((i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8) |
                               (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(value >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[value & 63] : '=';
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <header>\n", argv[0]);
        return 2;
    }
    const auto gif = drawGif();
    if (gif.empty()) {
        std::fprintf(stderr, "the example GIF could not be drawn\n");
        return 1;
    }
    const std::string text = base64(gif);
    FILE* out = std::fopen(argv[1], "w");
    if (!out)
        return 1;
    std::fprintf(out, "// Drawn by DrawExampleGif at build time.\n#pragma once\n");
    std::fprintf(out, "inline constexpr char kavoListExampleGIFBase64Text[] =\n");
    // Lines of 76 characters; the reader removes the line breaks before decoding.
    for (size_t i = 0; i < text.size(); i += 76)
        std::fprintf(out, "    \"%s\\n\"\n", text.substr(i, 76).c_str());
    std::fprintf(out, "    \"\";\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
