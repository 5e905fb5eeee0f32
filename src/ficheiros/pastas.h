// SPDX-License-Identifier: MIT
// Where the game's files are: the player's folder for the settings and the
// score tables, the data folder for the pictures.
// No Allegro here: the C library and the file system only.
#pragma once

#include <string>

// Where the game's files are: the one rule, settled once when the game starts.
//
// - The player's folder holds "options.cfg", "highscores.dta" and
//   "highscores_sp.dta": $XDG_DATA_HOME/brastavel, or ~/.local/share/brastavel
//   when XDG_DATA_HOME is unset, empty or not absolute (the XDG base-directory
//   convention). Missing folders on the way are made, private to the player
//   (mode 0700), once the game's window is up (`prepara_pasta_utilizador`):
//   a game that cannot start writes nothing.
// - The data folder holds the pictures' tree `vorel/`: $BRASTAVEL_DADOS when set
//   (a testing aid); else the program's own folder when `vorel/` is there (the
//   build tree); else the share folder beside the program's bin folder (an
//   installed game, wherever it was installed); else the folder the build was
//   configured to install into.
//
// Until `define_pastas_jogo` (or `usa_pastas`) runs, both are the working
// directory: the unit tests and the build's tools run the board, the files and
// the engine in a scratch working directory and count on that.

// The names of the player's files, one place for the game, its tests and
// tools: the settings, the two score tables, the game left in progress.
inline constexpr char FICHEIRO_OPCOES[] = "options.cfg";
inline constexpr char FICHEIRO_PONTUACOES[] = "highscores.dta";
inline constexpr char FICHEIRO_PONTUACOES_SP[] = "highscores_sp.dta";
inline constexpr char FICHEIRO_JOGO[] = "jogo.txt";

// The path of the player's file `nome` (FICHEIRO_OPCOES, ...).
std::string caminho_utilizador(const std::string &nome);

// The path of the data file `relativo` (an asset path such as
// "vorel\\blocos\\bloco.bmp", separators left as they are).
std::string caminho_dados(const std::string &relativo);

// Sets the two folders as they are; an empty one means the working directory.
// `antiga` is the folder where earlier versions kept the player's files ("" for
// none). The player's folder counts as ready.
void usa_pastas(const std::string &utilizador, const std::string &dados,
                const std::string &antiga = "");

// The path of the file `nome` where versions before the player's folder kept
// it: in the folder the game was started from. "" when there is none, or when
// that folder is the player's folder itself.
std::string caminho_antigo(const std::string &nome);

// Settles both folders from the environment and the program's place
// (/proc/self/exe), and the working folder as the earlier versions' folder,
// touching nothing: the player's folder is not ready until
// `prepara_pasta_utilizador`. Returns false, having said why, only when there
// is no home folder to keep the files in at all (neither XDG_DATA_HOME nor
// HOME nor a home in the user database): the game must not start then.
bool define_pastas_jogo();

// Whether files may be made in the player's folder: true but between
// `define_pastas_jogo` and `prepara_pasta_utilizador`.
bool pasta_utilizador_pronta();

// Makes the player's folder when missing and marks it ready; for the game,
// once its window is up. Then copies "options.cfg" and "highscores.dta" of an
// earlier version (`caminho_antigo`) into it, each that the player's folder
// lacks, through `substitui_ficheiro` (the table under its lock), keeping
// its permissions; the old files stay. What was copied is said once on
// stderr; a file that cannot be read or written, or is not a plain file of
// the player's (`le_ficheiro_antigo`), is said so and nothing of it is
// copied. When the folder cannot be made, says so on stderr (settings and
// scores will not be kept) and returns false; the game goes on.
bool prepara_pasta_utilizador();

// Reads an earlier version's file `caminho` (at most `maximo` bytes) into
// `texto`, with its permission bits in `modo` when given: only a plain file
// (not a link) that this player owns, for the folder the game was started
// from may hold anything (a link to another's private file, a file another
// user left). False, with `motivo`, otherwise; errno ENOENT when there is
// no file at all.
bool le_ficheiro_antigo(const std::string &caminho, size_t maximo, std::string &texto,
                        std::string &motivo, int *modo = nullptr);

// The rule's pieces, without side effects, for the tests.

// The player's folder for these values of XDG_DATA_HOME and HOME (null when
// unset); "" when neither gives one.
std::string pasta_utilizador_para(const char *xdg_data_home, const char *home);

// The data folder for this value of BRASTAVEL_DADOS (null when unset), the
// program's absolute path (may be empty when unknown), the install data folder
// relative to the install bin folder ("../share/brastavel") and the absolute one
// the build was configured with. Looks at the disk for the `vorel/` folders.
std::string pasta_dados_para(const char *brastavel_dados, const std::string &programa,
                             const std::string &relativa, const std::string &instalada);

// Makes `pasta` and any missing parent with mode 0700. Returns true when it is
// a folder afterwards; on false `erro` holds the reason.
bool cria_pasta(const std::string &pasta, std::string &erro);

// The running program's absolute path (/proc/self/exe), "" when the system
// does not tell.
std::string programa_em_curso();
