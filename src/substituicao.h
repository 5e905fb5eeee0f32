// Replacing a file whole, so that no reader ever meets it cut short: the
// game's settings and score tables are written only through here.
// No Allegro here: the C library and the file system only.
#pragma once

#include <string>

// Writes `conteudo` as the whole new contents of `caminho`. A symbolic link is
// followed and the file it points to is written (the link stays). The contents
// go to a temporary file beside that file, flushed to disk, given the old file's
// permissions (and owner, where allowed) and renamed over it, so a killed game
// never leaves a cut file. A file-size limit met while writing is a failure like
// a full disk, not a SIGXFSZ that kills the game. Temporary files of this name
// that a killed game left behind are removed once a minute old. A file without
// write permission (for this user, or with no write bit at all, even for root)
// is not replaced. When the directory cannot take a temporary file but the file
// itself is writable, the file is written in place, its room reserved first.
// Returns true when the file holds `conteudo`; on false no temporary file is
// left, the old file is as it was (but for a write in place that failed after
// the room was reserved) and `motivo`, when given, holds why in a few words.
bool substitui_ficheiro(const std::string &caminho, const std::string &conteudo,
                        std::string *motivo = nullptr);
