/*
 * Checks a soak run against what Nubo wrote and what it holds in memory. readsheet parses a
 * sheet's data, text and repeats files from the fake backend's data folder and refuses any byte
 * the writer should not produce. Checker compares those files with the program-wide table after
 * each pass. It keeps, for sheets 1 to 3, the last bytes, rows and series it accepted in sheets_,
 * and the fake's file-change count in changes_. learnall sets that baseline on a new machine, and
 * newsaves rereads only when the count has moved. Every check returns an empty string when all
 * holds, otherwise a message naming the first fault found.
 */
#include "tests/soak/checks.h"

#include <fstream>
#include <sstream>

#include "board/board.h"
#include "board/visible.h"
#include "common/state.h"
#include "editor/editor.h"
#include "editor/matrix.h"
#include "interaction/menu.h"
#include "schedule/items.h"
#include "schedule/sheetfiles.h"
#include "tests/fake_platform/fake.h"

namespace soak {

namespace {

// A missing file reads as no bytes. When asked, there tells a missing file from an empty one,
// which readsheet needs for the optional repeats file.
std::string slurp(const std::string& name, bool* there = nullptr) {
    std::ifstream in(fake::root() + "/Nubo-data/" + name, std::ios::binary);
    if (there) *there = in.is_open();
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lines ended by CR LF, CR or LF, a leading UTF-8 BOM skipped: what Nubo's reader accepts.
std::vector<std::string> lines(const std::string& bytes) {
    std::vector<std::string> out;
    // compare on fewer than three bytes simply differs, so short input starts at 0 without reading
    // past its end.
    size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string line;
    for (; i < bytes.size(); i++) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            out.push_back(line);
            line.clear();
            // CR LF is one ending, while a lone CR or LF each end a line: "a\r\rb" gives "a", "",
            // "b".
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') i++;
        } else {
            line.push_back(c);
        }
    }
    // A last line without an ending still counts, but a final ending adds no empty line: "a\r\n"
    // gives one line.
    if (!line.empty()) out.push_back(line);
    return out;
}

// When no bar is left it fails and leaves rest and out untouched. Data and text lines keep their
// last field in rest. readseries appends a bar, so its last field reads like the others and rest
// must then be empty.
bool field(std::string& rest, std::string& out) {
    const size_t bar = rest.find('|');
    if (bar == std::string::npos) return false;
    out = rest.substr(0, bar);
    rest.erase(0, bar + 1);
    return true;
}

// Nubo writes numbers as plain decimals: anything else is a fault of the writer.
bool number(std::string& rest, long long& out) {
    std::string f;
    // The 12-character cap keeps stoll from overflowing. Empty fields, "+3", " 3", "1e2" and a
    // lone "-" are all refused.
    if (!field(rest, f) || f.empty() || f.size() > 12) return false;
    size_t i = f[0] == '-' ? 1 : 0;
    if (i == f.size()) return false;
    for (size_t k = i; k < f.size(); k++)
        if (f[k] < '0' || f[k] > '9') return false;
    out = std::stoll(f);
    return true;
}

// A text field of the repeats file: "%", "|", CR and LF are written as %XX, and nothing else is.
bool decoded(const std::string& f, std::string& out) {
    out.clear();
    // Only upper-case hex digits pass, so "%7c" counts as a writer's fault.
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    for (size_t i = 0; i < f.size(); i++) {
        if (f[i] != '%') {
            out.push_back(f[i]);
            continue;
        }
        // Two hex digits must follow the percent; "ab%2" fails because the second digit would lie
        // past the end.
        if (i + 2 >= f.size() || !hex(f[i + 1]) || !hex(f[i + 2])) return false;
        const char c = static_cast<char>(std::stoi(f.substr(i + 1, 2), nullptr, 16));
        // "%25" gives "%", but an escape of any other byte, such as "%41", is refused because the
        // writer escapes only these four.
        if (c != '%' && c != '|' && c != '\r' && c != '\n') return false;
        out.push_back(c);
        i += 2;
    }
    return true;
}

// The repeats file as Nubo writes it: "nubo-repeats 1", then for each series by rising item a line
// "item|shift|rule|variants" and as many lines "day|removed|first|last|row|state|link|icon|phone|
// line1|...|line5", by rising day, every line ended by CR LF.
bool readseries(const std::string& bytes, size_t items, std::vector<nubo::Serie>& series, std::string& why) {
    series.clear();
    // With the bytes ending in CR LF, every find below meets an ending (the last one at size - 2),
    // so e is never npos. The file also has at least one line, so l[0] exists.
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) {
        why = "it does not end in CR LF";
        return false;
    }
    std::vector<std::string> l;
    for (size_t p = 0; p < bytes.size();) {
        const size_t e = bytes.find("\r\n", p);
        l.push_back(bytes.substr(p, e - p));
        p = e + 2;
    }
    if (l[0] != "nubo-repeats 1") {
        why = "its first line is \"" + l[0].substr(0, 40) + "\"";
        return false;
    }
    // Holds the previous series' item, so items must rise strictly; -1 lets item 0 come first.
    long long last = -1;
    for (size_t k = 1; k < l.size();) {
        std::string rest = l[k] + "|", rule;
        long long item = 0, shift = 0, count = 0;
        if (!number(rest, item) || !number(rest, shift) || !field(rest, rule) || !number(rest, count) ||
            !rest.empty() || item <= last || item >= static_cast<long long>(items) || count < 0 ||
            k + static_cast<size_t>(count) >= l.size()) {
            why = "series line " + std::to_string(k) + " \"" + l[k].substr(0, 80) + "\"";
            return false;
        }
        nubo::Serie s;
        s.scarto = static_cast<int>(shift);
        if (!decoded(rule, s.regola) || s.regola.empty()) {
            why = "the rule of line " + std::to_string(k);
            return false;
        }
        for (long long v = 1; v <= count; v++) {
            const size_t at = k + static_cast<size_t>(v);
            std::string r = l[at] + "|", tel;
            long long n[8];
            nubo::Variante x;
            bool ok = true;
            // The eight numbers are day, removed, first, last, row, state, link and icon. && stops
            // at the first failure.
            for (long long& f : n) ok = ok && number(r, f);
            ok = ok && (n[1] == 0 || n[1] == 1) && field(r, tel) && decoded(tel, x.e.telefono);
            for (std::string& t : x.e.righe) {
                std::string f;
                ok = ok && field(r, f) && decoded(f, t);
            }
            // Days must rise strictly within one series. A non-empty r means the line has more
            // fields than the fifth description line.
            if (!ok || !r.empty() || (!s.varianti.empty() && n[0] <= s.varianti.back().giorno)) {
                why = "variant line " + std::to_string(at) + " \"" + l[at].substr(0, 80) + "\"";
                return false;
            }
            x.giorno = static_cast<int>(n[0]);
            x.tolta = n[1] == 1;
            x.e.giornoinizio = static_cast<int>(n[2]);
            x.e.giornofine = static_cast<int>(n[3]);
            x.e.verticale = static_cast<int>(n[4]);
            x.e.stato = static_cast<unsigned char>(n[5]);
            x.e.link = static_cast<int>(n[6]);
            x.e.tag = static_cast<unsigned char>(n[7]);
            s.varianti.push_back(std::move(x));
        }
        // Items without a series keep a default Serie, so series[i] lines up with item i. Items
        // past the last series are simply absent, and matches treats them as having none.
        series.resize(static_cast<size_t>(item) + 1);
        series[static_cast<size_t>(item)] = std::move(s);
        last = item;
        // Jumps past this header and its variant lines to the next header.
        k += static_cast<size_t>(count) + 1;
    }
    return true;
}

