// Helpers for tests of the iCalendar commands: the commands run as the command line runs them, on
// the fake backend's data folder, with what they printed kept.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "app/commands.h"
#include "schedule/days.h"
#include "tests/sheet_helpers.h"

namespace nubo {

class Ics : public Sheet {
protected:
    // Runs `nubo ARGS...` and returns its exit status.
    int comando(const std::vector<std::string>& argomenti) {
        fake::consolelines().clear();
        fake::errorlines().clear();
        return eseguicomando(leggicomando(argomenti));
    }
    static std::string unite(const std::vector<std::string>& righe) {
        std::string s;
        for (const std::string& r : righe) s += r + "\n";
        return s;
    }
    std::string detto() const { return unite(fake::consolelines()); }
    std::string errore() const { return unite(fake::errorlines()); }

    std::string fuori(const std::string& nome) const { return fake::root() + "/" + nome; }
    void scrivifuori(const std::string& nome, const std::string& bytes) const {
        std::ofstream(fuori(nome), std::ios::binary) << bytes;
    }
    std::string leggifuori(const std::string& nome) const {
        std::ifstream in(fuori(nome), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Saves `items` as sheet n of the data folder.
    void foglio(int n, const std::vector<Item>& items) {
        settable(items);
        numerodatabase = n;
        salvadatabase();
        numerodatabase = 1;
    }
    // The items of sheet n as its files hold them.
    std::vector<Item> letto(int n) {
        resetmemoria();
        caricadatabase(n);
        return table();
    }

    // Imports a calendar text into sheet 1 and returns the status.
    int importa(const std::string& ics) {
        scrivifuori("in.ics", ics);
        return comando({"--import-ics", fuori("in.ics"), "--sheet", "1"});
    }

    static constexpr int oggi = 3267;  // the fake's today, 11 December 2026
};

// A calendar around components, as other programs write one.
inline std::string calendario(const std::string& componenti) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + componenti + "END:VCALENDAR\r\n";
}

// "YYYYMMDD" of day number `giorno`, as a DATE value.
inline std::string data(int giorno) {
    int a = 0, m = 0, g = 0;
    datadanumero(giorno, a, m, g);
    char t[16];
    std::snprintf(t, sizeof t, "%04d%02d%02d", a, m, g);
    return t;
}

}  // namespace nubo
