// A resource's text changed line by line: the lines of the properties that changed are taken out
// of the main event or to-do and the new ones put in their place, and every other byte stays as
// the other program wrote it. Writing a whole resource through libical would lose what it cannot
// hold (components it does not know, escaped commas in lists, its own error notes).
#pragma once

#include <string>
#include <vector>

namespace nubo {

struct Cambio {
    std::string nome;   // the property's name in capitals, or "X-NUBO-" for all of Nubo's own
    std::string righe;  // its new lines, each ending in CR LF (folded as libical writes them); "" none
};

// `testo` with each property of `cambi` in the main component (the first VEVENT or VTODO that is
// not a changed occurrence) replaced: its lines taken out, the new ones put where the first of them
// was, or before the component's end; libical's X-LIC-ERROR notes, anywhere, left out. False when
// the text has no such component.
bool innesta(const std::string& testo, const std::vector<Cambio>& cambi, std::string& risultato);

// `testo` without libical's X-LIC-ERROR notes (each line whole, with its folded ones), all else as
// it was: in one pass, for texts too long to be taken apart line by line.
std::string senzanote(const std::string& testo);

}  // namespace nubo
