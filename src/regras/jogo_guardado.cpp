// SPDX-License-Identifier: MIT
#include "jogo_guardado.h"

#include <stdio.h>
#include <string.h>

#include <memory>

#include "idioma.h"
#include "notas.h"
#include "pastas.h"
#include "substituicao.h"

const char SUFIXO_POSTO_DE_PARTE[] = ".damaged";

namespace {

const char VERSAO[] = "brastavel-jogo 3";
// Earlier builds' files: the same without the keys added since (a game of
// the ordinary mode with no hint; not a replay, not paused, not a custom
// board). None holds a question mark, which is read the same in any.
const char VERSAO_1[] = "brastavel-jogo 1";
const char VERSAO_2[] = "brastavel-jogo 2";
const char PREFIXO_VERSAO[] = "brastavel-jogo ";
const char COMENTARIO[] =
    "# Written by brastavel as a game is played; continued at its next start, removed when the "
    "game ends.";
// No header line is longer; a grid row is at most MAX_COLS characters.
const size_t MAX_LINHA = 128;

// The header's keys, in the order they are written and must be read.
enum {
  COLUNAS,
  LINHAS,
  TAMANHO,
  DIFICULDADE,
  TEMPO,
  MINAS,
  BANDEIRAS,
  POR_DESCOBRIR,
  N_CHAVES_1,  // the keys of a version 1 file end here
  SEM_PALPITES = N_CHAVES_1,
  PISTA_USADA,
  N_CHAVES_2,  // and those of a version 2 file here
  REPETIDO = N_CHAVES_2,
  EM_PAUSA,
  PERSONALIZADO,
  PRIMEIRA_COLUNA,  // the last two may be left out, together
  PRIMEIRA_LINHA,
  N_CHAVES
};
const char *const CHAVES[N_CHAVES] = {
    "colunas",  "linhas",    "tamanho",       "dificuldade",     "tempo",
    "minas",    "bandeiras", "por_descobrir", "sem_palpites",    "pista_usada",
    "repetido", "em_pausa",  "personalizado", "primeira_coluna", "primeira_linha"};

// The character of a cell in the file.
char caracter_celula(const bloco &b, bool interrogada) {
  bool mina = b.valor == BOMBA;
  if (b.estado == BLOCO_PROTEGIDO) return mina ? 'F' : 'f';
  if (b.estado == BLOCO_FECHADO && interrogada) return mina ? 'Q' : 'q';
  if (b.estado == BLOCO_FECHADO) return mina ? '*' : '.';
  return static_cast<char>('0' + b.valor);  // uncovered: never a mine in a game in progress
}

std::string em_texto(long long v) { return std::to_string(v); }
// "1 mine", "2 mines": a count and its noun, singular for one.
std::string conta(long long v, const char *nome) {
  return em_texto(v) + " " + nome + (v == 1 ? "" : "s");
}

// The text of a line for a message: bounded, control characters shown as '?'.
std::string mostra_linha(const std::string &linha) {
  std::string r;
  for (size_t i = 0; i < linha.size() && i < 40; i++)
    r += (linha[i] >= ' ' && linha[i] < 127) ? linha[i] : '?';
  if (linha.size() > 40) r += "...";
  return r;
}

// A whole decimal number of at most nine digits, no sign, no leading zero:
// what the writer writes, and nothing else.
bool numero(const std::string &texto, long long &v) {
  if (texto.empty() || texto.size() > 9 || (texto[0] == '0' && texto.size() > 1)) return false;
  v = 0;
  for (char c : texto) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

// The text cut into lines, each without its newline. False when the text does
// not end with a newline (cut short) or holds a line too long or a control
// character.
bool separa_linhas(const std::string &texto, std::vector<std::string> &linhas,
                   std::string &motivo) {
  if (texto.empty()) {
    motivo = "the file is empty";
    return false;
  }
  if (texto.back() != '\n') {
    motivo = "cut short: the last line has no end";
    return false;
  }
  size_t inicio = 0;
  while (inicio < texto.size()) {
    size_t fim = texto.find('\n', inicio);
    std::string linha = texto.substr(inicio, fim - inicio);
    bool controlo = false;  // a NUL, a carriage return: not a file the game wrote
    for (char c : linha) controlo |= static_cast<unsigned char>(c) < ' ' || c == 127;
    if (linha.size() > MAX_LINHA || controlo) {
      motivo = "line " + em_texto(linhas.size() + 1) + " is not text of a saved game";
      return false;
    }
    linhas.push_back(linha);
    inicio = fim + 1;
  }
  return true;
}

// The header: the version line, comment lines, then the keys in their order.
// `n` is left at the first grid row.
bool le_cabecalho(const std::vector<std::string> &linhas, size_t &n, long long valores[N_CHAVES],
                  std::string &motivo) {
  int n_chaves = linhas[0] == VERSAO     ? N_CHAVES
                 : linhas[0] == VERSAO_2 ? N_CHAVES_2
                 : linhas[0] == VERSAO_1 ? N_CHAVES_1
                                         : 0;
  if (n_chaves == 0) {
    motivo = linhas[0].compare(0, strlen(PREFIXO_VERSAO), PREFIXO_VERSAO) == 0
                 ? "written by another version (\"" + mostra_linha(linhas[0]) + "\")"
                 : "not a saved game (its first line is not \"" + std::string(VERSAO) + "\")";
    return false;
  }
  n = 1;
  while (n < linhas.size() && !linhas[n].empty() && linhas[n][0] == '#') n++;
  for (int k = n_chaves; k < N_CHAVES; k++) valores[k] = 0;
  // An older file, or a game continued from one, does not know its first cell:
  // its two keys may be left out (both).
  valores[PRIMEIRA_COLUNA] = valores[PRIMEIRA_LINHA] = -1;
  for (int k = 0; k < n_chaves; k++, n++) {
    std::string esperado = std::string(CHAVES[k]) + "=";
    if (k == PRIMEIRA_COLUNA && n < linhas.size() &&
        linhas[n].compare(0, esperado.size(), esperado) != 0)
      break;
    if (n >= linhas.size()) {
      motivo = "cut short: no line " + esperado + "...";
      return false;
    }
    const std::string &l = linhas[n];
    if (l.compare(0, esperado.size(), esperado) != 0 ||
        !numero(l.substr(esperado.size()), valores[k])) {
      motivo = "line " + em_texto(n + 1) + " (\"" + mostra_linha(l) + "\") is not " + esperado +
               "<number>";
      return false;
    }
  }
  return true;
}

// A value outside its range, named for the message; false when it is inside.
bool fora(const char *chave, long long v, long long minimo, long long maximo, std::string &motivo) {
  if (v >= minimo && v <= maximo) return false;
  motivo = std::string(chave) + "=" + em_texto(v) + " is outside " + em_texto(minimo) + ".." +
           em_texto(maximo);
  return true;
}

// The header's values against the rules of a dealt game.
bool confere_cabecalho(const long long v[N_CHAVES], std::string &motivo) {
  if (fora("colunas", v[COLUNAS], 1, MAX_COLS, motivo) ||
      fora("linhas", v[LINHAS], 1, MAX_LINH, motivo) || fora("tamanho", v[TAMANHO], 0, 4, motivo) ||
      fora("dificuldade", v[DIFICULDADE], 0, 4, motivo) ||
      fora("tempo", v[TEMPO], 0, MAX_TEMPO_JOGO, motivo) ||
      fora("sem_palpites", v[SEM_PALPITES], 0, 1, motivo) ||
      fora("pista_usada", v[PISTA_USADA], 0, 1, motivo) ||
      fora("repetido", v[REPETIDO], 0, 1, motivo) || fora("em_pausa", v[EM_PAUSA], 0, 1, motivo) ||
      fora("personalizado", v[PERSONALIZADO], 0, 1, motivo))
    return false;
  // Both known (inside the board) or both not known (an older file).
  bool sem_primeira = v[PRIMEIRA_COLUNA] == -1 && v[PRIMEIRA_LINHA] == -1;
  if (!sem_primeira && (fora("primeira_coluna", v[PRIMEIRA_COLUNA], 0, v[COLUNAS] - 1, motivo) ||
                        fora("primeira_linha", v[PRIMEIRA_LINHA], 0, v[LINHAS] - 1, motivo)))
    return false;
  int celulas = static_cast<int>(v[COLUNAS] * v[LINHAS]);
  std::string quadro = em_texto(v[COLUNAS]) + " x " + em_texto(v[LINHAS]);
  if (indice_tamanho_celulas(celulas) != v[TAMANHO]) {
    motivo = "size " + em_texto(v[TAMANHO]) + " is not the size of a " + quadro + " board";
    return false;
  }
  if (v[PERSONALIZADO] == 1)
    return !fora("colunas", v[COLUNAS], MIN_LADO_PERSONALIZADO, MAX_COLS, motivo) &&
           !fora("linhas", v[LINHAS], MIN_LADO_PERSONALIZADO, MAX_LINH, motivo) &&
           !fora(
               "minas", v[MINAS], 1,
               max_minas_personalizadas(static_cast<int>(v[COLUNAS]), static_cast<int>(v[LINHAS])),
               motivo) &&
           !fora("bandeiras", v[BANDEIRAS], 0, v[MINAS], motivo) &&
           !fora("por_descobrir", v[POR_DESCOBRIR], 0, celulas, motivo);
  int minas = minas_da_dificuldade(celulas, static_cast<int>(v[DIFICULDADE]));
  if (v[MINAS] != minas) {
    motivo = conta(v[MINAS], "mine") + " where difficulty " + em_texto(v[DIFICULDADE]) + " deals " +
             em_texto(minas) + " on " + quadro;
    return false;
  }
  return !fora("bandeiras", v[BANDEIRAS], 0, v[MINAS], motivo) &&
         !fora("por_descobrir", v[POR_DESCOBRIR], 0, celulas, motivo);
}

// The grid rows into `j.celulas` (states and mines; numbers not yet known).
// `vistos` gets, per cell, the number an uncovered cell shows, else -1.
bool le_grelha(const std::vector<std::string> &linhas, size_t n, jogo_guardado &j,
               std::vector<int> &vistos, std::string &motivo) {
  if (linhas.size() - n < static_cast<size_t>(j.linhas)) {
    motivo = "cut short: " + em_texto(linhas.size() - n) + " of " + conta(j.linhas, "row") +
             " of the board";
    return false;
  }
  if (linhas.size() - n > static_cast<size_t>(j.linhas)) {
    motivo =
        "line " + em_texto(n + j.linhas + 1) + ": more than the board's " + conta(j.linhas, "row");
    return false;
  }
  j.celulas.assign(static_cast<size_t>(j.colunas) * j.linhas, bloco{BLOCO_FECHADO, 0});
  j.interrogadas.assign(j.celulas.size(), 0);
  vistos.assign(j.celulas.size(), -1);
  for (int l = 0; l < j.linhas; l++) {
    const std::string &linha = linhas[n + l];
    if (linha.size() != static_cast<size_t>(j.colunas)) {
      motivo = "row " + em_texto(l + 1) + " has " +
               conta(static_cast<long long>(linha.size()), "cell") + ", not " + em_texto(j.colunas);
      return false;
    }
    for (int c = 0; c < j.colunas; c++) {
      size_t i = static_cast<size_t>(c) * j.linhas + l;
      char ch = linha[c];
      bloco &b = j.celulas[i];
      if (ch == '*' || ch == 'F' || ch == 'Q') b.valor = BOMBA;
      if (ch == 'f' || ch == 'F') b.estado = BLOCO_PROTEGIDO;
      if (ch == 'q' || ch == 'Q') j.interrogadas[i] = 1;
      if (ch >= '0' && ch <= '8') {
        b.estado = BLOCO_ABERTO;
        vistos[i] = ch - '0';
      } else if (strchr(".*fFqQ", ch) == nullptr || ch == '\0') {
        motivo = "row " + em_texto(l + 1) + " holds '" + mostra_linha(std::string(1, ch)) +
                 "', which is no cell";
        return false;
      }
    }
  }
  return true;
}

// The numbers worked out from the mines, and every count checked against them.
bool confere_grelha(jogo_guardado &j, const std::vector<int> &vistos, const long long v[N_CHAVES],
                    std::string &motivo) {
  long long minas = 0, bandeiras = 0, por_descobrir = 0;
  for (int c = 0; c < j.colunas; c++)
    for (int l = 0; l < j.linhas; l++) {
      bloco &b = j.celulas[static_cast<size_t>(c) * j.linhas + l];
      if (b.valor == BOMBA) {
        minas++;
        continue;
      }
      for (int dc = -1; dc <= 1; dc++)
        for (int dl = -1; dl <= 1; dl++) {
          int cc = c + dc, ll = l + dl;
          if (cc >= 0 && cc < j.colunas && ll >= 0 && ll < j.linhas &&
              j.celulas[static_cast<size_t>(cc) * j.linhas + ll].valor == BOMBA)
            b.valor++;
        }
      int visto = vistos[static_cast<size_t>(c) * j.linhas + l];
      if (visto >= 0 && visto != b.valor) {
        motivo = "the uncovered cell at column " + em_texto(c + 1) + ", row " + em_texto(l + 1) +
                 " shows " + em_texto(visto) + " but has " + conta(b.valor, "mine") + " around it";
        return false;
      }
      if (b.estado != BLOCO_ABERTO) por_descobrir++;  // a flag on it leaves it to uncover
    }
  for (const bloco &b : j.celulas) bandeiras += b.estado == BLOCO_PROTEGIDO;
  if (minas != v[MINAS]) {
    motivo = "the board holds " + conta(minas, "mine") + ", not minas=" + em_texto(v[MINAS]);
  } else if (bandeiras > minas || minas - bandeiras != v[BANDEIRAS]) {
    motivo = conta(bandeiras, "flag") + " on the board " + (bandeiras == 1 ? "does" : "do") +
             " not leave bandeiras=" + em_texto(v[BANDEIRAS]) + " of " + em_texto(minas);
  } else if (por_descobrir != v[POR_DESCOBRIR]) {
    motivo = conta(por_descobrir, "mine-free cell") + (por_descobrir == 1 ? " is" : " are") +
             " still to uncover, not por_descobrir=" + em_texto(v[POR_DESCOBRIR]);
  } else if (por_descobrir == 0) {
    motivo = "the game is already won";
  } else if (j.primeira_coluna >= 0 &&
             j.celulas[static_cast<size_t>(j.primeira_coluna) * j.linhas + j.primeira_linha]
                     .valor == BOMBA) {
    motivo = "the first cell uncovered holds a mine";
  } else {
    return true;
  }
  return false;
}

// A file that cannot be continued, set aside with a note.
void poe_de_parte(const std::string &caminho, const std::string &motivo) {
  std::string destino, erro;
  if (poe_ficheiro_de_parte(caminho, SUFIXO_POSTO_DE_PARTE, destino, erro)) {
    notas::diz(notas::PERDA, _("SAVED GAME DAMAGED:"), _("SET ASIDE, A NEW GAME"),
               _("the saved game %s cannot be continued (%s); set aside as %s, a new game starts"),
               caminho.c_str(), motivo.c_str(), destino.c_str());
  } else {
    notas::diz(
        notas::PERDA, _("SAVED GAME DAMAGED:"), _("A NEW GAME STARTS"),
        _("the saved game %s cannot be continued (%s) nor set aside (%s); a new game starts"),
        caminho.c_str(), motivo.c_str(), erro.c_str());
  }
}

}  // namespace

bool tira_jogo(const mapa_jogo &mapa, const estado_partida &estado, jogo_guardado &j) {
  if (!em_curso(estado)) return false;
  j.colunas = mapa.get_n_colunas();
  j.linhas = mapa.get_n_linhas();
  j.tamanho_mapa = estado.tamanho_jogo;
  j.dificuldade = estado.dificuldade_jogo;
  // A clock left running for days is kept at the most the file holds.
  j.tempo = estado.tempo < MAX_TEMPO_JOGO ? estado.tempo : MAX_TEMPO_JOGO;
  j.sem_palpites = estado.sem_palpites;
  j.pista_usada = estado.pista_usada;
  j.repetido = estado.repetido;
  j.em_pausa = estado.pausado;
  j.primeira_coluna = estado.primeira_coluna;
  j.primeira_linha = estado.primeira_linha;
  j.personalizado = estado.personalizado;
  j.celulas.clear();
  j.interrogadas.clear();
  for (int c = 0; c < j.colunas; c++)
    for (int l = 0; l < j.linhas; l++) {
      j.celulas.push_back(bloco{mapa.aberto(c, l), mapa.valor_bloco(c, l)});
      j.interrogadas.push_back(mapa.interrogada(c, l) ? 1 : 0);
    }
  return true;
}

void repoe_jogo(const jogo_guardado &j, mapa_jogo &mapa, partida &jogo) {
  mapa.repoe(j.colunas, j.linhas, j.celulas);
  for (size_t i = 0; i < j.interrogadas.size() && i < j.celulas.size(); i++)
    if (j.interrogadas[i])
      mapa.marca_interrogacao(static_cast<int>(i) / j.linhas, static_cast<int>(i) % j.linhas, true);
  estado_partida e;
  e.fim_jogo = EM_JOGO;
  e.primeiro_click = true;
  e.tempo = j.tempo;
  // A paused game stays paused, its board hidden, until the player resumes it.
  e.relogio = j.em_pausa ? RELOGIO_EM_PAUSA : RELOGIO_A_ESPERA;
  e.pausado = j.em_pausa;
  e.dificuldade_jogo = j.dificuldade;
  e.tamanho_jogo = j.tamanho_mapa;
  e.sem_palpites = j.sem_palpites;
  e.pista_usada = j.pista_usada;
  e.repetido = j.repetido;
  e.primeira_coluna = j.primeira_coluna;
  e.primeira_linha = j.primeira_linha;
  e.personalizado = j.personalizado;
  jogo.estado = e;
}

std::string texto_jogo(const jogo_guardado &j) {
  int minas = 0, bandeiras = 0, por_descobrir = 0;
  for (const bloco &b : j.celulas) {
    minas += b.valor == BOMBA;
    bandeiras += b.estado == BLOCO_PROTEGIDO;
    por_descobrir += b.valor != BOMBA && b.estado != BLOCO_ABERTO;
  }
  const int valores[N_CHAVES] = {
      j.colunas,  j.linhas,          j.tamanho_mapa,  j.dificuldade,     j.tempo,
      minas,      minas - bandeiras, por_descobrir,   j.sem_palpites,    j.pista_usada,
      j.repetido, j.em_pausa,        j.personalizado, j.primeira_coluna, j.primeira_linha};
  std::string t = std::string(VERSAO) + "\n" + COMENTARIO + "\n";
  for (int k = 0; k < N_CHAVES; k++) {
    // A first cell not known (a game continued from an older file) is left out
    // of a file that has none to give: the reader takes it as not known.
    if ((k == PRIMEIRA_COLUNA || k == PRIMEIRA_LINHA) && valores[k] < 0) break;
    t += std::string(CHAVES[k]) + "=" + em_texto(valores[k]) + "\n";
  }
  for (int l = 0; l < j.linhas; l++) {
    for (int c = 0; c < j.colunas; c++) {
      size_t i = static_cast<size_t>(c) * j.linhas + l;
      t += caracter_celula(j.celulas[i], i < j.interrogadas.size() && j.interrogadas[i]);
    }
    t += '\n';
  }
  return t;
}

bool le_texto_jogo(const std::string &texto, jogo_guardado &j, std::string &motivo) {
  if (texto.size() > MAX_BYTES_JOGO) {
    motivo = "larger than any saved game";
    return false;
  }
  std::vector<std::string> linhas;
  if (!separa_linhas(texto, linhas, motivo)) return false;
  size_t n = 0;
  long long v[N_CHAVES];
  if (!le_cabecalho(linhas, n, v, motivo) || !confere_cabecalho(v, motivo)) return false;
  j.colunas = static_cast<int>(v[COLUNAS]);
  j.linhas = static_cast<int>(v[LINHAS]);
  j.tamanho_mapa = static_cast<int>(v[TAMANHO]);
  j.dificuldade = static_cast<int>(v[DIFICULDADE]);
  j.tempo = static_cast<int>(v[TEMPO]);
  j.sem_palpites = v[SEM_PALPITES] == 1;
  j.pista_usada = v[PISTA_USADA] == 1;
  j.repetido = v[REPETIDO] == 1;
  j.em_pausa = v[EM_PAUSA] == 1;
  j.primeira_coluna = static_cast<int>(v[PRIMEIRA_COLUNA]);
  j.primeira_linha = static_cast<int>(v[PRIMEIRA_LINHA]);
  j.personalizado = v[PERSONALIZADO] == 1;
  std::vector<int> vistos;
  return le_grelha(linhas, n, j, vistos, motivo) && confere_grelha(j, vistos, v, motivo);
}

bool mesmo_jogo(const jogo_guardado &a, const jogo_guardado &b) {
  if (a.colunas != b.colunas || a.linhas != b.linhas || a.tamanho_mapa != b.tamanho_mapa ||
      a.dificuldade != b.dificuldade || a.sem_palpites != b.sem_palpites ||
      a.pista_usada != b.pista_usada || a.repetido != b.repetido || a.em_pausa != b.em_pausa ||
      a.personalizado != b.personalizado || a.primeira_coluna != b.primeira_coluna ||
      a.primeira_linha != b.primeira_linha || a.celulas.size() != b.celulas.size() ||
      a.interrogadas != b.interrogadas)
    return false;
  for (size_t i = 0; i < a.celulas.size(); i++)
    if (a.celulas[i].estado != b.celulas[i].estado || a.celulas[i].valor != b.celulas[i].valor)
      return false;
  return true;
}

std::string nome_lugar_jogo(int n) {
  if (n <= 1) return FICHEIRO_JOGO;
  std::string nome = FICHEIRO_JOGO;
  size_t ponto = nome.rfind('.');
  return nome.substr(0, ponto) + "-" + em_texto(n) + nome.substr(ponto);
}

int escolhe_jogo_a_continuar(const std::vector<jogo_a_espera> &espera, int &outros) {
  const jogo_a_espera *melhor = nullptr;
  int validos = 0;
  for (const jogo_a_espera &e : espera) {
    if (!e.valido) continue;
    validos++;
    if (melhor == nullptr || e.alterado_ns > melhor->alterado_ns ||
        (e.alterado_ns == melhor->alterado_ns && e.lugar < melhor->lugar))
      melhor = &e;
  }
  outros = validos > 0 ? validos - 1 : 0;
  return melhor != nullptr ? melhor->lugar : 0;
}

void ritmo_gravacao::acto(long long) { pendente_ = true; }

bool ritmo_gravacao::devida(long long agora_ns) const {
  return pendente_ && (!escreveu_ || agora_ns - ultima_ns_ >= INTERVALO_GRAVACAO_NS);
}

void ritmo_gravacao::gravou(long long agora_ns) {
  pendente_ = false;
  escreveu_ = true;
  ultima_ns_ = agora_ns;
}

namespace {

// The slot this game owns: its lock held for as long as the game runs.
struct posse_lugar {
  std::unique_ptr<tranca_ficheiro> tranca;
  std::string caminho;
};
posse_lugar &posse() {
  static posse_lugar p;
  return p;
}

bool existe_entrada(const std::string &caminho) { return ha_ficheiro(caminho); }

// The lock of slot `caminho`, taken at once or not at all (a live game holds it).
std::unique_ptr<tranca_ficheiro> tenta_tranca(const std::string &caminho) {
  std::unique_ptr<tranca_ficheiro> t(new tranca_ficheiro(caminho, 0));
  if (!t->obtida()) t.reset();
  return t;
}

// The lowest slot with neither a live owner nor a waiting game, made this
// game's own. False with `motivo` when every slot is taken, or when a slot's
// lock cannot be had for another cause than a live owner (the folder is not
// there, it refuses the file): that cause is what the player must hear.
bool reclama_lugar(std::string &motivo) {
  for (int n = 1; n <= MAX_LUGARES_JOGO; n++) {
    std::string caminho = caminho_utilizador(nome_lugar_jogo(n));
    if (existe_entrada(caminho)) continue;  // a waiting game, or a live one's
    std::unique_ptr<tranca_ficheiro> t(new tranca_ficheiro(caminho, 0));
    if (!t->obtida() && !t->ocupada()) {
      std::string pasta = caminho_utilizador("");
      motivo = existe_entrada(pasta)
                   ? "cannot lock " + caminho + ": " + t->motivo()
                   : "the folder " + pasta + " is not there (it could not be made)";
      return false;
    }
    if (!t->obtida() || existe_entrada(caminho)) continue;
    posse().tranca = std::move(t);
    posse().caminho = caminho;
    return true;
  }
  motivo = std::to_string(MAX_LUGARES_JOGO) + " other games hold every file for it in " +
           caminho_utilizador("");
  return false;
}

}  // namespace

void larga_jogo_guardado() {
  posse().tranca.reset();
  posse().caminho.clear();
}

std::string caminho_jogo_proprio() { return posse().caminho; }

bool grava_jogo(const jogo_guardado &j, bool ultima) {
  // Saved after every act: the same failure is said once, not at every act,
  // but again at the last save, so that the end says what is lost.
  static std::string dito;
  std::string motivo;
  bool tem_lugar = !posse().caminho.empty() || reclama_lugar(motivo);
  if (tem_lugar && substitui_ficheiro(posse().caminho, texto_jogo(j), &motivo)) {
    dito.clear();
    return true;
  }
  if (tem_lugar) motivo = "cannot write " + posse().caminho + ": " + motivo;
  if (motivo != dito || ultima)
    notas::diz(notas::PERDA, _("GAME NOT SAVED:"), _("IT IS KEPT ONLY WHILE OPEN"),
               _("cannot save the game in progress: %s"), motivo.c_str());
  dito = motivo;
  return false;
}

namespace {

// One slot's file read: true with `j` for a game to continue; a file that is
// not one is set aside (`recusado`).
bool le_lugar(const std::string &caminho, jogo_guardado &j, bool &recusado) {
  std::string texto, motivo;
  bool existe;
  bool lido = le_ficheiro_pequeno(caminho, MAX_BYTES_JOGO, texto, existe, motivo);
  if (lido) tira_nulos_finais(texto);
  if (lido && le_texto_jogo(texto, j, motivo)) return true;
  if (!lido && motivo == MAIOR_QUE_O_MAXIMO) motivo = "larger than any saved game";
  if (!existe) return false;
  poe_de_parte(caminho, motivo);
  recusado = true;
  return false;
}

long long alterado_ns(const std::string &caminho) {
  long long ns = 0;
  ha_ficheiro(caminho, &ns);
  return ns;
}

}  // namespace

resultado_jogo_guardado le_jogo_guardado(jogo_guardado &j) {
  larga_jogo_guardado();
  struct lido_t {
    std::unique_ptr<tranca_ficheiro> tranca;
    std::string caminho;
    jogo_guardado jogo;
  };
  std::vector<lido_t> lidos;
  std::vector<jogo_a_espera> espera;
  bool recusado = false;
  for (int n = 1; n <= MAX_LUGARES_JOGO; n++) {
    std::string caminho = caminho_utilizador(nome_lugar_jogo(n));
    if (!existe_entrada(caminho)) continue;
    std::unique_ptr<tranca_ficheiro> t = tenta_tranca(caminho);
    if (!t) continue;  // a live game's own
    jogo_guardado lido;
    if (!le_lugar(caminho, lido, recusado)) continue;
    jogo_a_espera e;
    e.lugar = n;
    e.alterado_ns = alterado_ns(caminho);
    e.valido = true;
    espera.push_back(e);
    lidos.push_back(lido_t{std::move(t), caminho, lido});
  }
  int outros = 0;
  int lugar = escolhe_jogo_a_continuar(espera, outros);
  if (lugar == 0) return recusado ? JOGO_GUARDADO_RECUSADO : SEM_JOGO_GUARDADO;
  for (size_t i = 0; i < espera.size(); i++) {
    if (espera[i].lugar != lugar) continue;
    posse().tranca = std::move(lidos[i].tranca);
    posse().caminho = lidos[i].caminho;
    j = lidos[i].jogo;
  }
  if (outros > 0)
    notas::diz(notas::INFORMA, _("ANOTHER SAVED GAME WAITS"), _("FOR THE NEXT START"),
               _("continuing the game in progress of %s; another game in progress is waiting for "
                 "the next start"),
               posse().caminho.c_str());
  return JOGO_GUARDADO_LIDO;
}

bool apaga_jogo_guardado() {
  std::string caminho = posse().caminho;
  if (caminho.empty()) return true;
  std::string erro;
  if (apaga_ficheiro(caminho, erro)) return true;
  fprintf(stderr, "brastavel: the saved game %s cannot be removed (%s)\n", caminho.c_str(),
          erro.c_str());
  return false;
}
