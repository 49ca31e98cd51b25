#include "common/state.h"

namespace nubo {

const std::string Build = "308";

Stato comune;

std::string nellacartella(const std::string& nome) { return path + "\\" + nome; }

void resetstate() { comune = Stato{}; }

}  // namespace nubo
