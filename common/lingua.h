// The text table: every text Nubo shows apart from item texts, error codes, numbers and a few
// short labels, in the language chosen for the run.
#pragma once

#include <string>

namespace nubo {

// Languages of the text table.
constexpr int italiano = 1, inglese = 2;
// The language when neither the command line nor the locale names one: NUBO_LANGUAGE, a build setting.
constexpr int linguacompilazione = NUBO_LANGUAGE;
static_assert(linguacompilazione == italiano || linguacompilazione == inglese,
              "NUBO_LANGUAGE is 1 (Italian) or 2 (English): fix the CMake cache variable");

// The language of the run, italiano or inglese: set by main before start-up (app/language.h), kept
// by a start-up, which builds the table in it; a test fixture sets it for each test.
extern int linguascelta;

constexpr int numerotesti = 49;
extern std::string lingua[numerotesti];

// Entries of the undo line and the find field.
constexpr int testoannullato = 38, testoripristinato = 39;                    // "Undo: ", "Redo: "
constexpr int testoaggiunto = 40, testomodificato = 41, testocollegato = 42;  // what the step did
constexpr int testoconcluso = 43, testospostato = 44, testoriga = 45;
constexpr int testotrova = 46, testonessuno = 47;  // "find:", "no match"
constexpr int testoentro = 48;                     // "due ": the time a to-do is due, in the enlarged view

// Fills lingua in linguascelta.
void costruiscilingua();
// Every entry empty again, as before start-up; linguascelta stays.
void resetlingua();

}  // namespace nubo
