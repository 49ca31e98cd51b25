/*
 * Asks the build's update host for a one-line release file and keeps that line as ultimaversione.
 * When it differs from Build, it opens the maker's page; ticks mark the start and the end.
 */
#include "interaction/update.h"

#include "common/media.h"
#include "common/state.h"
#include "interaction/settings.h"
#include "platform/platform.h"

namespace nubo {

namespace {

// Build settings: a packager names the maker's server and home page.
constexpr const char* hostaggiornamenti = NUBO_UPDATE_HOST;
constexpr const char* paginamaker = NUBO_HOME_PAGE;

}  // namespace

void controllaaggiornamenti() {
    plat::playsound(tick);
    plat::sleepms(200);
    plat::playsound(tick);
    const plat::Stream s = plat::httpget(hostaggiornamenti, "/nuborelease.txt");
    if (plat::isopen(s)) {
        ultimaversione = plat::readline(s);
        if (ultimaversione != Build) plat::openaddress(paginamaker);
        plat::closestream(s);
    }
    plat::playsound(tick);
}

}  // namespace nubo
