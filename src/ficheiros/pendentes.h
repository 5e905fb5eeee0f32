// SPDX-License-Identifier: MIT
// Changes kept for later: a change to a shared file of the player's (a score
// for its table, a finished game for the statistics) that cannot be made at
// once waits in a file of its own beside it, and is made exactly once,
// whatever runs at the same time, is killed or is stopped.
//
// The waiting file's name holds the change:
//
//   <file>.pendente-<pid>-<nanoseconds>-<change>
//
// (in the change, every byte but letters, digits and "_:,+=-" is written
// %XX), so that its contents are free to become the file's: the change is
// made by writing the file's new contents into the waiting file and renaming
// it over the file (`substitui_consumindo`). The change made and the waiting
// file gone are then one rename: a game killed before it leaves the change
// waiting, after it nothing waits. A change is made only under the file's
// lock, the waiting file looked for again under it, so two games never make
// it twice.
// No Allegro here: the C library and the file system only.
#pragma once

#include <string>
#include <vector>

// The longest change a waiting file's name holds.
constexpr size_t MAX_MUDANCA = 60;

// One change waiting.
struct pendente {
  std::string caminho;  // the waiting file
  std::string mudanca;  // the change it holds
};

// Keeps `mudanca` (one line of at most MAX_MUDANCA bytes) waiting for the
// file `ficheiro`. The waiting file is `levado` renamed, when that is given
// and there (a finished game's kept file: the game is no longer one to
// continue in the same step as it waits to be counted), else a new file.
// True with `p`; false with `motivo`: nothing waits, `levado` is as it was.
bool guarda_pendente(const std::string &ficheiro, const std::string &mudanca,
                     const std::string &levado, pendente &p, std::string &motivo);

// The changes waiting for `ficheiro`, the oldest first. A waiting file of an
// earlier version ("<file>.pendente-<pid>-<seconds>", its change inside it)
// is first renamed to hold its change in its name; one whose change cannot
// be read is set aside as "<name>.damaged", with a note.
std::vector<pendente> pendentes_de(const std::string &ficheiro);

// Whether `p` still waits (another game may have made it meanwhile): asked
// under the file's lock, before the change is made.
bool ainda_pendente(const pendente &p);

// Makes the change `p` holds, under the file's lock and after
// `ainda_pendente`: `conteudo` (the file with the change applied) replaces
// `ficheiro` and `p` is gone, in one rename (`substitui_consumindo`). False
// with `motivo`: `p` still waits.
bool faz_pendente(const std::string &ficheiro, const std::string &conteudo, const pendente &p,
                  std::string &motivo);

// Removes a waiting change no longer to be made (a score that no longer
// ranks), under the file's lock; false with `motivo`.
bool larga_pendente(const pendente &p, std::string &motivo);
