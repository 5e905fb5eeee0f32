// SPDX-License-Identifier: MIT
// Where the language catalogues are, and the language put in force from them
// (idioma.h holds the catalogue in force and answers `_()`): the catalogue of
// language L is L/LC_MESSAGES/brastavel.mo under the first of
// - the folder `locale/` beside the program (the build tree, `make run`);
// - the share/locale folder beside the program's bin folder (an installed
//   game, wherever it was installed; /usr/games finds /usr/share/locale);
// - the locale folder the build was configured to install into.
// No Allegro here: the C library and the file system only.
#pragma once

#include <string>
#include <vector>

// The name every catalogue of the game has.
inline constexpr char NOME_CATALOGO[] = "brastavel.mo";

// The folders looked in, in order, for this program path (absolute; may be
// empty when unknown), the install's locale folder relative to its bin folder
// ("../share/locale") and the absolute one the build was configured with.
std::vector<std::string> pastas_catalogos_para(const std::string &programa,
                                               const std::string &relativa,
                                               const std::string &instalada);

// The path of language `lingua`'s catalogue, looked for in the folders above
// for the running program; "" when none holds one.
std::string caminho_catalogo(const std::string &lingua);

// Puts `lingua` in force (idioma::usa): English at once; a shipped language
// from its catalogue, read the first time it is asked for. True when the game
// now speaks it. A shipped language whose catalogue is missing, unreadable or
// damaged leaves English in force, with a note naming the file and why; a
// language the game does not ship is refused without one.
bool poe_idioma(const std::string &lingua);

// The value of the settings file's last `idioma=` line (at most 64
// characters; "" when there is none), read quietly before the board reads the
// file, so that the notes the settings give are in that language: the
// player's folder's file, else the one an earlier version kept (pastas.h).
std::string idioma_definido();

// At start: the language `idioma=` names (`definido`, "" when absent) or else
// the desktop's (idioma::escolhe over the environment), put in force. An
// `idioma=` naming no shipped language is noted and the desktop's is used.
// Returns the language in force.
std::string escolhe_idioma(const std::string &definido);
