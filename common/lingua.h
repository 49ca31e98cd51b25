// The text table: every text Nubo shows apart from item texts, error codes, numbers and a few
// short labels, in the language chosen when Nubo is built.
#pragma once

#include <string>

namespace nubo {

constexpr int numerotesti = 48;
extern std::string lingua[numerotesti];

// Entries of the undo line and the find field.
constexpr int testoannullato = 38, testoripristinato = 39;                    // "Undo: ", "Redo: "
constexpr int testoaggiunto = 40, testomodificato = 41, testocollegato = 42;  // what the step did
constexpr int testoconcluso = 43, testospostato = 44, testoriga = 45;
constexpr int testotrova = 46, testonessuno = 47;  // "find:", "no match"

// Fills lingua for linguacompilazione; any other language leaves every entry empty.
void costruiscilingua();
// Every entry empty again, as before start-up.
void resetlingua();

}  // namespace nubo
