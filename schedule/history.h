// Undo and redo. Each sheet keeps, for the whole run, the steps its items went through: a step
// holds every item one gesture changed as it was before and after, with its repeats, found by
// comparing the table and the series with a copy of them as the last step left them. Items only ever leave the table
// when the step that added them is undone, and as later steps are undone first, it is always the last one added.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "schedule/items.h"
#include "schedule/series.h"

namespace nubo {

// What a step did, named in the undo line.
// An import (files dropped on the window) is named by how many items it changed, not by an item.
enum class Gesto : unsigned char { aggiunto, modificato, collegato, concluso, spostato, riga, importato };

struct Passo {
    Gesto gesto = Gesto::modificato;
    std::string nome;  // the item's first description line (an import's count), as the undo line shows it
    int indiceprima = 0, indicedopo = 0;
    std::vector<int> items;  // slots it changed; those from indiceprima on it added
    std::vector<Elemento> prima, dopo;
    std::vector<Serie> serieprima, seriedopo;
};

constexpr std::size_t passimassimi = 500;  // the oldest step goes past this many

struct Storia {
    std::deque<Passo> passi;
    std::size_t fatti = 0;          // steps in effect; those after them can be redone
    std::vector<Elemento> copia;    // the table as the last step (or load) left it
    std::vector<Serie> copiaserie;  // and the series, by item
};
struct Storie {
    Storia fogli[3];  // by sheet
};
extern Storie storie;

// After sheet n was loaded: its history goes on when the table is as the history left it (a
// switch back to a sheet saved when it was left), else it starts again from what was loaded.
void storiacaricata(int n);
// Sheet n's history starts again from the table (the sheet was read again from its files).
void ricominciastoria(int n);
// Records what changed in the shown sheet's table since the last step as one step, named after
// item `item` (or the first item changed); nothing when nothing changed. Steps that could be
// redone are dropped.
void registrapasso(Gesto gesto, int item);
// Undoes or redoes the shown sheet's last step, writing into `detto` what the undo line says;
// false, with nothing changed, when there is none.
bool annullapasso(std::string& detto);
bool ripristinapasso(std::string& detto);

void resethistory();

}  // namespace nubo
