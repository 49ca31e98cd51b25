// nubo_resgen: draws the program's 32 images and synthesises its 3 sounds into one folder,
// with the application icon that is installed beside the program,
// at build time, so that no picture or sound is kept as a binary in the sources. Each image is
// also drawn at every further scale given, as NAME@2x.png for 2, for windows shown scaled.
//
// usage: nubo_resgen OUTPUT_FOLDER CAPTION_FONT [SCALE...]
#include "appicon.h"
#include "buttons.h"
#include "icons.h"
#include "pictures.h"
#include "png_writer.h"
#include "sounds.h"
#include "text.h"
#include "wav_writer.h"

#include "resources/names.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// One image to write: its file name, the PNG layout it is stored in, and its drawing, which takes
// the caption font even when it does not use it so that every job has the same type.
struct ImageJob {
    std::string name;
    PngKind kind;
    std::function<Canvas(CaptionFont*)> draw;
};

std::vector<ImageJob> imagejobs()
{
    using B = ButtonColour;
    // Makes a drawing that keeps the button's size, colour and caption by value and draws the
    // button once it is given the font.
    auto button = [](int w, int h, B colour, const char* caption) {
        return [=](CaptionFont* font) { return drawbutton(font, w, h, colour, caption); };
    };
    // Fits a drawing that needs no font to the font-taking form of the jobs.
    auto plain = [](Canvas (*draw)()) { return [draw](CaptionFont*) { return draw(); }; };
    namespace f = nubofile;
    std::vector<ImageJob> jobs = {
        {f::inseri, PngKind::rgb, button(135, 32, B::blue, "ADD")},
        {f::modif, PngKind::rgb, button(135, 32, B::grey, "MODIFY")},
        {f::conclu, PngKind::rgb, button(135, 32, B::green, "CLOSE")},
        {f::colle, PngKind::rgb, button(135, 32, B::grey, "LINK")},
        {f::sposta, PngKind::rgb, button(135, 32, B::grey, "MOVE")},
        {f::copia, PngKind::grey, button(135, 32, B::grey, "COPY")},
        {f::incolla, PngKind::rgb, button(135, 32, B::blue, "PASTE")},
        {f::confe, PngKind::rgb, button(130, 50, B::green, "CONTINUE")},
        {f::annulla, PngKind::rgb, button(130, 32, B::red, "CANCEL")},
        {f::questa, PngKind::rgb, button(135, 32, B::grey, "THIS ONE")},
        {f::tutte, PngKind::rgb, button(135, 32, B::grey, "ALL")},
        {f::ferma, PngKind::rgb, button(135, 32, B::red, "STOP HERE")},
        {f::su, PngKind::rgba, plain(drawarrowup)},
        {f::giu, PngKind::rgba, plain(drawarrowdown)},
        {f::settings, PngKind::rgba, plain(drawsettings)},
        {f::move, PngKind::rgba, plain(drawmoveghost)},
        {f::home, PngKind::rgba, plain(drawhome)},
        {f::close, PngKind::rgba, plain(drawfarewell)},
        {f::example, PngKind::rgba, drawexamplenote},
        {f::freccina, PngKind::rgba, plain(drawboxarrow)},
        {f::rita, PngKind::rgba, plain(drawdelaymark)},
        {f::icone[0], PngKind::rgba, drawnoicon},
        {f::icone[9], PngKind::rgba, plain(drawwarning)},
        {f::icone[10], PngKind::rgba, drawquestion},
    };
    // Portraits 1 to 8 fill icone[1] to icone[8], the slots left between the no-icon and warning
    // entries above.
    for (int person = 1; person <= 8; ++person)
        jobs.push_back({f::icone[person], PngKind::rgba,
                        [person](CaptionFont*) { return drawportrait(person); }});
    return jobs;
}

// "inseri.png" drawn at 2 is "inseri@2x.png".
std::string scaledname(const std::string& name, int scale)
{
    if (scale == 1)
        return name;
    // Splits at the last dot so that only the extension follows the @Nx part.
    const std::size_t dot = name.rfind('.');
    return name.substr(0, dot) + "@" + std::to_string(scale) + "x" + name.substr(dot);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> scales = {1};
    // Every argument after the font must be 2, 3 or 4; atoi turns text that is not a number into
    // 0, which fails the check. Scale 1 is always first in the list, so the plain names are
    // written too.
    for (int i = 3; i < argc; ++i) {
        const int scale = std::atoi(argv[i]);
        if (scale < 2 || scale > 4) {
            std::fprintf(stderr, "%s: a scale is 2, 3 or 4, not \"%s\"\n", argv[0], argv[i]);
            return 2;
        }
        scales.push_back(scale);
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER CAPTION_FONT [SCALE...]\n", argv[0]);
        return 2;
    }
    // writepng only opens files, so this folder must already exist.
    const std::string folder = std::string(argv[1]) + "/";
    CaptionFont* font = opencaptionfont(argv[2]);
    // Without the caption font nothing is written at all.
    if (!font)
        return 1;

    bool ok = true;
    // makecanvas reads the scale at the moment each canvas is made, so the scale is set before
    // this scale's drawings run. Putting `&& ok` after the write means a failure is remembered
    // without skipping any later write.
    for (int scale : scales) {
        setcanvasscale(scale);
        for (const ImageJob& job : imagejobs())
            ok = writepng(folder + scaledname(job.name, scale), job.draw(font), job.kind) && ok;
    }
    // Back to 1, so that the application icon is drawn once at its own 128 x 128 whatever scales
    // were asked for.
    setcanvasscale(1);
    closecaptionfont(font);

    ok = writepng(folder + "nubo-icon.png", drawappicon(), PngKind::rgba) && ok;
    ok = writewav(folder + nubofile::suono1, synthclick()) && ok;
    ok = writewav(folder + nubofile::suono2, synthconfirm()) && ok;
    ok = writewav(folder + nubofile::suono3, synthleave()) && ok;
    // 1 when any image or sound failed; bad arguments ended earlier with 2.
    return ok ? 0 : 1;
}
