// The language of the run: the command line's, else the locale's, else the build's default. main
// reads the environment and hands its values in, so the choice itself is plain to test.
#pragma once

namespace nubo {

// What the locale asks for, from the values of LC_ALL, LC_MESSAGES and LANG (null when unset). The
// first one set and not empty decides, as POSIX has it: italiano when it begins with "it", 0 (the
// locale says nothing) for "C", "POSIX" and "C.<charset>", inglese for anything else.
int linguadellocale(const char* lcall, const char* lcmessages, const char* lang);

// The language of the run: dariga (--language; 0 when not given), else the locale's, else
// linguacompilazione.
int linguadiavvio(int dariga, const char* lcall, const char* lcmessages, const char* lang);

}  // namespace nubo