// The entries are those the table gives now: built again, they come out the same. A change that
// left them as they were would leave boxes on the board that answer clicks for what is gone.
std::string entriesnow() {
    using namespace nubo;
    // refresh rebuilds visibili from the table, so the shown entries are copied first and put back
    // after the comparison.
    const Visibili shown = visibili;
    refresh();
    const Visibili now = visibili;
    visibili = shown;  // as the pass left them, so the run goes on as it would
    if (now.visu != shown.visu)
        return "the board shows " + std::to_string(shown.visu) + " entries, the table gives " +
               std::to_string(now.visu);
    // The order matches the arrays a and b below.
    static const char* const names[] = {"item",  "occurrence", "x",         "right x", "row",
                                        "class", "link",       "first day", "last day"};
    for (int e = 0; e < shown.visu; e++) {
        const int a[] = {shown.visui[e],  shown.visuo[e],    shown.visux[e],      shown.visufx[e],  shown.visuv[e],
                         shown.colore[e], shown.visulink[e], shown.visuinizio[e], shown.visufine[e]};
        const int b[] = {now.visui[e],  now.visuo[e],    now.visux[e],      now.visufx[e],  now.visuv[e],
                         now.colore[e], now.visulink[e], now.visuinizio[e], now.visufine[e]};
        for (int k = 0; k < 9; k++)
            if (a[k] != b[k])
                return "entry " + std::to_string(e) + " of item " + std::to_string(shown.visui[e]) + " has " +
                       names[k] + " " + std::to_string(a[k]) + ", the table gives " + std::to_string(b[k]);
        // Once both flags agree, visucampi is compared only for entries whose visupropri is set.
        if (shown.visupropri[e] != now.visupropri[e] || (shown.visupropri[e] && shown.visucampi[e] != now.visucampi[e]))
            return "entry " + std::to_string(e) + " of item " + std::to_string(shown.visui[e]) +
                   " shows other fields than the table gives";
    }
    return "";
}

