// Images loaded from embedded PNGs as textures, by the ids handed out in plat::Image.
#pragma once

#include <string>

namespace sdlbackend {

struct LoadedImage {
    std::string name;
    unsigned texture = 0;
    bool made = false;                      // the texture is there, at the window's scale
    bool unreadable = false;                // its bytes did not decode: never drawn
    int width = 0, height = 0;              // layout pixels, as the program knows the image
    int screenwidth = 0, screenheight = 0;  // screen pixels it covers at the window's scale
};

// The image with its texture, made when first drawn; nullptr for an id that was never handed out
// or an image that cannot be decoded.
const LoadedImage* findimage(int id);
// Lets go of the textures made for another scale; each is made again when next drawn.
void scaleimages();

}  // namespace sdlbackend
