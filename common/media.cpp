/*
 * Loads the program's fonts, sounds and images through the platform layer into namespace-level
 * handles that the rest of the program draws and plays with. Each of the three loaders fills only
 * its own group. Until a loader has run, its handles hold only default-constructed values.
 */
#include "common/media.h"

#include <iterator>

#include "resources/names.h"

namespace nubo {

plat::Font scritturapiccolissima, scrittura, scritturapiccola;
plat::Sound tick, esci, conferma;
plat::Image inseri, modif, conclu, colle, sposta, copia, incolla, confe, annulla, su, giu;
plat::Image questa, tutte, ferma;
plat::Image setti, move, home, clo, example, frecc, rita;
plat::Image tgaimm[maxtag];

void caricafont() {
    // The same font file gives two sizes: 11 here for the board's texts, and 14 below for the
    // editor's date labels.
    scritturapiccolissima = plat::loadfont("dual.dll", 11);
    scrittura = plat::loadfont("mono.dll", 20);
    scritturapiccola = plat::loadfont("dual.dll", 14);
}

void caricasuoni() {
    // The sound files are not taken in number order: conferma uses the second and esci the third.
    tick = plat::loadsound(nubofile::suono1);
    esci = plat::loadsound(nubofile::suono3);
    conferma = plat::loadsound(nubofile::suono2);
}

void caricaimmagini() {
    namespace f = nubofile;
    inseri = plat::loadimage(f::inseri);
    annulla = plat::loadimage(f::annulla);
    confe = plat::loadimage(f::confe);
    su = plat::loadimage(f::su);
    giu = plat::loadimage(f::giu);
    conclu = plat::loadimage(f::conclu);
    modif = plat::loadimage(f::modif);
    colle = plat::loadimage(f::colle);
    setti = plat::loadimage(f::settings);
    incolla = plat::loadimage(f::incolla);
    sposta = plat::loadimage(f::sposta);
    move = plat::loadimage(f::move);
    home = plat::loadimage(f::home);
    copia = plat::loadimage(f::copia);
    clo = plat::loadimage(f::close);
    frecc = plat::loadimage(f::freccina);
    example = plat::loadimage(f::example);
    rita = plat::loadimage(f::rita);
    questa = plat::loadimage(f::questa);
    tutte = plat::loadimage(f::tutte);
    ferma = plat::loadimage(f::ferma);
    // The icon list must have exactly maxtag entries, so this loop fills every slot of tgaimm and
    // reads nothing beyond the list.
    static_assert(std::size(f::icone) == maxtag);
    for (int i = 0; i < maxtag; i++) tgaimm[i] = plat::loadimage(f::icone[i]);
}

}  // namespace nubo
