#include "common/state.h"

namespace nubo {

const std::string Build = "308";

Stato comune;

void resetstate() { comune = Stato{}; }

}  // namespace nubo
