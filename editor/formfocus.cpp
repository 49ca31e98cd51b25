#include "editor/formfocus.h"

#include <vector>

#include "board/board.h"
#include "common/media.h"
#include "common/state.h"
#include "editor/editor.h"
#include "editor/form.h"
#include "editor/layout.h"
#include "editor/repeat.h"
#include "platform/platform.h"
#include "schedule/items.h"

namespace nubo {

namespace {

// What Tab stops at: a control, or one of the two fields (inputtesto 1 and 2).
struct Fermata {
    Rett r;
    int campo = 0;
};

// An icon's stop is its picture, 50 x 50 at its cell's corner: the cells are taller, and the last
// reaches past the window's edge.
Rett cellafuoco(int i) { return {modulo::xicone[i], modulo::yicone, 50, 50}; }

std::vector<Fermata> fermate() {
    using namespace modulo;
    std::vector<Fermata> f;
    const auto c = [&f](const Rett& r) { f.push_back({r}); };
    f.push_back({presadescrizione, 1});
    if (!concludi) {
        c(casellanota);
        c(casellaroba);
    }
    if (ripetibile()) c(rigaripeti);
    for (const Rett& r : chipripeti()) c(r);
    f.push_back({presatelefono, 2});
    c(frecciasu);
    c(frecciagiu);
    for (const Rett& r : sceltegiorni) c(r);
    c(bottoneicona);
    if (apriselezionetag == 1)
        for (int i = 0; i < maxtag; i++) c(cellafuoco(i));
    // CONTINUE and CANCEL are framed at their pictures, wider than the area that reacts.
    c({bottoneconferma.x, bottoneconferma.y, larghezzabottone, bottoneconferma.h});
    c({bottoneannulla.x, bottoneannulla.y, larghezzabottone, bottoneannulla.h});
    return f;
}

// The stop with the focus, -1 when neither a control nor a field has it.
int dove(const std::vector<Fermata>& f) {
    if (!editore.fuococontrollo && inputtesto == 0) return -1;
    for (std::size_t k = 0; k < f.size(); k++) {
        if (editore.fuococontrollo ? f[k].campo == 0 && f[k].r == editore.controllo : f[k].campo == inputtesto)
            return static_cast<int>(k);
    }
    return -1;
}

void passa(bool indietro) {
    const std::vector<Fermata> f = fermate();
    const int n = static_cast<int>(f.size());
    const int k = dove(f);
    const Fermata& a = f[static_cast<std::size_t>(k < 0 ? (indietro ? n - 1 : 0) : (k + (indietro ? n - 1 : 1)) % n)];
    editore.fuococontrollo = a.campo == 0;
    editore.controllo = a.r;
    inputtesto = a.campo;
}

// A click in its middle, past the click guard; the focus stays with the control while it is there.
void premi() {
    const int x = mox, y = moy;
    const Rett r = editore.controllo;
    mox = r.x + r.w / 2;
    moy = r.y + r.h / 2;
    clickmodulo();
    mox = x;
    moy = y;
    if (dove(fermate()) < 0) editore.fuococontrollo = false;
}

}  // namespace

bool tastofuoco(int c) {
    if (c == 9 || c == 11) {
        passa(c == 11);
        return true;
    }
    if (!editore.fuococontrollo || (c != 13 && c != ' ')) return false;
    premi();
    return true;
}

void disegnafuocomodulo() {
    if (!finestrainserimento || !editore.fuococontrollo) return;
    const Rett& r = editore.controllo;
    cornicetastiera(r.x - 3, r.y - 3, r.w + 6, r.h + 6);
    plat::setcolour(255, 255, 255);
}

}  // namespace nubo
