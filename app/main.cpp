// Nubo: a board of day columns on which jobs and reminders are planned.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/commands.h"
#include "app/language.h"
#include "app/loop.h"
#include "common/lingua.h"
#include "common/state.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    // argv + 1 leaves out the program's own name.
    const nubo::Comando comando = nubo::leggicomando(std::vector<std::string>(argv + 1, argv + argc));
    // The language comes from the command's own choice and the three locale variables, passed in
    // that order.
    nubo::linguascelta =
        nubo::linguadiavvio(comando.lingua, std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    // Any command but the window one runs here, and its result goes to plat::endprogram.
    if (comando.tipo != nubo::Comando::Tipo::finestra) plat::endprogram(nubo::eseguicomando(comando));
    nubo::cartellaindicata = comando.cartella;
    plat::setwindowscale(comando.scala);
    // The folder and scale are set first, because start-up opens the data folder and the window.
    nubo::startup();
    while (!plat::quitrequested()) nubo::frame();
    nubo::shutdown();
    plat::endprogram(0);
}
