// plat::loadimage: embedded PNG -> RGBA texture, kept for the whole run. Only the header is read at
// load: the texture is made when the image is first drawn, so start-up does not decode icons the
// first frame never shows. A scaled window takes the
// image drawn at the nearest scale at or above its own (NAME@2x.png, NAME@3x.png) and makes it the
// size it shows at, so that every texel meets one screen pixel.
#include "platform/sdl/images.h"

#include <cmath>
#include <vector>

#include "platform/embedded.h"
#include "platform/platform.h"
#include "platform/sdl/png_decode.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/resample.h"
#include "platform/sdl/window.h"

namespace sdlbackend {

namespace {

std::vector<LoadedImage> images;

const EmbeddedFile* drawnat(const std::string& name, int scale) {
    if (scale == 1) return findembedded(name);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return nullptr;
    return findembedded(name.substr(0, dot) + "@" + std::to_string(scale) + "x" + name.substr(dot));
}

bool decode(const EmbeddedFile* file, Picture& picture) {
    std::string error;
    if (decodepng(file->data, file->size, picture, error)) return true;
    plat::errorline("nubo platform: image \"" + std::string(file->name) + "\" unreadable: " + error);
    return false;
}

// The texture of the image at the scale: from its drawing at the nearest scale at or above it, made
// the size it shows at; else the plain drawing, which the GL stretches.
void maketextureat(LoadedImage& image, const Picture& plain, float scale) {
    Picture picture = plain;
    if (scale != 1)
        for (int drawn = static_cast<int>(std::ceil(scale)); drawn <= 3; drawn++) {
            const EmbeddedFile* file = drawnat(image.name, drawn);
            Picture larger;
            if (file && decode(file, larger)) {
                picture = std::move(larger);
                break;
            }
        }
    image.screenwidth = std::max(1, static_cast<int>(std::lround(image.width * scale)));
    image.screenheight = std::max(1, static_cast<int>(std::lround(image.height * scale)));
    if (picture.width >= image.screenwidth && picture.height >= image.screenheight)
        picture = resample(picture, image.screenwidth, image.screenheight);
    image.texture = maketexture(picture.rgba.data(), picture.width, picture.height);
}

}  // namespace

const LoadedImage* findimage(int id) {
    if (id < 0 || id >= static_cast<int>(images.size())) return nullptr;
    LoadedImage& image = images[static_cast<std::size_t>(id)];
    if (!image.made && !image.unreadable) {
        Picture plain;
        if (decode(findembedded(image.name), plain) && plain.width == image.width && plain.height == image.height) {
            maketextureat(image, plain, windowscale());
            image.made = true;
        } else {
            image.unreadable = true;
        }
    }
    return image.unreadable ? nullptr : &image;
}

void scaleimages() {
    for (LoadedImage& image : images)
        if (image.made) {
            freetexture(image.texture);
            image.texture = 0;
            image.made = false;
        }
}

}  // namespace sdlbackend

namespace plat {

Image loadimage(const std::string& name) {
    const EmbeddedFile* file = findembedded(name);
    if (!file) {
        errorline("nubo platform: no embedded image \"" + name + "\"");
        return Image{};
    }
    sdlbackend::LoadedImage loaded;
    if (!sdlbackend::pngsize(file->data, file->size, loaded.width, loaded.height)) {
        errorline("nubo platform: image \"" + name + "\" unreadable: not a PNG file");
        return Image{};
    }
    loaded.name = name;
    sdlbackend::images.push_back(loaded);
    return Image{static_cast<int>(sdlbackend::images.size()) - 1, loaded.width, loaded.height};
}

}  // namespace plat
