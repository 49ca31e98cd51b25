// The application shell's program-wide state: window size and the settings chosen from the marker
// files, the data folder, the frame loop's mode, pointer, blink timer and what moves on screen. All of it is set by
// startup() and restored to its start-up values by resetstate().
#pragma once

#include <cstdint>
#include <string>

namespace nubo {

// Build number shown in the title and compared by the update check.
extern const std::string Build;

// Grid: width of a day column and height of a box row, in pixels; never change.
constexpr int dx = 100;
constexpr int dy = 50;

// The shell's state, at its start-up values; resetstate() puts it back whole.
struct Stato {
    // Window and the board's columns and rows.
    int schermox = 1200, schermoy = 720;  // window size in pixels
    int maxoriz = 12;                     // day columns: schermox / 100
    int maxverticale = 15;                // row lines: schermoy / 48
    int offsetgiorno = 6;                 // columns shown left of the reference day: 6, 7 or 8

    // Settings, each 1 or -1 unless said otherwise (marker files of the data folder).
    int extrarighe = -1;       // 1800 x 970 window
    int extrarighe2 = -1;      // 1400 x 860 (840 from the panel) window
    int rightalign = 1;        // -1: all box texts left-aligned
    unsigned char colori = 0;  // 1 light theme, 0 dark theme
    int dettagli = 1;          // 1 full details, -1 reduced
    int attesaf = 30;          // frame delay in milliseconds: 30, or 60 with reduced details

    std::string path;  // the data folder, built with "\" separators

    // Board position and sheet.
    int giorno = 0;          // reference day: the first column shows giorno - offsetgiorno
    int numerodatabase = 1;  // sheet shown, 1..3

    // Frame loop.
    bool finestrainserimento = false;  // the editor window is open
    int mox = 0, moy = 0;              // pointer position read at the start of the pass
    int oldz = 0;                      // wheel position seen last
    int lampeggio = -1;                // blink phase, 1 or -1
    int64_t attesa = 0;                // clock time of the next blink flip
    // What this pass drew that changes with no input; cleared as each pass starts.
    bool tremolio = false;           // a delay number drawn black or white at random
    bool lampeggiomostrato = false;  // something drawn in the blink phase
    bool ingresso = true;            // input came for the next pass to act on
};
extern Stato comune;
inline int& schermox = comune.schermox;
inline int& schermoy = comune.schermoy;
inline int& maxoriz = comune.maxoriz;
inline int& maxverticale = comune.maxverticale;
inline int& offsetgiorno = comune.offsetgiorno;
inline int& extrarighe = comune.extrarighe;
inline int& extrarighe2 = comune.extrarighe2;
inline int& rightalign = comune.rightalign;
inline unsigned char& colori = comune.colori;
inline int& dettagli = comune.dettagli;
inline int& attesaf = comune.attesaf;
inline std::string& path = comune.path;
inline int& giorno = comune.giorno;
inline int& numerodatabase = comune.numerodatabase;
inline bool& finestrainserimento = comune.finestrainserimento;
inline int& mox = comune.mox;
inline int& moy = comune.moy;
inline int& oldz = comune.oldz;
inline int& lampeggio = comune.lampeggio;
inline int64_t& attesa = comune.attesa;
inline bool& tremolio = comune.tremolio;
inline bool& lampeggiomostrato = comune.lampeggiomostrato;
inline bool& ingresso = comune.ingresso;

// The data folder given on the command line (--data-dir), set by main before anything starts;
// empty for the default. Not part of Stato: a start-up resets the shell's state, not the choice.
extern std::string cartellaindicata;
// The data folder to use: the one given on the command line, else Nubo-data in the user's
// application-support folder.
std::string cartelladati();

// The file called nome in the data folder.
std::string nellacartella(const std::string& nome);

void resetstate();

}  // namespace nubo
