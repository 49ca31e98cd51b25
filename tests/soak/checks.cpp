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

std::string slurp(const std::string& name) {
    std::ifstream in(fake::root() + "/Nubo-data/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lines ended by CR LF, CR or LF, a leading UTF-8 BOM skipped: what Nubo's reader accepts.
std::vector<std::string> lines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string line;
    for (; i < bytes.size(); i++) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            out.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') i++;
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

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
    if (!field(rest, f) || f.empty() || f.size() > 12) return false;
    size_t i = f[0] == '-' ? 1 : 0;
    if (i == f.size()) return false;
    for (size_t k = i; k < f.size(); k++)
        if (f[k] < '0' || f[k] > '9') return false;
    out = std::stoll(f);
    return true;
}

std::string describe(int i, const char* what, const std::string& table, const std::string& file) {
    return "item " + std::to_string(i) + " " + what + ": table \"" + table.substr(0, 80) + "\", file \"" +
           file.substr(0, 80) + "\"";
}

}  // namespace

bool readsheet(int n, std::string& bytes, std::vector<Row>& rows, std::string& why) {
    const std::string data = slurp(nubo::nomedati(n)), text = slurp(nubo::nometesti(n));
    bytes = data + '\0' + text;
    const std::vector<std::string> d = lines(data), t = lines(text);
    rows.assign(d.size(), Row{});
    if (d.size() != t.size()) {
        why = "sheet " + std::to_string(n) + " files disagree: " + std::to_string(d.size()) + " data lines, " +
              std::to_string(t.size()) + " text lines";
        return false;
    }
    for (size_t i = 0; i < d.size(); i++) {
        Row& r = rows[i];
        std::string rest = d[i];
        if (!number(rest, r.inizio) || !number(rest, r.fine) || !number(rest, r.vert) || !number(rest, r.stato) ||
            !number(rest, r.link) || !number(rest, r.tag)) {
            why =
                "sheet " + std::to_string(n) + " data line " + std::to_string(i) + " malformed: " + d[i].substr(0, 80);
            return false;
        }
        r.tel = rest;
        rest = t[i];
        for (int k = 0; k < 4; k++)
            if (!field(rest, r.r[k])) {
                why = "sheet " + std::to_string(n) + " text line " + std::to_string(i) +
                      " malformed: " + t[i].substr(0, 80);
                return false;
            }
        r.r[4] = rest;
    }
    return true;
}

std::string Checker::afterpass(const Happened& h) {
    std::string e = table();
    if (e.empty()) e = errors();
    if (!e.empty()) return e;
    if (h.newmachine) return learnall();
    bool saved = false;
    e = newsaves(saved, h.dragging, h.sheetload ? h.shownbefore : 0);
    if (!e.empty()) return e;
    if (h.restarted) return matches(1, "after a start");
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
    changes_ = fake::filechanges();
    for (int n = 1; n <= 3; n++) {
        std::string why;
        if (!readsheet(n, sheets_[n].bytes, sheets_[n].rows, why)) return "Nubo wrote a bad sheet: " + why;
    }
    return matches(1, "after the first start");
}

std::string Checker::table() const {
    using namespace nubo;
    if (indice < 0 || indice > capacita)
        return "indice " + std::to_string(indice) + " out of 0.." + std::to_string(capacita);
    if (numerodatabase < 1 || numerodatabase > 3) return "sheet number " + std::to_string(numerodatabase);
    for (int i = 0; i < indice; i++) {
        const int s = stato[i];
        if (s != 1 && s != 2 && s != 3 && s != 6 && s != 7 && s != 8 && s != 9)
            return "item " + std::to_string(i) + " has state " + std::to_string(s);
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
    if (selezionato < -1 || selezionato >= maxvisibili) return "selezionato " + std::to_string(selezionato);
    for (int r = 0; r < 4; r++)
        if (menu[r] > 6) return "menu button " + std::to_string(menu[r]);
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

std::string Checker::errors() const {
    // Nothing fails on this machine: the only failure a user can cause is a full sheet.
    for (const std::string& line : fake::errorlines())
        if (line.find("ERROR 044") == std::string::npos) return "Nubo reported: " + line;
    fake::errorlines().clear();
    return "";
}

std::string Checker::newsaves(bool& saved, bool dragging, int left) {
    saved = false;
    if (fake::filechanges() == changes_) return "";
    changes_ = fake::filechanges();
    for (int n = 1; n <= 3; n++) {
        Sheet now;
        std::string why;
        const bool ok = readsheet(n, now.bytes, now.rows, why);
        if (now.bytes == sheets_[n].bytes) continue;
        if (n == left && n != nubo::numerodatabase) {
            // Its table is gone; what it held can only be checked when it is shown again.
            if (!ok) return "Nubo wrote a bad sheet: " + why;
            sheets_[n] = std::move(now);
            saves++;
            continue;
        }
        if (n != nubo::numerodatabase)
            return "sheet " + std::to_string(n) + " changed while sheet " + std::to_string(nubo::numerodatabase) +
                   " was shown";
        if (!ok) return "Nubo wrote a bad sheet: " + why;
        sheets_[n] = std::move(now);
        saved = true;
        saves++;
        const std::string e = matches(n, "after a save", dragging);
        if (!e.empty()) return e;
    }
    return "";
}

std::string Checker::matches(int n, const char* when, bool dragging) const {
    using namespace nubo;
    const std::vector<Row>& rows = sheets_[n].rows;
    const std::string where = std::string(when) + ", sheet " + std::to_string(n) + ": ";
    if (static_cast<int>(rows.size()) != indice)
        return where + "the table holds " + std::to_string(indice) + " items, the files " + std::to_string(rows.size());
    const std::string* lines[5] = {riga1, riga2, riga3, riga4, riga5};
    for (int i = 0; i < indice; i++) {
        const Row& r = rows[i];
        const long long t[6] = {giornoinizio[i], giornofine[i], verticale[i], stato[i], link[i], tag[i]};
        const long long f[6] = {r.inizio, r.fine, r.vert, r.stato, r.link, r.tag};
        static const char* names[6] = {"first day", "last day", "row", "state", "link", "icon"};
        for (int k = 0; k < 6; k++)
            if (t[k] != f[k] && !(k == 2 && dragging))
                return where + describe(i, names[k], std::to_string(t[k]), std::to_string(f[k]));
        if (telefono[i] != r.tel) return where + describe(i, "phone line", telefono[i], r.tel);
        for (int k = 0; k < 5; k++)
            if (lines[k][i] != r.r[k]) return where + describe(i, "description line", lines[k][i], r.r[k]);
    }
    return "";
}

}  // namespace soak
