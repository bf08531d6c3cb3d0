// Pictures: the image readers (BMP, JPEG, TGA), the texture upload, textures loaded by name and
// the framework's own texture set.
#ifndef ZZ_FRAMEWORK_QLXTEXTURES_H
#define ZZ_FRAMEWORK_QLXTEXTURES_H

#include <cstdint>
#include <string>
#include <vector>

// A decoded picture: rows bottom-up (as OpenGL expects), three bytes R, G, B per pixel, and the
// picture's own alpha (one byte per pixel, bottom-up) when the file carries one.
struct TDecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> alpha;
};

// The readers never trust a file: sizes, offsets and lengths are checked before anything is
// read, and a refused file leaves `out` empty and says why in `error`.
bool DecodeBmp(const std::string& bytes, TDecodedImage& out, std::string& error);
bool DecodeJpeg(const std::string& bytes, TDecodedImage& out, std::string& error);
bool DecodeTga(const std::string& bytes, TDecodedImage& out, std::string& error);
bool ReadWholeFile(const std::string& path, std::string& bytes);

// The companion file that carries a picture's alpha: pic.bmp -> pica.bmp (the case of the
// extension is kept), pic.jpg -> pica.bmp.
std::string AlphaFileNameFor(const std::string& fileName);

// One picture on its way into a texture object: decoded into RGB or RGBA rows, bottom-up.
class TTexture {
public:
    // alphaFileName may be empty; alphaWanted asks for an RGBA picture.
    TTexture(int32_t id, const std::string& alphaFileName, bool alphaWanted, const std::string& fileName);

    int32_t Id = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t CentreRed = 0, CentreGreen = 0, CentreBlue = 0;
    std::vector<uint8_t> RgbPixels;
    std::vector<uint8_t> RgbaPixels;

    bool AlphaWanted() const { return alphaWanted_; }
    // True when the picture could not be read and a plain stand-in was made instead.
    bool IsFallback() const { return fallback_; }
    // Lines for the protocol log (missing or refused files, an unusable alpha companion).
    const std::vector<std::string>& Problems() const { return problems_; }
    // The text a user is shown for a damaged BMP picture (empty when none).
    const std::string& UserMessage() const { return userMessage_; }

private:
    void MakeFallback();
    void Convert(const TDecodedImage& colour, const TDecodedImage* alpha, bool recordCentre);

    bool alphaWanted_ = false;
    bool fallback_ = false;
    std::vector<std::string> problems_;
    std::string userMessage_;
};

// Textures loaded by name; entry 0 of both arrays stays empty.
struct TCustomTextureList {
    std::vector<std::string> Names{std::string()};
    std::vector<int32_t> Ids{0};
    int32_t Count = 0;
};

// Icon numbers of element parts, assigned by the texture-set load and read by the renderer.
struct TQLXIconNumbers {
    int32_t standardButton = 0;
    int32_t plainPicture = 0;
    int32_t checkOff = 0, checkOn = 0;
    int32_t arrowBack = 0, arrowForward = 0;
    int32_t spinnerBack = 0, spinnerForward = 0;
    int32_t bar = 0;
    int32_t marker = 0;
    int32_t windowQuit = 0, windowTitle = 0, windowCorner = 0, windowMinimise = 0;
    int32_t helpIcon = 0;
    // Picture by button kind 0..31 (-1: the element's own image).
    int32_t kindPicture[32] = {};
};

// The framework's texture set and everything the loader keeps between calls.
struct TQLXTextureSet {
    int16_t loadPicture0 = 0, loadPicture1 = 0, loadBackground = 0, windowBackground = 0;
    int16_t titlePicture = 0, titlePicture2 = 0;
    int32_t cm1 = 0;
    int32_t cm1Companion[3] = {0, 0, 0};
    int32_t iconSheet = 0;
    int32_t logo = 0, logo2 = 0;
    int32_t symbolSheet = 0;
    int16_t detailPattern = 0;
    // The window surfaces 0..11 (below 0: not loaded).
    int32_t surfaces[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    TCustomTextureList customTextures;
    TQLXIconNumbers icons;
    int32_t rendererValues[2] = {0, 0};

    // Options that steer textures, and their working copies taken at each texture-set load.
    int32_t textureDetailOption = 2;  // 1..3
    int32_t textureFilterOption = 3;  // 1..4
    int32_t detailLevel = 2;          // in force
    int32_t detail3DInForce = 3;
    int32_t colourDepth = 32;
    bool readColourDepthForEffects = false;
    // Set by the display start-up while it sets up its first display mode.
    bool suppressTexturesLoadedEvent = false;

    int32_t highestTextureName = 0;
    // Names handed out without a GL context (headless runs); never below 40.
    int32_t nextHeadlessName = 40;
    // Uploads done (each call that reached the GL upload step); tests read it.
    int32_t uploadCount = 0;
};

// The OpenGL filter constant of a texture-filter setting (1..4), or 0 for any other value.
uint32_t TextureFilterConstant(int setting);

#endif
