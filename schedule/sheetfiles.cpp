#include "schedule/sheetfiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "common/state.h"
#include "platform/platform.h"
#include "schedule/days.h"
#include "schedule/history.h"
#include "schedule/items.h"
#include "schedule/origins.h"
#include "schedule/series.h"
#include "schedule/sheetlines.h"

namespace nubo {

bool solalettura;

namespace {

struct Impronta {
    int esito = 0;  // as plat::readfile: 1 read, 0 nothing there
    uint64_t hash = 0;
    bool operator==(const Impronta&) const = default;
};

// The module's own state, at its start-up values; resetsheetfiles() puts it back whole.
struct Fogli {
    // Lines of the loaded files past the table's capacity, written back unchanged after the items.
    std::vector<std::string> datiinpiu, testiinpiu;
    // The loaded sheet could not be read: saving it would replace files Nubo never saw.
    bool letturafallita = false;
    int foglioletto = 0;  // sheet the table was loaded from
    // What the sheet's files and the table held when they last agreed (a load or a save): a save
    // that finds other files on disk knows they changed outside Nubo, and whether Nubo changed
    // anything.
    Impronta suldisco[2];
    uint64_t tabellasincrona = 0;
    // Per file kept beside the pair: its module's generation when it and the files last agreed,
    // and whether the sheet has one (or had one when read).
    uint64_t sincroni[2] = {};
    bool con[2] = {};
    // A file kept beside that is there but could not be read (as plat::readfile says, < 0) keeps
    // the whole sheet from being saved, so that it stays as it is; one read damaged is kept aside
    // whole before a save writes what of it could be read.
    int illeggibile[2] = {};
    bool guasto[2] = {};
    // Files that go with the next save of the sheet, under its commit mark: name -> bytes.
    std::vector<std::pair<std::string, std::string>> allegati;
    int eventi = 0;  // loads and saves so far
} fogli;
std::vector<std::string>& datiinpiu = fogli.datiinpiu;
std::vector<std::string>& testiinpiu = fogli.testiinpiu;
bool& letturafallita = fogli.letturafallita;
int& foglioletto = fogli.foglioletto;
Impronta (&suldisco)[2] = fogli.suldisco;
uint64_t& tabellasincrona = fogli.tabellasincrona;

// The sheet set aside by accantonafoglio().
struct Accantonato {
    int numero = 0;
    Tabella tabella;
    Conteggio conteggio;
    Serii serii;
    Origini origini;
    Fogli fogli;
};
std::unique_ptr<Accantonato> accantonato;

uint64_t fnv(const std::string& bytes, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Reads a sheet file whole into `bytes` and says what was found.
Impronta leggiintero(const std::string& file, std::string& bytes) {
    const int esito = plat::readfile(file, limitefile, bytes);
    return {esito, esito == 1 ? fnv(bytes) : 0};
}

Impronta improntadi(const std::string& file) {
    std::string bytes;
    return leggiintero(file, bytes);
}

void leggidati(const std::string& line, int i) {
    Campidati c = campidati(line);
    giornoinizio[i] = c.giornoinizio;
    giornofine[i] = c.giornofine;
    verticale[i] = c.verticale;
    stato[i] = c.stato;
    link[i] = c.link;
    tag[i] = c.tag;
    telefono[i] = std::move(c.telefono);
}

void leggitesti(const std::string& line, int i) {
    Campitesti t = campitesti(line);
    std::string* righe[] = {&riga1[i], &riga2[i], &riga3[i], &riga4[i], &riga5[i]};
    for (int k = 0; k < 5; k++) *righe[k] = std::move(t.righe[k]);
}

// Reads every line of a file: the first `capacita` into the table through `store`, the rest into
// `overflow`. Returns the number stored; `impronta` says what was found.
int leggifile(const std::string& file, void (*store)(const std::string&, int), std::vector<std::string>& overflow,
              Impronta& impronta) {
    std::string bytes;
    impronta = leggiintero(file, bytes);
    if (impronta.esito != 1) return 0;
    int n = 0;
    for (std::string& line : righedi(bytes)) {
        if (n < capacita)
            store(line, n++);
        else
            overflow.push_back(std::move(line));
    }
    return n;
}

const char* perche(int esito) {
    if (esito == -1) return "is not a regular file";
    if (esito == -2) return "is larger than 64 MB";
    return "cannot be read";
}

std::string datilinea(int i) {
    return std::to_string(giornoinizio[i]) + "|" + std::to_string(giornofine[i]) + "|" + std::to_string(verticale[i]) +
           "|" + std::to_string(stato[i]) + "|" + std::to_string(link[i]) + "|" + std::to_string(tag[i]) + "|" +
           telefono[i];
}

std::string testilinea(int i) { return riga1[i] + "|" + riga2[i] + "|" + riga3[i] + "|" + riga4[i] + "|" + riga5[i]; }

// The table as the files would hold it.
uint64_t improntatabella() {
    uint64_t h = fnv(std::to_string(indice));
    for (int i = 0; i < indice; i++) h = fnv(testilinea(i) + "\n", fnv(datilinea(i) + "\n", h));
    for (const std::string& l : datiinpiu) h = fnv(l + "\n", h);
    for (const std::string& l : testiinpiu) h = fnv(l + "\n", h);
    return h;
}

// Writes the items and the kept overflow lines to `file`; false when any of it failed.
bool scrivifile(const std::string& file, std::string (*linea)(int), const std::vector<std::string>& overflow) {
    plat::Stream s = plat::openwrite(file);
    if (!plat::isopen(s)) return false;
    bool ok = true;
    for (int i = 0; i < indice && ok; i++) ok = plat::writeline(s, linea(i));
    for (size_t i = 0; i < overflow.size() && ok; i++) ok = plat::writeline(s, overflow[i]);
    return plat::closestream(s) && ok;
}

// The files kept beside a sheet's pair and saved, backed up and committed with it: the items'
// origins and their repeats. Each is named after the data file "data1n.sch" ("origin1n.sch").
struct Accanto {
    const char* prefisso;
    std::string (*testo)(int items);
    bool (*inuso)();  // something to keep
    uint64_t (*generazione)();
    void (*leggi)(const std::string& byte, std::string& guasto);
    void (*azzera)();
    const char* codice;  // the notice of a damaged one, and what it says
    const char* cosa;
    const char* conseguenza;
};
const Accanto accanto[2] = {
    {"origin", testoorigini,
     [] { return std::any_of(origini.voci.begin(), origini.voci.end(), [](const Origine& o) { return !o.vuota(); }); },
     [] { return origini.generazione; }, [](const std::string& b, std::string& g) { leggiorigini(b, origini.voci, g); },
     resetorigins, "ERROR 087", "the origins", "the items are kept, and what they came from is fetched again"},
    {"repeat", testoserie,
     [] { return std::any_of(serii.voci.begin(), serii.voci.end(), [](const Serie& s) { return !s.vuota(); }); },
     [] { return serii.generazione; },
     [](const std::string& b, std::string& g) {
         std::vector<Serie> v;
         leggiserie(b, v, g);
         for (size_t i = 0; i < v.size(); i++) mettiserie(static_cast<int>(i), v[i]);
     },
     resetseries, "ERROR 088", "the repeats", "the items are kept, and those whose repeat is lost show once"},
};

std::string fileaccanto(const std::string& dati, const Accanto& a) {
    const size_t slash = dati.find_last_of("/\\");
    const size_t nome = slash == std::string::npos ? 0 : slash + 1;
    return dati.substr(0, nome) + a.prefisso + dati.substr(nome + 4);
}

bool accantosincroni() {
    for (int k = 0; k < 2; k++)
        if (accanto[k].generazione() != fogli.sincroni[k]) return false;
    return true;
}

void azzeraaccanto() {
    for (const Accanto& a : accanto) a.azzera();
}

// The files a save writes besides the pair, as names in the data folder; the commit mark lists
// them, so that a start finishing a cut-off save knows them all.
std::vector<std::string> segnati(const std::string& segno) {
    std::string byte;
    std::vector<std::string> nomi;
    if (plat::readfile(segno, 1 << 16, byte) != 1) return nomi;
    for (std::string& r : righedi(byte))
        if (!r.empty() && r.find('/') == std::string::npos && r.find('\\') == std::string::npos && r[0] != '.')
            nomi.push_back(nellacartella(r));
    return nomi;
}

// Replaces the copies of a sheet's two files under `ending` (".backup", ...): both copies are
// made in full before either replaces its old one, so the two files under `ending` always belong
// together and are never half written. False when the copies could not be made (the old ones stay).
bool copiacoppia(const std::string& dati, const std::string& testi, const std::string& ending) {
    const std::string nd = dati + ending + ".new", nt = testi + ending + ".new";
    const bool cd = plat::filetype(dati) != 0, ct = plat::filetype(testi) != 0;
    if ((cd && !plat::copyfile(dati, nd)) || (ct && !plat::copyfile(testi, nt))) {
        plat::deletefile(nd);
        plat::deletefile(nt);
        return false;
    }
    // The files kept beside belong to the pair they were saved with: a copy of each goes with it,
    // and none where the sheet has none.
    for (const Accanto& a : accanto) {
        const std::string o = fileaccanto(dati, a), no = o + ending + ".new";
        if (plat::filetype(o) == 1 ? !plat::copyfile(o, no)
                                   : plat::filetype(o + ending) != 0 && !plat::deletefile(o + ending)) {
            plat::deletefile(nd);
            plat::deletefile(nt);
            for (const Accanto& b : accanto) plat::deletefile(fileaccanto(dati, b) + ending + ".new");
            return false;
        }
    }
    if (cd) plat::renamefile(nd, dati + ending);
    if (ct) plat::renamefile(nt, testi + ending);
    for (const Accanto& a : accanto) {
        const std::string o = fileaccanto(dati, a), no = o + ending + ".new";
        if (plat::filetype(no) != 0) plat::renamefile(no, o + ending);
    }
    return true;
}

// Writes `byte`, lines each ending in CR LF, as the whole of a new file; on disk when it returns true.
bool scrivibyte(const std::string& file, const std::string& byte) {
    plat::Stream s = plat::openwrite(file);
    if (!plat::isopen(s)) return false;
    const bool fine = byte.size() >= 2 && byte.compare(byte.size() - 2, 2, "\r\n") == 0;
    const bool ok = byte.empty() || plat::writeline(s, fine ? byte.substr(0, byte.size() - 2) : byte);
    return plat::closestream(s) && ok;
}

// The folder a file lies in, for making its renames durable.
std::string cartella(const std::string& file) {
    const size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? "." : file.substr(0, slash);
}

// The data folder and each other folder one of `veri` (files finally named) lies in.
void rendidurevole(const std::vector<std::string>& veri) {
    plat::syncfolder(path);
    std::vector<std::string> fatte = {plat::linktarget(path)};
    for (const std::string& f : veri)
        if (std::find(fatte.begin(), fatte.end(), cartella(f)) == fatte.end()) {
            fatte.push_back(cartella(f));
            plat::syncfolder(fatte.back());
        }
}

// Finishes or drops a save of sheet n that was cut off (a crash, a kill, a power cut).
void completasalvataggio(int n) {
    const std::string dati = nellacartella(nomedati(n)), testi = nellacartella(nometesti(n));
    const std::string vd = plat::linktarget(dati), vt = plat::linktarget(testi);
    const std::string segno = dati + ".commit";
    std::vector<std::string> altri = segnati(segno);
    for (const Accanto& a : accanto) altri.push_back(fileaccanto(dati, a));
    for (std::string& f : altri) f = plat::linktarget(f);  // their new files wait beside what they name
    if (plat::filetype(segno) != 0) {
        plat::errorline("nubo: finishing the interrupted save of sheet " + std::to_string(n));
        const bool nd = plat::filetype(vd + ".new") != 0, nt = plat::filetype(vt + ".new") != 0;
        // With both new files still waiting the backups may be unfinished; made again they hold the same.
        if (nd && nt) copiacoppia(dati, testi, ".backup");
        bool fatto = (!nd || plat::renamefile(vd + ".new", vd)) && (!nt || plat::renamefile(vt + ".new", vt));
        for (const std::string& f : altri)
            if (plat::filetype(f + ".new") != 0) fatto = plat::renamefile(f + ".new", f) && fatto;
        std::vector<std::string> scritti = {vd, vt};
        scritti.insert(scritti.end(), altri.begin(), altri.end());
        rendidurevole(scritti);
        if (fatto) plat::deletefile(segno);
    } else {
        for (const std::string& f : {vd + ".new", vt + ".new"})
            if (plat::filetype(f) != 0) plat::deletefile(f);
        for (const std::string& f : altri)
            if (plat::filetype(f + ".new") != 0) plat::deletefile(f + ".new");
    }
    std::vector<std::string> copie = {dati, testi};
    for (const Accanto& a : accanto) copie.push_back(fileaccanto(dati, a));
    for (const std::string& c : copie)
        for (const char* f : {".backup.new", ".oldbackup.new"})
            if (plat::filetype(c + f) != 0) plat::deletefile(c + f);
}

// "2026-12-12", today's date for the names of kept files.
std::string dataiso() {
    int a, m, g;
    datadanumero(giornoattuale, a, m, g);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", a, m, g);
    return buf;
}

// Keeps the sheet's files as they are on disk now beside it, under a dated name no other file has;
// the ending used, or "" when they could not be kept.
// An ending "." + `cosa` + "-2026-12-12" (then "-2", "-3" ...) that none of `file` has yet; ""
// when there is none left.
std::string finedatata(const std::string& cosa, std::initializer_list<std::string> file) {
    const std::string base = "." + cosa + "-" + dataiso();
    std::string fine = base;
    for (int k = 2;
         std::any_of(file.begin(), file.end(), [&](const std::string& f) { return plat::filetype(f + fine) != 0; });
         k++) {
        if (k > 999) return "";
        fine = base + "-" + std::to_string(k);
    }
    return fine;
}

std::string conservaconflitto(const std::string& dati, const std::string& testi) {
    const std::string fine = finedatata("conflict", {dati, testi});
    return !fine.empty() && copiacoppia(dati, testi, fine) ? fine : "";
}

// Keeps a damaged file kept beside the pair as it is on disk now, under a dated name no other file
// has: the name used, or "" when it could not be kept.
std::string conservaguasto(const std::string& file) {
    const std::string fine = finedatata("damaged", {file});
    return !fine.empty() && plat::copyfile(file, file + fine) ? file + fine : "";
}

void svuotafoglio() {
    resetmemoria();
    indice = indicet = 0;
    datiinpiu.clear();
    testiinpiu.clear();
}

}  // namespace

std::string nomedati(int n, const std::string& ending) { return "data1" + std::to_string(n) + ".sch" + ending; }
std::string nometesti(int n, const std::string& ending) { return "datat1" + std::to_string(n) + ".sch" + ending; }
std::string nomeserie(int n) { return fileaccanto(nomedati(n), accanto[1]); }
std::string nomeorigini(int n) { return fileaccanto(nomedati(n), accanto[0]); }

bool righeinpiu() { return !datiinpiu.empty() || !testiinpiu.empty(); }

void accantonafoglio() {
    accantonato = std::make_unique<Accantonato>();
    Accantonato& a = *accantonato;
    a.numero = numerodatabase;
    std::swap(a.tabella, tabella);
    std::swap(a.conteggio, conteggio);
    std::swap(a.serii, serii);
    std::swap(a.origini, origini);
    std::swap(a.fogli, fogli);
}

void riprendifoglio() {
    if (!accantonato) return;
    Accantonato& a = *accantonato;
    numerodatabase = a.numero;
    std::swap(a.tabella, tabella);
    std::swap(a.conteggio, conteggio);
    std::swap(a.serii, serii);
    std::swap(a.origini, origini);
    std::swap(a.fogli, fogli);
    accantonato.reset();
}

void completasalvataggi() {
    for (int n = 1; n <= 3; n++) completasalvataggio(n);
}

// The files kept beside sheet n into their modules. A damaged file keeps the items and what of it
// can be read, and says so; one that cannot be read at all keeps the sheet from being saved.
static void leggiaccanto(int n, Caricamento& esito) {
    for (int k = 0; k < 2; k++) {
        const Accanto& a = accanto[k];
        a.azzera();
        std::string byte, guasto;
        const int letto = plat::readfile(fileaccanto(nellacartella(nomedati(n)), a), limitefile, byte);
        fogli.con[k] = letto != 0;
        fogli.illeggibile[k] = std::min(letto, 0);
        if (letto == 1) a.leggi(byte, guasto);
        fogli.guasto[k] = !guasto.empty();
        const std::string chi =
            std::string(a.cosa) + " of sheet " + std::to_string(n) + "'s items (" + fileaccanto(nomedati(n), a) + ") ";
        if (letto < 0)
            esito.avvisi.push_back({a.codice, chi + perche(letto) + "; sheet " + std::to_string(n) +
                                                  " is read without them and is not saved, so its files stay "
                                                  "as they are"});
        else if (!guasto.empty())
            esito.avvisi.push_back({a.codice, chi + guasto + "; " + a.conseguenza +
                                                  ", and the file as it is now is kept beside it at the next save"});
        fogli.sincroni[k] = a.generazione();
    }
}

// The file kept beside that could not be read, "" when none: the sheet is then not saved.
static std::string accantoilleggibile() {
    for (int k = 0; k < 2; k++)
        if (fogli.illeggibile[k] < 0) return fileaccanto(nomedati(foglioletto), accanto[k]);
    return "";
}

static Caricamento leggifoglio(int n) {
    // Without the folder's lock another copy may be in the middle of that save.
    if (!solalettura) completasalvataggio(n);
    Caricamento esito;
    datiinpiu.clear();
    testiinpiu.clear();
    foglioletto = n;
    indice = leggifile(nellacartella(nomedati(n)), leggidati, datiinpiu, suldisco[0]);
    indicet = leggifile(nellacartella(nometesti(n)), leggitesti, testiinpiu, suldisco[1]);
    const int esitodati = suldisco[0].esito, esitotesti = suldisco[1].esito;
    letturafallita = esitodati < 0 || esitotesti < 0;
    if (letturafallita) {
        // Half a sheet is not shown: the table stays empty and the files are never written.
        svuotafoglio();
        azzeraaccanto();
        const bool idati = esitodati < 0;
        esito.avvisi.push_back({"ERROR 083", (idati ? nomedati(n) : nometesti(n)) + " in " + path + " " +
                                                 perche(idati ? esitodati : esitotesti) + "; sheet " +
                                                 std::to_string(n) +
                                                 " is not shown and will not be saved, so its files stay as they are"});
        return esito;
    }
    esito.elementi = indice;
    if (indice + datiinpiu.size() != indicet + testiinpiu.size()) {
        esito.disaccordo = true;
        esito.avvisi.push_back({"ERROR 077", "the two files of sheet " + std::to_string(n) + " disagree: " +
                                                 std::to_string(indice + datiinpiu.size()) + " data lines, " +
                                                 std::to_string(indicet + testiinpiu.size()) + " text lines"});
        return esito;
    }
    leggiaccanto(n, esito);
    if (righeinpiu())
        esito.avvisi.push_back({"ERROR 078", "sheet " + std::to_string(n) + " holds " +
                                                 std::to_string(indice + datiinpiu.size()) + " lines; the first " +
                                                 std::to_string(capacita) +
                                                 " are shown, the others are kept in the files unchanged"});
    tabellasincrona = improntatabella();
    return esito;
}

Caricamento caricadatabase(int n) {
    Caricamento esito = leggifoglio(n);
    fogli.eventi++;
    storiacaricata(n);
    return esito;
}

int caricatiosalvati() { return fogli.eventi; }

bool foglioleggibile() { return !letturafallita && accantoilleggibile().empty(); }

bool tabellamodificata() {
    return !letturafallita && (improntatabella() != tabellasincrona || !accantosincroni() || !fogli.allegati.empty());
}

void allegaalsalvataggio(const std::string& nome, const std::string& byte) {
    for (auto& [n, b] : fogli.allegati)
        if (n == nome) {
            b = byte;
            return;
        }
    fogli.allegati.emplace_back(nome, byte);
}

Salvataggio salvadatabase() {
    const int n = numerodatabase;
    Salvataggio fatto;
    std::vector<Avviso>& avvisi = fatto.avvisi;
    if (solalettura) {
        avvisi.push_back({"ERROR 091", "the data folder " + path + " could not be locked; sheet " + std::to_string(n) +
                                           " is not saved, so no other copy's changes are overwritten"});
        return fatto;
    }
    if (letturafallita && foglioletto == n) {
        avvisi.push_back({"ERROR 083", "sheet " + std::to_string(n) + " was not read, so it is not saved"});
        return fatto;
    }
    const std::string dati = nellacartella(nomedati(n)), testi = nellacartella(nometesti(n));
    const std::string vd = plat::linktarget(dati), vt = plat::linktarget(testi);

    if (foglioletto == n) {
        const Impronta ora[2] = {improntadi(dati), improntadi(testi)};
        if (ora[0] != suldisco[0] || ora[1] != suldisco[1]) {
            // Another program or a sync tool changed the files since Nubo read them.
            if (improntatabella() == tabellasincrona && accantosincroni()) {
                plat::errorline("nubo: sheet " + std::to_string(n) + " was changed outside Nubo; it is read again");
                resetmemoria();
                fatto.esito = Esito::ricaricato;
                fatto.ricarica = caricadatabase(n);
                ricominciastoria(n);
                return fatto;
            }
            // Files deleted outside leave nothing to keep.
            if (ora[0].esito != 0 || ora[1].esito != 0) {
                const std::string fine = conservaconflitto(dati, testi);
                if (fine.empty()) {
                    avvisi.push_back({"ERROR 086", "sheet " + std::to_string(n) +
                                                       " was changed outside Nubo and that version could not be "
                                                       "kept; Nubo's changes are not saved yet"});
                    return fatto;
                }
                avvisi.push_back({"ERROR 085", "sheet " + std::to_string(n) +
                                                   " was changed outside Nubo too; that version is kept as " +
                                                   nomedati(n, fine) + " and " + nometesti(n, fine) + " in " + path +
                                                   ", and Nubo's is saved"});
            }
        }
    }
    // Nothing changed: the files stay as they are, and so do their backups.
    if (foglioletto == n && suldisco[0].esito == 1 && suldisco[1].esito == 1 && !tabellamodificata()) {
        fatto.esito = Esito::salvato;
        return fatto;
    }
    if (const std::string chi = accantoilleggibile(); !chi.empty() && foglioletto == n) {
        avvisi.push_back({"ERROR 083", chi + " in " + path + " could not be read, so sheet " + std::to_string(n) +
                                           " is not saved and its files stay as they are"});
        return fatto;
    }
    for (int k = 0; k < 2; k++) {
        if (foglioletto != n || !fogli.guasto[k] || plat::filetype(fileaccanto(dati, accanto[k])) == 0) continue;
        const std::string copia = conservaguasto(fileaccanto(dati, accanto[k]));
        if (copia.empty()) {
            avvisi.push_back({accanto[k].codice, "the damaged " + fileaccanto(nomedati(n), accanto[k]) + " in " + path +
                                                     " could not be kept aside; sheet " + std::to_string(n) +
                                                     " is not saved yet"});
            return fatto;
        }
        plat::errorline("nubo: the damaged " + fileaccanto(nomedati(n), accanto[k]) + " is kept as " + copia);
        fogli.guasto[k] = false;
    }
    const bool vecchio = plat::randomint(1, 6) == 1;

    // The new pair, complete and on disk, before anything else is touched.
    if (!scrivifile(vd + ".new", datilinea, datiinpiu)) {
        plat::deletefile(vd + ".new");
        avvisi.push_back(
            {"ERROR 081", "cannot write " + nomedati(n) + " in " + cartella(vd) + "; the saved files are unchanged"});
        return fatto;
    }
    if (!scrivifile(vt + ".new", testilinea, testiinpiu)) {
        plat::deletefile(vd + ".new");
        plat::deletefile(vt + ".new");
        avvisi.push_back(
            {"ERROR 082", "cannot write " + nometesti(n) + " in " + cartella(vt) + "; the saved files are unchanged"});
        return fatto;
    }
    // The files kept beside and those handed to this save, complete beside their places too.
    std::vector<std::pair<std::string, std::string>> insieme = std::move(fogli.allegati);
    fogli.allegati.clear();
    bool con[2];
    for (int k = 0; k < 2; k++) con[k] = fogli.con[k] || accanto[k].inuso();
    std::string elenco;
    for (const auto& [nome, byte] : insieme) elenco += nome + "\r\n";
    // Each is written beside the file it finally names, so one that is a link stays a link.
    std::string veri[2];
    for (int k = 0; k < 2; k++) veri[k] = plat::linktarget(fileaccanto(dati, accanto[k]));
    std::vector<std::string> veriallegati;
    for (const auto& [nome, byte] : insieme) veriallegati.push_back(plat::linktarget(nellacartella(nome)));
    const auto scrivitutti = [&] {
        for (int k = 0; k < 2; k++)
            if (con[k] && !scrivibyte(veri[k] + ".new", accanto[k].testo(indice))) return false;
        for (size_t i = 0; i < insieme.size(); i++)
            if (!scrivibyte(veriallegati[i] + ".new", insieme[i].second)) return false;
        return true;
    };
    const auto togli = [&] {
        for (const std::string& v : veri) plat::deletefile(v + ".new");
        for (const std::string& v : veriallegati) plat::deletefile(v + ".new");
    };
    const std::string segno = dati + ".commit";
    if (!scrivitutti() || !scrivibyte(segno + ".new", elenco) || !plat::renamefile(segno + ".new", segno) ||
        !plat::syncfolder(path)) {
        plat::deletefile(vd + ".new");
        plat::deletefile(vt + ".new");
        togli();
        plat::deletefile(segno + ".new");
        plat::deletefile(segno);
        avvisi.push_back({"ERROR 081", "cannot write in " + path + "; the saved files are unchanged"});
        return fatto;
    }

    if (vecchio) copiacoppia(dati, testi, ".oldbackup");
    const bool copie = copiacoppia(dati, testi, ".backup");
    plat::sleepms(300);
    if (!copie)
        avvisi.push_back({"ERRORE 001", "no backup of " + nomedati(n) + " and " + nometesti(n) +
                                            " could be made this time; the backups of the save before stay, and "
                                            "the sheet is saved"});

    bool posti = plat::renamefile(vd + ".new", vd) && plat::renamefile(vt + ".new", vt);
    for (int k = 0; k < 2; k++)
        if (posti && con[k]) posti = plat::renamefile(veri[k] + ".new", veri[k]);
    for (const std::string& v : veriallegati)
        if (posti) posti = plat::renamefile(v + ".new", v);
    std::vector<std::string> scritti = {vd, vt, veri[0], veri[1]};
    scritti.insert(scritti.end(), veriallegati.begin(), veriallegati.end());
    rendidurevole(scritti);
    if (!posti) {
        avvisi.push_back({"ERROR 084", "the new files of sheet " + std::to_string(n) +
                                           " could not be put in place; the next start finishes the save"});
        return fatto;
    }
    plat::deletefile(segno);
    foglioletto = n;
    suldisco[0] = improntadi(dati);
    suldisco[1] = improntadi(testi);
    tabellasincrona = improntatabella();
    for (int k = 0; k < 2; k++) {
        fogli.sincroni[k] = accanto[k].generazione();
        fogli.con[k] = con[k];
    }
    fogli.eventi++;
    fatto.esito = Esito::salvato;
    return fatto;
}

void resetsheetfiles() {
    solalettura = false;
    fogli = Fogli{};
    accantonato.reset();
    azzeraaccanto();
}

}  // namespace nubo