// Both texts are cut to 80 characters to keep messages short.
std::string describe(int i, const char* what, const std::string& table, const std::string& file) {
    return "item " + std::to_string(i) + " " + what + ": table \"" + table.substr(0, 80) + "\", file \"" +
           file.substr(0, 80) + "\"";
}

}  // namespace

bool readsheet(int n, std::string& bytes, std::vector<Row>& rows, std::vector<nubo::Serie>& series, std::string& why) {
    const std::string data = slurp(nubo::nomedati(n)), text = slurp(nubo::nometesti(n));
    bool there = false;
    // The repeats file is named after the data file, with its first four characters replaced by
    // "repeat".
    const std::string repeats = slurp("repeat" + nubo::nomedati(n).substr(4), &there);
    // NUL separators keep a byte that moves from one file to the next from leaving the joined
    // bytes the same. newsaves compares only these joined bytes.
    bytes = data + '\0' + text + '\0' + repeats;
    series.clear();
    const std::vector<std::string> d = lines(data), t = lines(text);
    // rows is sized before any check, so it has one entry per data line even when reading fails.
    rows.assign(d.size(), Row{});
    if (d.size() != t.size()) {
        why = "sheet " + std::to_string(n) + " files disagree: " + std::to_string(d.size()) + " data lines, " +
              std::to_string(t.size()) + " text lines";
        return false;
    }
    for (size_t i = 0; i < d.size(); i++) {
        Row& r = rows[i];
        std::string rest = d[i];
        // Six numbers are needed: first day, last day, row, state, link and icon.
        if (!number(rest, r.inizio) || !number(rest, r.fine) || !number(rest, r.vert) || !number(rest, r.stato) ||
            !number(rest, r.link) || !number(rest, r.tag)) {
            why =
                "sheet " + std::to_string(n) + " data line " + std::to_string(i) + " malformed: " + d[i].substr(0, 80);
            return false;
        }
        // Everything after the sixth bar is the phone line, bars included.
        r.tel = rest;
        rest = t[i];
        for (int k = 0; k < 4; k++)
            if (!field(rest, r.r[k])) {
                why = "sheet " + std::to_string(n) + " text line " + std::to_string(i) +
                      " malformed: " + t[i].substr(0, 80);
                return false;
            }
        // The fifth description line takes the rest, bars included.
        r.r[4] = rest;
    }
    // An absent repeats file means no series. A present but empty one fails, because readseries
    // needs a CR LF ending.
    if (there && !readseries(repeats, rows.size(), series, why)) {
        why = "sheet " + std::to_string(n) + " repeats file: " + why;
        return false;
    }
    return true;
}

