// SPDX-License-Identifier: MIT
// The language the game speaks: every text a player reads goes through `_()`,
// which gives it in the language in force. English is the source, written in
// the code; each other language is a catalogue in the standard binary format
// msgfmt writes (.mo), read here, never through the C library's gettext: that
// one translates only where the language's locale is generated on the
// machine, and changes how numbers are printed and read (files never depend on
// the language). A catalogue is an outside file: every offset and length in it
// is checked before use, and an entry whose text is not UTF-8 or whose printf
// conversions differ from the English ones is dropped (English is shown).
//
// Plain C++: the files layer (catalogos.h) finds and reads the catalogues and
// hands their bytes here. One thread (the game's main one) uses it.
#pragma once

#include <stddef.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace idioma {

// The source language, which needs no catalogue.
inline constexpr char INGLES[] = "en";

// The largest catalogue read; a larger file is refused whole.
constexpr size_t MAX_BYTES_CATALOGO = 4 * 1024 * 1024;

// One language's messages, read from the bytes of a .mo file.
class catalogo {
 public:
  // Reads the bytes of a .mo file (either byte order, revision 0 or 1; the
  // hash table and the system-dependent strings are not used). False, with
  // `motivo`, when the file is not one (too large, a wrong magic number or
  // revision, a table or a string outside the file, a string without its
  // closing NUL, a header naming a charset other than UTF-8): the catalogue
  // is then empty. Entries with an empty translation or with a context are
  // skipped; for a plural entry the singular and the first form are kept; a
  // msgid given twice keeps its first translation. A translation that is not
  // UTF-8, holds a control character other than a newline or a tab, or whose
  // printf conversions (their arguments' types, in their order or by their
  // positions) differ from its msgid's is dropped and counted in `recusadas`.
  bool le(std::string bytes, std::string &motivo);

  // The translation of `msgid`, or null when the catalogue has none. Valid
  // (NUL-terminated) while the catalogue lives and is not read again.
  const char *procura(std::string_view msgid) const;

  size_t tamanho() const { return mensagens.size(); }
  size_t recusadas() const { return n_recusadas; }

 private:
  // The file's bytes, which the entries point into: shared, so a copy of the
  // catalogue points into the same bytes.
  std::shared_ptr<const std::string> dados;
  std::unordered_map<std::string_view, const char *> mensagens;
  size_t n_recusadas = 0;
};

// Whether the printf conversions of `traducao` take the same arguments as
// those of `original` (types in order, or by position with "%n$"). A text
// without conversions matches one without; "%%" is no conversion; "%n" never
// matches.
bool formatos_compativeis(std::string_view original, std::string_view traducao);

// Whether `texto` is well-formed UTF-8 (no overlong form, no surrogate, no
// code point past U+10FFFF).
bool utf8_valido(std::string_view texto);

// The languages the game ships: English first, then the build's list
// (po/LINGUAS), each a code of two or three lower-case letters.
const std::vector<std::string> &linguas();

// The shipped language a locale name stands for: its language part (before
// '_', '.' or '@'), lower-cased, when `linguas` holds it ("pt_PT.UTF-8" and
// "pt_BR" are "pt", "de_AT" is "de"); "" for an empty name, "C", "POSIX",
// or a language not shipped.
std::string reduz(const char *nome, const std::vector<std::string> &linguas);

// What chooses the language: the settings' `idioma=` value ("" when absent:
// follow the desktop) and the four variables gettext reads (null when unset).
struct ambiente {
  const char *language, *lc_all, *lc_messages, *lang;
};

// The language to speak: `idioma=` when it names a shipped language; else the
// first non-empty of LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as gettext takes
// them (LANGUAGE a colon-separated list, its first shipped entry); else, and
// when that one names no shipped language (C, POSIX, an unknown one), English.
std::string escolhe(const std::string &idioma_definido, const ambiente &a,
                    const std::vector<std::string> &linguas);

// The four variables as the process has them now.
ambiente ambiente_atual();

// The language in force; English until `usa` is called.
const std::string &atual();

// From now on `_()` answers in `lingua` from `c` (kept for the rest of the
// run, so a text given before stays valid after a switch; a language used
// again keeps its first catalogue and `c` is not used). `lingua` English, or
// any language given no catalogue before and an empty `c`, speaks English.
void usa(const std::string &lingua, catalogo c = catalogo());

// Whether a catalogue of `lingua` was given to `usa` already.
bool carregado(const std::string &lingua);

// The text `msgid` in the language in force: its translation, or `msgid`
// itself. The pointer stays valid for the whole run.
const char *traduz(const char *msgid) __attribute__((format_arg(1)));

// printf into a std::string (a message's numbers and names put in place).
std::string formata(const char *formato, ...) __attribute__((format(printf, 1, 2)));

}  // namespace idioma

// The catalogue's two keywords (xgettext -k_ -kN_): `_` translates now; `N_`
// only marks a text for the catalogue (a table's entry), translated with `_`
// where it is shown.
#define _(texto) idioma::traduz(texto)
#define N_(texto) texto
