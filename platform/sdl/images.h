// Images loaded from embedded PNGs as textures, by the ids handed out in plat::Image.
#pragma once

#include <string>

namespace sdlbackend {

struct LoadedImage {
    std::string name;
    unsigned texture = 0;
    int width = 0, height = 0;              // layout pixels, as the program knows the image
    int screenwidth = 0, screenheight = 0;  // screen pixels it covers at the window's scale
};

const LoadedImage* findimage(int id);  // nullptr for an id that was never handed out
// Makes every image's texture again for the window's new scale.
void scaleimages(float scale);

}  // namespace sdlbackend