std::string Checker::afterpass(const Happened& h) {
    // The table is checked first and the error lines only when it holds. Both run before any file
    // is read.
    std::string e = table();
    if (e.empty()) e = errors();
    if (!e.empty()) return e;
    // On a new machine the files written so far become the baseline, with nothing earlier to
    // compare.
    if (h.newmachine) return learnall();
    bool saved = false;
    // shownbefore is the sheet a sheet key left, which may be written while another is shown.
    // Passing 0 otherwise matches no sheet, so every change must then be to the shown sheet.
    e = newsaves(saved, h.dragging, h.sheetload ? h.shownbefore : 0);
    if (!e.empty()) return e;
    if (h.restarted) return matches(1, "after a start");
    // A sheet key that saved has already been matched inside newsaves.
    if (h.sheetload && !saved) return matches(nubo::numerodatabase, "after a sheet key");
    return "";
}

std::string Checker::afterclose() {
    std::string e = errors();
    if (!e.empty()) return e;
    bool saved = false;
    e = newsaves(saved, false);
    if (!e.empty()) return e;
    // A close always saves, even when the bytes come out the same.
    return matches(nubo::numerodatabase, "after a close");
}

std::string Checker::learnall() {
    // Taking the count before reading means newsaves sees only later writes. Sheets with no files
    // read as zero rows and pass.
    changes_ = fake::filechanges();
    for (int n = 1; n <= 3; n++) {
        std::string why;
        if (!readsheet(n, sheets_[n].bytes, sheets_[n].rows, sheets_[n].series, why))
            return "Nubo wrote a bad sheet: " + why;
    }
    return matches(1, "after the first start");
}

std::string Checker::table() const {
    using namespace nubo;
    // The table's size and the sheet number bound the loops and indexes below, so they are checked
    // first.
    if (indice < 0 || indice > capacita)
        return "indice " + std::to_string(indice) + " out of 0.." + std::to_string(capacita);
    if (numerodatabase < 1 || numerodatabase > 3) return "sheet number " + std::to_string(numerodatabase);
    for (int i = 0; i < indice; i++) {
        const int s = stato[i];
        // Only states 1, 2, 3, 6, 7, 8 and 9 pass; 0, 4, 5 and anything above 9 fail.
        if (s != 1 && s != 2 && s != 3 && s != 6 && s != 7 && s != 8 && s != 9)
            return "item " + std::to_string(i) + " has state " + std::to_string(s);
        // A link is -1 or another item inside the table, never the item itself.
        if (link[i] != -1 && (link[i] < 0 || link[i] >= indice || link[i] == i))
            return "item " + std::to_string(i) + " links to " + std::to_string(link[i]) + " of " +
                   std::to_string(indice);
        if (giornofine[i] < giornoinizio[i])
            return "item " + std::to_string(i) + " ends on " + std::to_string(giornofine[i]) + " before it starts on " +
                   std::to_string(giornoinizio[i]);
        if (tag[i] > 10) return "item " + std::to_string(i) + " has icon " + std::to_string(tag[i]);
    }
    if (visu < 0 || visu > maxvisibili) return "visu " + std::to_string(visu);
    for (int e = 0; e < visu; e++)
        if (visui[e] < 0 || visui[e] >= indice)
            return "entry " + std::to_string(e) + " shows item " + std::to_string(visui[e]) + " of " +
                   std::to_string(indice);
    // -1 means no selection; any other value is an entry index below maxvisibili.
    if (selezionato < -1 || selezionato >= maxvisibili) return "selezionato " + std::to_string(selezionato);
    for (int r = 0; r < 4; r++)
        if (menu[r] > 9) return "menu button " + std::to_string(menu[r]);
    const std::string s = series();
    if (!s.empty()) return s;
    // The editor's cursor, fields and matrix are checked only while finestrainserimento is set.
    if (finestrainserimento) {
        if (curx < 0 || curx >= colonne || cury < 0 || cury >= righe)
            return "editor cursor at " + std::to_string(curx) + "," + std::to_string(cury);
        if (telemail.size() > 54) return "phone line of " + std::to_string(telemail.size()) + " characters";
        if (numerotag > 10) return "editor icon " + std::to_string(numerotag);
        if (statoevento < 1 || statoevento > 3) return "editor state " + std::to_string(statoevento);
        for (int r = 0; r < righe; r++)
            for (int c = 0; c < colonne; c++)
                if (carattere[c][r] < 0 || carattere[c][r] > 255)
                    return "matrix cell " + std::to_string(c) + "," + std::to_string(r) + " holds " +
                           std::to_string(carattere[c][r]);
    }
    return "";
}

