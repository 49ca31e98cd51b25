// The names of the files nubo_resgen draws and synthesises, under which they are embedded and the
// program loads them. The build takes its list of these files from the quoted names below, in this
// order (resources/CMakeLists.txt), so no other quoted name ending in .png or .wav belongs here.
// Each image is drawn at 2 and 3 times its size too, as NAME@2x.png and NAME@3x.png.
#pragma once

namespace nubofile {

// Item menu and editor buttons.
inline constexpr const char* inseri = "inseri.png";
inline constexpr const char* modif = "modif.png";
inline constexpr const char* conclu = "conclu.png";
inline constexpr const char* colle = "colle.png";
inline constexpr const char* sposta = "sposta.png";
inline constexpr const char* copia = "copia.png";
inline constexpr const char* incolla = "incolla.png";
inline constexpr const char* confe = "confe.png";
inline constexpr const char* annulla = "annulla.png";
inline constexpr const char* su = "su.png";
inline constexpr const char* giu = "giu.png";
// The choices an occurrence of a repeating item offers after MODIFY or MOVE.
inline constexpr const char* questa = "questa.png";
inline constexpr const char* tutte = "tutte.png";
inline constexpr const char* ferma = "ferma.png";

// Board pictures: settings icon, ghost box, home button, farewell face, example note, the arrow
// under a box with a fourth line, the delay mark.
inline constexpr const char* settings = "settings.png";
inline constexpr const char* move = "move.png";
inline constexpr const char* home = "home.png";
inline constexpr const char* close = "close.png";
inline constexpr const char* example = "example.png";
inline constexpr const char* freccina = "freccina.png";
inline constexpr const char* rita = "rita.png";

// Item icons by number; 0 is the editor's "no icon" choice, 1..8 portraits.
inline constexpr const char* icone[] = {"f0.png", "f1.png", "f2.png", "f3.png", "f4.png", "f5.png",
                                        "f6.png", "f7.png", "f8.png", "f9.png", "f10.png"};

// Sounds: a click, a confirmation, leaving.
inline constexpr const char* suono1 = "suono1.wav";
inline constexpr const char* suono2 = "suono2.wav";
inline constexpr const char* suono3 = "suono3.wav";

}  // namespace nubofile
