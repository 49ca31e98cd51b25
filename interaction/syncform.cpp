/*
 * Runs a three-field form (address, user, password) that binds the shown sheet to a calendar
 * collection in the sync file. aprimodulosync fills it from that file, inputmodulosync passes each
 * frame's keys and clicks to tasti and clic, and disegnamodulosync draws it from the same
 * disposizionesync layout the clicks are tested against. collega checks the fields, may first ask
 * a question that a second press confirms, then starts a check with chiediprova; later frames take
 * its answer from esitoprova into risposta, which either saves the sheet's line through
 * scrivifoglio or shows a sentence. All state lives in modulosync, reset whole when the form opens
 * and when it closes.
 */
#include "interaction/syncform.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "common/lingua.h"
#include "common/media.h"
#include "common/state.h"
#include "interaction/navigation.h"
#include "interaction/syncing.h"
#include "platform/network_rules.h"
#include "platform/platform.h"
#include "schedule/sheetfiles.h"
#include "sync/state.h"

namespace nubo {

Modulosync modulosync;

namespace {

Modulosync& m = modulosync;

// Characters a field takes: no control code, which the sync file could not keep.
bool ammesso(int c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 255); }

void di(int testo, Tonosync tono = Tonosync::errore) {
    m.detto = lingua[testo];
    m.tono = tono;
}

// Any change to what was typed asks every question again.
void cambiato() {
    m.detto.clear();
    m.tono = Tonosync::nessuno;
    m.httpchiesto = m.filechiesto = false;
}

void inserisci(const std::string& testo) {
    std::string& t = m.campi[m.attivo];
    std::size_t& c = m.cursori[m.attivo];
    // Room left is the field's limit minus its length, 0 when it is already longer: with limit 10
    // and 7 typed, only 3 characters are taken.
    const std::size_t posto = lunghezzecampi[m.attivo] - std::min(lunghezzecampi[m.attivo], t.size());
    const std::string preso = testo.substr(0, posto);
    // A full field keeps its text, and any question already answered stays answered.
    if (preso.empty()) return;
    t.insert(c, preso);
    c += preso.size();
    cambiato();
}

// The clipboard's first line, without what a field does not take.
void incolla() {
    std::string preso;
    for (unsigned char c : plat::getclipboard()) {
        if (c == '\r' || c == '\n') break;
        if (ammesso(c)) preso.push_back(static_cast<char>(c));
        // Counts only what was pasted; inserisci then cuts it to the room left.
        if (preso.size() >= lunghezzecampi[m.attivo]) break;
    }
    inserisci(preso);
}

std::string senzabianchi(const std::string& s) {
    // Only spaces are trimmed; a field of spaces alone becomes empty.
    const std::size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

void chiudi() {
    // A check still running is abandoned before the state goes; the mouse is flushed so the
    // closing click does not reach the board.
    if (m.inverifica) lasciaprova();
    resetsyncform();
    plat::flushmouse();
}

// The sync file with sheet m.foglio's line taken away, and `nuovo` added when given.
bool scrivifoglio(const Legame* nuovo) {
    std::string avviso;
    std::vector<Legame> legami = leggilegami(avviso);
    // Every line of this sheet is removed, so it keeps at most one; a null `nuovo` turns its sync
    // off.
    std::erase_if(legami, [](const Legame& l) { return l.foglio == modulosync.foglio; });
    if (nuovo) legami.push_back(*nuovo);
    // On failure the form stays open with its sentence.
    if (solalettura || !scrivilegami(legami)) {
        di(testononsalvato);
        return false;
    }
    syncsubito(m.foglio);
    plat::playsound(tick);
    chiudi();
    return true;
}

// The authority file the sheet's line already names, kept while the address stays.
std::string caattuale(const std::string& url) {
    std::string avviso;
    for (const Legame& l : leggilegami(avviso))
        if (l.foglio == m.foglio && l.url == url) return l.ca;
    return "";
}

// Where no keyring runs, the password goes to the data folder's file, which only the user may read.
bool scrivipassword() {
    const std::string file = nellacartella("sync-password");
    std::string temporaneo;
    // Written beside the file and renamed over it, so the old file stays whole on failure; the
    // leftover is deleted.
    const plat::Stream s = plat::openwritebeside(file, temporaneo);
    if (!plat::isopen(s)) return false;
    const bool scritto = plat::writeline(s, m.campi[campopassword]) && plat::closestream(s);
    if (scritto && plat::renamefile(temporaneo, file)) return true;
    plat::deletefile(temporaneo);
    return false;
}

void collega() {
    if (m.inverifica) return;
    // A folder this window could not lock takes no set-up, and the check would put a password away for nothing.
    if (solalettura) return di(testononsalvato);
    std::string& url = m.campi[campoindirizzo];
    // The trimmed text goes back into the fields, and the cursors are clamped to the shorter text.
    url = senzabianchi(url);
    m.campi[campoutente] = senzabianchi(m.campi[campoutente]);
    const std::string& utente = m.campi[campoutente];
    for (int k : {campoindirizzo, campoutente}) m.cursori[k] = std::min(m.cursori[k], m.campi[k].size());
    const net::Address a = net::parseaddress(url);
    // An address carrying user information is refused: the credentials have their own fields.
    if (!a.ok || !a.userinfo.empty()) return di(testoindirizzosync);
    if (url.find('|') != std::string::npos || utente.find('|') != std::string::npos) return di(testobarra);
    if (utente.empty() || m.campi[campopassword].empty()) return di(testocredenziali);
    if (url.back() != '/') url += '/';
    // Plain http is questioned once; a second press with the same text goes on, while any edit
    // asks again.
    if (inchiaro(url) && !m.httpchiesto) {
        m.httpchiesto = true;
        return di(testoinchiaro, Tonosync::domanda);
    }
    const Legame legame{m.foglio, url, utente, caattuale(url)};
    // Set by risposta after a passed check found no keyring: this press writes the password file
    // and saves without checking again.
    if (m.filechiesto) {
        if (!scrivipassword()) return di(testononsalvato);
        scrivifoglio(&legame);
        return;
    }
    chiediprova(Collezione{url, utente, m.campi[campopassword], legame.ca});
    // While the check runs, typing is ignored and the first two buttons are greyed.
    m.inverifica = true;
    di(testoverifico, Tonosync::attesa);
}

// The check's answer: a sentence for what is wrong, or the set-up kept.
void risposta(const Prova& p) {
    m.inverifica = false;
    if (p.errore.empty()) {
        // A passed check without the keyring only asks; the answer is another press of the connect
        // button.
        if (!p.nelportachiavi) {
            m.filechiesto = true;
            return di(testosenzaportachiavi, Tonosync::domanda);
        }
        const std::string& url = m.campi[campoindirizzo];
        const Legame legame{m.foglio, url, m.campi[campoutente], caattuale(url)};
        scrivifoglio(&legame);
        return;
    }
    // The first four causes show their sentence as it is; the server and other cases go on to put
    // the error text in place of "%1".
    switch (intoppodi(p.errore)) {
        case Intoppo::password: return di(testopassword);
        case Intoppo::noncalendario: return di(testononcalendario);
        case Intoppo::certificato: return di(testocertificato);
        case Intoppo::offline: return di(testononrisponde);
        case Intoppo::server: di(testoguastoserver); break;
        case Intoppo::altro: di(testoverificafallita); break;
    }
    if (const std::size_t p1 = m.detto.find("%1"); p1 != std::string::npos) m.detto.replace(p1, 2, p.errore);
}

// The view follows the cursor: it stays among the characters a field shows.
void scorri(int k) {
    // Fields show (w - 12) / 10 characters: 43 for the 450-pixel fields. The view moves left to a
    // cursor before it, or right until the cursor is at its end.
    const std::size_t vista = static_cast<std::size_t>((disposizionesync().campi[k].w - 12) / 10);
    m.primi[k] = std::min(m.primi[k], m.cursori[k]);
    if (m.cursori[k] > m.primi[k] + vista) m.primi[k] = m.cursori[k] - vista;
}

// Left, Right and Delete act at the press, then every 40 ms while held past 400 ms.
bool tasto(int codice) {
    const int64_t ora = plat::millisecs();
    if (plat::keyhit(codice)) {
        // A new press acts at once and sets the first repeat 400 ms ahead; a held key then repeats
        // every 40 ms.
        m.ripeti = ora + 400;
        return true;
    }
    if (!plat::keydown(codice) || ora < m.ripeti) return false;
    m.ripeti = ora + 40;
    return true;
}

void tasti() {
    // While the check runs the fields stay as they were checked: what it keeps is what it asked about.
    if (m.inverifica) {
        // Characters typed during the check are drained, so none lands once it ends.
        while (plat::nextchar() != 0) {
        }
        return;
    }
    const auto testo = []() -> std::string& { return m.campi[m.attivo]; };
    const auto cursore = []() -> std::size_t& { return m.cursori[m.attivo]; };
    if (tasto(plat::kleft) && cursore() > 0) cursore()--;
    if (tasto(plat::kright) && cursore() < testo().size()) cursore()++;
    if (plat::keyhit(plat::khome)) cursore() = 0;
    if (plat::keyhit(plat::kend)) cursore() = testo().size();
    if (tasto(plat::kdelete) && cursore() < testo().size()) {
        testo().erase(cursore(), 1);
        cambiato();
    }
    const int v = plat::keyhitmods('V');
    if (v >= 0 && (v & plat::modctrl)) incolla();
    // Stops when an Enter closes the form, so no character reaches a field that was reset.
    for (int ch; m.aperto && (ch = plat::nextchar()) != 0;) {
        if (ch == 13 || ch == 10) {
            collega();
        } else if (ch == 9 || ch == 11) {
            // Code 9 steps forward and 11 back, adding 2 modulo 3: from the address field back to
            // the password.
            m.attivo = (m.attivo + (ch == 11 ? 2 : 1)) % 3;
        } else if (ch == 8) {
            // A backspace at the start of a field does nothing.
            if (cursore() == 0) continue;
            testo().erase(--cursore(), 1);
            cambiato();
        } else if (ammesso(ch)) {
            inserisci(std::string(1, static_cast<char>(ch)));
        }
    }
}

void clic() {
    const Disposizionesync d = disposizionesync();
    for (int k = 0; k < 3; k++) {
        if (!d.campi[k].dentro(mox, moy)) continue;
        m.attivo = k;
        // Six pixels of padding, then 10 pixels a character, with + 5 rounding to the nearest
        // edge: a click 27 pixels in gives column 2, clamped to the text's length.
        const int colonna = std::max(0, (mox - d.campi[k].x - 6 + 5) / 10);
        m.cursori[k] = std::min(m.campi[k].size(), m.primi[k] + static_cast<std::size_t>(colonna));
    }
    if (d.collega.dentro(mox, moy)) collega();
    // Turning off is ignored while a check runs; collega ignores itself then.
    if (d.spegni.dentro(mox, moy) && !m.inverifica) scrivifoglio(nullptr);
    if (d.annulla.dentro(mox, moy)) chiudi();
}

}  // namespace

Disposizionesync disposizionesync() {
    // The form is 610 pixels wide, ending 10 pixels from the right; fields at y 70, 110 and 150,
    // buttons in one row at y 262.
    const int x = schermox - 620;
    Disposizionesync d{};
    d.pannello = Rett{x, 20, 610, 300};
    for (int k = 0; k < 3; k++) d.campi[k] = Rett{x + 140, 70 + 40 * k, 450, 28};
    d.collega = Rett{x + 20, 262, 150, 36};
    d.spegni = Rett{x + 190, 262, 110, 36};
    d.annulla = Rett{x + 440, 262, 150, 36};
    return d;
}

void aprimodulosync() {
    resetsyncform();
    m.aperto = true;
    m.foglio = numerodatabase;
    std::string avviso;
    // If several lines named the sheet, the last read would win; the password is never filled in.
    for (const Legame& l : leggilegami(avviso)) {
        if (l.foglio != m.foglio) continue;
        m.campi[campoindirizzo] = l.url;
        m.campi[campoutente] = l.utente;
    }
    // With a known address, typing starts in the password field.
    m.attivo = m.campi[campoindirizzo].empty() ? campoindirizzo : campopassword;
    for (int k = 0; k < 3; k++) {
        m.cursori[k] = m.campi[k].size();
        scorri(k);
    }
    // What was typed to reach the row must not reach a field.
    while (plat::nextchar() != 0) {
    }
}

void inputmodulosync() {
    // Right clicks and the wheel are read here, while the form is open.
    plat::mousehit(2);
    oldz = plat::wheel();
    if (m.inverifica)
        if (const auto p = esitoprova()) risposta(*p);
    if (plat::keyhit(plat::kescape)) {
        chiudi();
    } else {
        tasti();
        if (m.aperto && plat::mousehit(1)) clic();
        if (m.aperto) scorri(m.attivo);
    }
    // The board's own keys wait until the form closes, and are not kept for then.
    ignorascorciatoie();
    // F1 to F3 presses are read only to discard them.
    for (int k : {plat::kf1, plat::kf2, plat::kf3}) plat::keyhit(k);
}

void disegnamodulosync() {
    const Disposizionesync d = disposizionesync();
    const auto rett = [](const Rett& r) {
        plat::fillrect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                       static_cast<float>(r.h));
    };
    // In the settings panel's colours and its font.
    plat::setcolour(100, 100, 100);
    rett(d.pannello);
    plat::setfont(scrittura);
    plat::setcolour(200, 200, 200);
    static const char* const etichette[] = {"I", "II", "III"};
    std::string titolo = lingua[testotitolosync];
    // The "%1" of the title becomes I, II or III, so m.foglio must be 1 to 3.
    if (const std::size_t p = titolo.find("%1"); p != std::string::npos) titolo.replace(p, 2, etichette[m.foglio - 1]);
    plat::drawtext(titolo, static_cast<float>(d.pannello.x + 20), 31);
    std::string mostrato;
    for (int k = 0; k < 3; k++) {
        const Rett& r = d.campi[k];
        plat::setcolour(200, 200, 200);
        plat::drawtext(lingua[testocampi + k], static_cast<float>(d.pannello.x + 20), static_cast<float>(r.y + 3));
        plat::setcolour(70, 70, 70);
        rett(r);
        if (k == m.attivo) {
            plat::setcolour(160, 160, 160);
            rett(Rett{r.x, r.y + r.h - 2, r.w, 2});
        }
        const std::size_t vista = static_cast<std::size_t>((r.w - 12) / 10);
        mostrato = m.campi[k].substr(std::min(m.primi[k], m.campi[k].size()), vista);
        // The password shows one asterisk for each character in view.
        if (k == campopassword) mostrato.assign(mostrato.size(), '*');
        plat::setcolour(k == m.attivo ? 255 : 200, k == m.attivo ? 255 : 200, k == m.attivo ? 255 : 200);
        plat::drawtext(mostrato, static_cast<float>(r.x + 6), static_cast<float>(r.y + 3));
        if (k != m.attivo || m.inverifica) continue;
        lampeggiomostrato = true;
        // The cursor stands 10 pixels per character from the first one shown.
        if (lampeggio == 1) rett(Rett{r.x + 6 + 10 * static_cast<int>(m.cursori[k] - m.primi[k]), r.y + 5, 2, 18});
    }
    // The sentence, on two lines when it is long.
    if (!m.detto.empty()) {
        plat::setfont(scritturapiccola);
        // One colour per Tonosync value, in the enum's order.
        static const int toni[][3] = {{200, 200, 200}, {255, 120, 120}, {240, 200, 120}, {200, 200, 200}};
        const int* c = toni[static_cast<int>(m.tono)];
        plat::setcolour(c[0], c[1], c[2]);
        const int larghezza = d.pannello.w - 40;
        std::size_t taglio = m.detto.size();
        // The cut moves back space by space until the first part fits; with no space left it stays
        // where it is, and the second line is not cut again.
        while (plat::textwidth(m.detto.substr(0, taglio)) > larghezza) {
            const std::size_t blank = m.detto.rfind(' ', taglio - 1);
            if (blank == std::string::npos || blank == 0) break;
            taglio = blank;
        }
        const float x = static_cast<float>(d.pannello.x + 20);
        plat::drawtext(m.detto.substr(0, taglio), x, 200);
        // The second line starts after the space at the cut.
        if (taglio < m.detto.size()) plat::drawtext(m.detto.substr(taglio + 1), x, 220);
    }
    plat::setfont(scrittura);
    const Rett* bottoni[3] = {&d.collega, &d.spegni, &d.annulla};
    for (int k = 0; k < 3; k++) {
        plat::setcolour(70, 70, 70);
        rett(*bottoni[k]);
        // Connect and turn off look greyed while the check runs; cancel stays bright.
        plat::setcolour(m.inverifica && k < 2 ? 130 : 200, m.inverifica && k < 2 ? 130 : 200,
                        m.inverifica && k < 2 ? 130 : 200);
        const std::string& nome = lingua[testobottoni + k];
        plat::drawtext(nome, static_cast<float>(bottoni[k]->x + (bottoni[k]->w - plat::textwidth(nome)) / 2),
                       static_cast<float>(bottoni[k]->y + 7));
    }
    plat::setfont(scritturapiccolissima);
}

void resetsyncform() { modulosync = Modulosync{}; }

}  // namespace nubo