std::string Checker::series() const {
    using namespace nubo;
    // serii.voci may be longer than the table, since slots past indice are checked too.
    for (int i = 0; i < static_cast<int>(serii.voci.size()); i++) {
        const Serie& s = serii.voci[static_cast<size_t>(i)];
        const std::string item = "item " + std::to_string(i);
        if (i >= indice) {
            // The next item added in that slot would repeat by it.
            if (!s.vuota()) return item + " of " + std::to_string(indice) + " keeps the series " + s.regola;
            continue;
        }
        if (s.vuota()) {
            // An item whose series is vuota must also have no variants and shift 0.
            if (!s.varianti.empty() || s.scarto != 0) return item + " keeps variants or a shift without a rule";
            continue;
        }
        if (!regolavalida(s.regola)) return item + " repeats by " + s.regola;
        for (size_t k = 0; k < s.varianti.size(); k++) {
            const Variante& v = s.varianti[k];
            const std::string what = item + "'s occurrence " + std::to_string(v.giorno);
            if (k > 0 && v.giorno <= s.varianti[k - 1].giorno) return what + " is out of order";
            // A removed occurrence keeps no fields that matter, so none are checked.
            if (v.tolta) continue;
            const int st = v.e.stato;
            if (st != 1 && st != 2 && st != 3 && st != 6 && st != 7 && st != 8 && st != 9)
                return what + " has state " + std::to_string(st);
            if (v.e.giornofine < v.e.giornoinizio)
                return what + " ends on " + std::to_string(v.e.giornofine) + " before it starts on " +
                       std::to_string(v.e.giornoinizio);
            // This is the same link rule as for items, with i as the item itself.
            if (v.e.link != -1 && (v.e.link < 0 || v.e.link >= indice || v.e.link == i))
                return what + " links to " + std::to_string(v.e.link);
            if (v.e.tag > 10) return what + " has icon " + std::to_string(v.e.tag);
        }
    }
    const std::string stale = entriesnow();
    if (!stale.empty()) return stale;
    // An occurrence's box for an item that repeats, the one box of an item that does not.
    for (int e = 0; e < visu; e++)
        if ((visuo[e] != nonripete) != ripete(visui[e]))
            return "entry " + std::to_string(e) + " shows item " + std::to_string(visui[e]) +
                   (ripete(visui[e]) ? ", which repeats, once" : ", which does not repeat, as an occurrence");
    return "";
}

std::string Checker::errors() const {
    // Nothing fails on this machine: the only failure a user can cause is a full sheet.
    for (const std::string& line : fake::errorlines())
        if (line.find("ERROR 044") == std::string::npos) return "Nubo reported: " + line;
    // Cleared only when every line passed, so each line is judged once.
    fake::errorlines().clear();
    return "";
}

