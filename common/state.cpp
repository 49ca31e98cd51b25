/*
 * Defines the shell's shared state and builds data-folder paths joined with backslashes; the
 * default folder applies only when none was given.
 */
#include "common/state.h"

#include "platform/platform.h"

namespace nubo {

const std::string Build = "308";

Stato comune;

std::string cartellaindicata;

std::string cartelladati() {
    return cartellaindicata.empty() ? plat::appsupportfolder() + "\\Nubo-data" : cartellaindicata;
}

std::string nellacartella(const std::string& nome) { return path + "\\" + nome; }

void resetstate() { comune = Stato{}; }

}  // namespace nubo