std::string Checker::newsaves(bool& saved, bool dragging, int left) {
    saved = false;
    // An unchanged count means nothing was written, and no sheet is reread.
    if (fake::filechanges() == changes_) return "";
    changes_ = fake::filechanges();
    for (int n = 1; n <= 3; n++) {
        Sheet now;
        std::string why;
        const bool ok = readsheet(n, now.bytes, now.rows, now.series, why);
        // Unchanged bytes are skipped even when they fail to read, since they were accepted
        // before.
        if (now.bytes == sheets_[n].bytes) continue;
        // If the key stayed on the same sheet, left equals numerodatabase and the sheet is checked
        // as the shown one.
        if (n == left && n != nubo::numerodatabase) {
            // Its table is gone; what it held can only be checked when it is shown again.
            if (!ok) return "Nubo wrote a bad sheet: " + why;
            sheets_[n] = std::move(now);
            saves++;
            continue;
        }
        // Any other sheet changing while not shown is a fault.
        if (n != nubo::numerodatabase)
            return "sheet " + std::to_string(n) + " changed while sheet " + std::to_string(nubo::numerodatabase) +
                   " was shown";
        if (!ok) return "Nubo wrote a bad sheet: " + why;
        sheets_[n] = std::move(now);
        saved = true;
        saves++;
        // While dragging, the first day, last day and row of an item may differ from the file.
        const std::string e = matches(n, "after a save", dragging);
        if (!e.empty()) return e;
    }
    return "";
}

std::string Checker::matches(int n, const char* when, bool dragging) const {
    using namespace nubo;
    // The table and the files must agree on count first, so rows[i] is valid for each i below
    // indice.
    const std::vector<Row>& rows = sheets_[n].rows;
    const std::string where = std::string(when) + ", sheet " + std::to_string(n) + ": ";
    if (static_cast<int>(rows.size()) != indice)
        return where + "the table holds " + std::to_string(indice) + " items, the files " + std::to_string(rows.size());
    // lines[k] points at the array of description line k + 1.
    const std::string* lines[5] = {riga1, riga2, riga3, riga4, riga5};
    for (int i = 0; i < indice; i++) {
        const Row& r = rows[i];
        const long long t[6] = {giornoinizio[i], giornofine[i], verticale[i], stato[i], link[i], tag[i]};
        const long long f[6] = {r.inizio, r.fine, r.vert, r.stato, r.link, r.tag};
        static const char* names[6] = {"first day", "last day", "row", "state", "link", "icon"};
        for (int k = 0; k < 6; k++)
            if (t[k] != f[k] && !(k <= 2 && dragging))
                return where + describe(i, names[k], std::to_string(t[k]), std::to_string(f[k]));
        if (telefono[i] != r.tel) return where + describe(i, "phone line", telefono[i], r.tel);
        for (int k = 0; k < 5; k++)
            if (lines[k][i] != r.r[k]) return where + describe(i, "description line", lines[k][i], r.r[k]);
    }
    const std::vector<Serie>& series = sheets_[n].series;
    static const Serie none;
    for (int i = 0; i < indice; i++) {
        // Items past the file's series list compare against a default Serie.
        const Serie& f = static_cast<size_t>(i) < series.size() ? series[static_cast<size_t>(i)] : none;
        const Serie& t = seriedi(i);
        if (t == f) continue;
        std::string d = "the table's rule \"" + t.regola + "\" shift " + std::to_string(t.scarto) + ", " +
                        std::to_string(t.varianti.size()) + " variants; the file's \"" + f.regola + "\" shift " +
                        std::to_string(f.scarto) + ", " + std::to_string(f.varianti.size()) + " variants";
        return where + "item " + std::to_string(i) + "'s series differ: " + d;
    }
    return "";
}

}  // namespace soak
