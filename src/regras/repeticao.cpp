// SPDX-License-Identifier: MIT
#include "repeticao.h"

#include <stdio.h>
#include <string.h>

#include "escolhas.h"
#include "ficheiros.h"
#include "figuras.h"
#include "notas.h"
#include "pastas.h"
#include "substituicao.h"

const char VERSAO_REPETICAO[] = "brastavel-replay 2";
// The first version: no 'q' acts, the question-mark setting not recorded.
static const char VERSAO_REPETICAO_1[] = "brastavel-replay 1";
const char PASTA_REPETICOES[] = "replays";
const char FICHEIRO_ULTIMA_REPETICAO[] = "last.replay";

namespace {

// Converts an act's hundredths to the nanoseconds the game's clock takes.
const long long NS_POR_CENTESIMO = 10000000LL;
const long long NS_POR_MS = 1000000LL;
// The longest game a replay may hold (over eleven days of play).
const int MAX_TEMPO_REPETICAO = 999999999;

// ---- writing ----

void escreve_minas(const repeticao &r, std::string &t) {
  // Rows outer and columns inner, so the text reads top to bottom while storage stays
  // column-major. With 3 columns and 2 rows, cell (2, 1) sits at 2 * 2 + 1 = 5.
  for (int l = 0; l < r.linhas; l++) {
    for (int c = 0; c < r.colunas; c++)
      t += r.minas_em[static_cast<size_t>(c) * r.linhas + l] ? '*' : '.';
    t += '\n';
  }
}

// ---- reading: the text as lines, each taken in turn ----

struct leitor {
  std::vector<std::string> linhas;
  // The index of the next line. Once a line is read, this equals that line's 1-based number, which
  // `falha` puts in its reason.
  size_t proxima = 0;
  std::string motivo;

  bool falha(const std::string &m) {
    // Always returns false, so a reader can fail with `return e.falha(...)`.
    motivo = "line " + std::to_string(proxima) + ": " + m;
    return false;
  }
  // The next line, or false at the end.
  bool linha(std::string &l) {
    if (proxima >= linhas.size()) return false;
    l = linhas[proxima++];
    return true;
  }
};

// Splits the text into lines (the last may lack its newline), a CR before
// the newline taken off (a file copied through Windows); false when it has
// more than `maximo` of them.
bool parte_linhas(const std::string &texto, size_t maximo, std::vector<std::string> &linhas) {
  size_t inicio = 0;
  while (inicio < texto.size()) {
    // Checked before each push, so a text of exactly `maximo` lines passes. A final newline adds
    // no empty line, because `inicio` then reaches the end.
    if (linhas.size() >= maximo) return false;
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    // The `fim > inicio` test keeps an empty line from looking one character before its own start.
    size_t fim_texto = fim > inicio && texto[fim - 1] == '\r' ? fim - 1 : fim;
    linhas.push_back(texto.substr(inicio, fim_texto - inicio));
    inicio = fim + 1;
  }
  return true;
}

// A whole number of at most nine digits at `p`, moving past it.
bool le_numero(const char *&p, int &v) {
  // No sign is accepted, so every number read is zero or more.
  if (*p < '0' || *p > '9') return false;
  long long n = 0;
  int digitos = 0;
  while (*p >= '0' && *p <= '9') {
    // Nine digits reach at most 999999999, which fits in an int. Leading zeros count towards the
    // nine.
    if (++digitos > 9) return false;
    n = n * 10 + (*p++ - '0');
  }
  v = static_cast<int>(n);
  return true;
}

// "<chave> v1 v2 ... vn", one space between each; the values within their
// bounds (inclusive).
bool le_chave(leitor &e, const char *chave, int n, int *v, const int *minimos, const int *maximos) {
  std::string l;
  if (!e.linha(l)) return e.falha(std::string("the file ends before '") + chave + "'");
  size_t k = strlen(chave);
  // Only a prefix match. A longer word such as "boards" then fails at the space test below.
  if (l.compare(0, k, chave) != 0) return e.falha(std::string("'") + chave + "' expected");
  const char *p = l.c_str() + k;
  for (int i = 0; i < n; i++) {
    if (*p++ != ' ' || !le_numero(p, v[i]))
      return e.falha(std::string("'") + chave + "' needs " + std::to_string(n) + " numbers");
    if (v[i] < minimos[i] || v[i] > maximos[i])
      return e.falha(std::string("'") + chave + "' value " + std::to_string(v[i]) + " is outside " +
                     std::to_string(minimos[i]) + ".." + std::to_string(maximos[i]));
  }
  // Anything after the last value, even a trailing space, is refused.
  if (*p != 0) return e.falha(std::string("text after '") + chave + "' values");
  return true;
}

// The header; `versao_1` says the file is of the first version.
bool le_cabecalho(leitor &e, repeticao &r, bool &versao_1) {
  std::string l;
  bool lida = e.linha(l);
  versao_1 = lida && l == VERSAO_REPETICAO_1;
  // Either version line is taken; any other first line, or an empty text, fails here.
  if (!lida || (l != VERSAO_REPETICAO && !versao_1))
    return e.falha(std::string("not a replay file (no '") + VERSAO_REPETICAO + "' line)");
  int tab[3];
  // The mine ceiling is for the largest board; the check below tightens it to the board actually
  // read.
  const int min_tab[3] = {1, 1, 0}, max_tab[3] = {MAX_COLS, MAX_LINH, MAX_COLS * MAX_LINH - 1};
  if (!le_chave(e, "board", 3, tab, min_tab, max_tab)) return false;
  r.colunas = tab[0];
  r.linhas = tab[1];
  r.minas = tab[2];
  if (r.minas > r.colunas * r.linhas - 1)
    return e.falha("more mines than the board can hold with a free cell");
  int modo[3];
  const int min_modo[3] = {0, 0, 0};
  const int max_modo[3] = {escolhas::N_TAMANHOS - 1, escolhas::N_DIFICULDADES - 1, 1};
  if (!le_chave(e, "mode", 3, modo, min_modo, max_modo)) return false;
  r.tamanho = modo[0];
  r.dificuldade = modo[1];
  r.sem_palpites = modo[2] == 1;
  int primeira[2];
  // The first cell's bounds depend on the board line, so "board" must come before "first".
  const int min_p[2] = {0, 0}, max_p[2] = {r.colunas - 1, r.linhas - 1};
  if (!le_chave(e, "first", 2, primeira, min_p, max_p)) return false;
  r.primeira_coluna = primeira[0];
  r.primeira_linha = primeira[1];
  return true;
}

bool le_fim(leitor &e, repeticao &r) {
  std::string l;
  if (!e.linha(l)) return e.falha("the file ends before 'end'");
  const char *p = l.c_str();
  // The compared lengths include the trailing space. "end won" with no number therefore fails, and
  // so does "end wonder".
  if (strncmp(p, "end won ", 8) == 0)
    r.fim = GANHO;
  else if (strncmp(p, "end lost ", 9) == 0)
    r.fim = PERDIDO;
  else
    return e.falha("'end won' or 'end lost' expected");
  p += r.fim == GANHO ? 8 : 9;
  // After the number, the line must end. The ceiling keeps the stepper's ms-to-ns product far from
  // overflow.
  if (!le_numero(p, r.tempo_ms) || *p != 0 || r.tempo_ms > MAX_TEMPO_REPETICAO)
    return e.falha("the end time must be a number of milliseconds up to " +
                   std::to_string(MAX_TEMPO_REPETICAO));
  return true;
}

bool le_minas(leitor &e, repeticao &r) {
  std::string l;
  if (!e.linha(l) || l != "mines") return e.falha("'mines' expected");
  // Sized from the header, which was checked first, so the index below stays in range.
  r.minas_em.assign(static_cast<size_t>(r.colunas) * r.linhas, 0);
  int contadas = 0;
  for (int linha = 0; linha < r.linhas; linha++) {
    if (!e.linha(l)) return e.falha("the mine layout has too few rows");
    if (static_cast<int>(l.size()) != r.colunas)
      return e.falha("a row of the mine layout is not " + std::to_string(r.colunas) + " cells");
    for (int c = 0; c < r.colunas; c++) {
      if (l[c] != '.' && l[c] != '*') return e.falha("a layout cell is neither '.' nor '*'");
      bool mina = l[c] == '*';
      r.minas_em[static_cast<size_t>(c) * r.linhas + linha] = mina;
      contadas += mina;
    }
  }
  if (contadas != r.minas)
    return e.falha("the layout has " + std::to_string(contadas) + " mines, the board line says " +
                   std::to_string(r.minas));
  // The header bounded `primeira_*` to the board, so this index is valid.
  if (r.minas_em[static_cast<size_t>(r.primeira_coluna) * r.linhas + r.primeira_linha])
    return e.falha("the first cell uncovered holds a mine");
  return true;
}

bool tipo_valido(char t) {
  return t == ACTO_DESCOBRE || t == ACTO_BANDEIRA || t == ACTO_MARCA || t == ACTO_ACORDE ||
         t == ACTO_PISTA;
}

bool le_acto(leitor &e, const repeticao &r, acto_jogo &a) {
  std::string l;
  if (!e.linha(l)) return e.falha("the file ends before its last act");
  if (l.size() < 2 || !tipo_valido(l[0]) || l[1] != ' ')
    return e.falha("an act must start with u, f, q, c or h");
  // The cast is from a character that `tipo_valido` has already matched to a kind.
  a.tipo = static_cast<tipo_acto>(l[0]);
  const char *p = l.c_str() + 2;
  if (!le_numero(p, a.centesimos) || *p++ != ' ' || !le_numero(p, a.coluna) || *p++ != ' ' ||
      !le_numero(p, a.linha) || *p != 0)
    return e.falha("an act is a kind, a time and a cell");
  // Only upper bounds are needed, because `le_numero` reads no negatives.
  if (a.coluna >= r.colunas || a.linha >= r.linhas)
    return e.falha("act cell (" + std::to_string(a.coluna) + ", " + std::to_string(a.linha) +
                   ") is off the board");
  // Hundredths times ten stays within the end-time ceiling in milliseconds.
  if (a.centesimos > MAX_TEMPO_REPETICAO / 10) return e.falha("act time too large");
  return true;
}

bool le_actos(leitor &e, repeticao &r) {
  int n;
  // A file must hold at least one act, because the last act is what ends the game.
  const int minimo = 1, maximo = MAX_ACTOS_REPETICAO;
  if (!le_chave(e, "acts", 1, &n, &minimo, &maximo)) return false;
  r.actos.resize(static_cast<size_t>(n));
  int anterior = 0;
  for (acto_jogo &a : r.actos) {
    if (!le_acto(e, r, a)) return false;
    // Equal times pass, as with the several acts at time 0 before the clock starts.
    if (a.centesimos < anterior) return e.falha("the time goes backwards");
    anterior = a.centesimos;
  }
  // Integer division: an end of 83456 ms allows a last act at 8345 hundredths, and requires
  // exactly that value below.
  if (anterior > r.tempo_ms / 10) return e.falha("an act comes after the end time");
  // The last act ends the game: the clock stopped there.
  if (anterior != r.tempo_ms / 10) return e.falha("the last act is not at the end time");
  std::string l;
  // Any line after the last act, even an empty one, is refused.
  if (e.linha(l)) return e.falha("text after the last act");
  return true;
}

// What playing the acts through must meet: the first uncovering at the first
// cell, no hint on a mine, the game ended by the last act as the file says.
std::string confere_jogada(const repeticao &r) {
  // A throwaway board and game, so checking a file never touches the board the shell shows.
  ficheiros definicoes;
  mapa_jogo tabuleiro(definicoes);
  partida jogo(tabuleiro);
  reproducao passo(r, tabuleiro, jogo);
  bool minas = false;
  for (size_t i = 0; i < r.actos.size(); i++) {
    const acto_jogo &a = r.actos[i];
    std::string acto = "act " + std::to_string(i + 1) + ": ";
    if (jogo.estado.fim_jogo != EM_JOGO) return acto + "it comes after the end of the game";
    bool descobre = a.tipo == ACTO_DESCOBRE;
    // `minas` turns true at the first uncovering. Only that first uncovering must hit the first
    // cell; flags placed before it may be anywhere.
    if (!minas && descobre && (a.coluna != r.primeira_coluna || a.linha != r.primeira_linha))
      return acto + "the first uncovering is not at the first cell";
    minas = minas || descobre;
    if (a.tipo == ACTO_PISTA && r.minas_em[static_cast<size_t>(a.coluna) * r.linhas + a.linha])
      return acto + "a hint on a mine";
    // Played as the shell will play it, so what is checked is what is shown.
    passo.avanca();
  }
  if (jogo.estado.fim_jogo == EM_JOGO) return "the game does not end at its last act";
  if (jogo.estado.fim_jogo != r.fim)
    return std::string("the game is ") + (jogo.estado.fim_jogo == GANHO ? "won" : "lost") +
           ", the end line says otherwise";
  // After the last act the stepper has set the clock to `tempo_ms` exactly, so any difference
  // comes from the rules.
  if (jogo.estado.tempo != r.tempo_ms)
    return "the acts give a time of " + std::to_string(jogo.estado.tempo) +
           " ms, the end line says " + std::to_string(r.tempo_ms);
  // An empty reason is the sign that the play-through passed.
  return "";
}

}  // namespace

std::string texto_repeticao(const repeticao &r) {
  // Written in the order the reader takes it: header, end, layout, acts.
  std::string t = std::string(VERSAO_REPETICAO) + "\n";
  t += "board " + std::to_string(r.colunas) + " " + std::to_string(r.linhas) + " " +
       std::to_string(r.minas) + "\n";
  t += "mode " + std::to_string(r.tamanho) + " " + std::to_string(r.dificuldade) + " " +
       (r.sem_palpites ? "1" : "0") + "\n";
  t += "first " + std::to_string(r.primeira_coluna) + " " + std::to_string(r.primeira_linha) + "\n";
  t +=
      std::string("end ") + (r.fim == GANHO ? "won " : "lost ") + std::to_string(r.tempo_ms) + "\n";
  t += "mines\n";
  escreve_minas(r, t);
  t += "acts " + std::to_string(r.actos.size()) + "\n";
  for (const acto_jogo &a : r.actos) {
    char linha[64];
    // A kind, a space and three ints of at most 11 characters each fit in 64 bytes.
    snprintf(linha, sizeof linha, "%c %d %d %d\n", static_cast<char>(a.tipo), a.centesimos,
             a.coluna, a.linha);
    t += linha;
  }
  return t;
}

bool le_texto_repeticao(const std::string &texto, repeticao &r, std::string &motivo) {
  leitor e;
  // The header, the layout's rows and the acts: more lines than that is not
  // a game's file.
  const size_t max_linhas = 7 + MAX_LINH + MAX_ACTOS_REPETICAO;
  // The byte count is checked before splitting, so an oversized text is never cut into lines.
  if (texto.size() > MAX_BYTES_REPETICAO || !parte_linhas(texto, max_linhas, e.linhas)) {
    motivo = "too many lines for a replay";
    return false;
  }
  // Cleared first, so no value from an earlier read survives.
  r = repeticao();
  bool versao_1 = false;
  // Short-circuit order matches the file's order, and the first failure keeps its reason.
  bool lido = le_cabecalho(e, r, versao_1) && le_fim(e, r) && le_minas(e, r) && le_actos(e, r);
  if (!lido) {
    motivo = e.motivo;
    return false;
  }
  motivo = confere_jogada(r);
  // Passing returns true. A failing version-2 file returns false with its reason; only a failing
  // version-1 file goes on to the retry below.
  if (motivo.empty() || !versao_1) return motivo.empty();
  // A first-version file played with question marks on: its flag acts are
  // marks' acts, as the present version writes them.
  repeticao com_marcas = r;
  for (acto_jogo &a : com_marcas.actos)
    if (a.tipo == ACTO_BANDEIRA) a.tipo = ACTO_MARCA;
  // If the retry fails too, `motivo` still holds the reason from the first play-through, with
  // question marks off.
  if (!confere_jogada(com_marcas).empty()) return false;
  r = com_marcas;
  motivo.clear();
  return true;
}

bool le_ficheiro_repeticao(const std::string &caminho, repeticao &r, std::string &motivo) {
  std::string texto;
  bool existe;
  if (!le_ficheiro_pequeno(caminho, MAX_BYTES_REPETICAO, texto, existe, motivo)) {
    // A missing file gets a reason of its own, replacing whatever the small-file reader gave.
    if (!existe) motivo = "no such file";
    return false;
  }
  tira_nulos_finais(texto);  // a write in place cut short by a kill
  return le_texto_repeticao(texto, r, motivo);
}

int bbbv(int colunas, int linhas, const std::vector<char> &minas_em) {
  // Counted on a board laid with the layout, by the one count the game's
  // figures use.
  ficheiros definicoes;
  mapa_jogo tabuleiro(definicoes);
  // Every cell starts covered with value 0; then the mines are set and counted around.
  std::vector<bloco> celulas(static_cast<size_t>(colunas) * linhas, bloco{BLOCO_FECHADO, 0});
  for (size_t k = 0; k < celulas.size(); k++)
    if (minas_em[k]) celulas[k].valor = BOMBA;
  tabuleiro.repoe(colunas, linhas, celulas);
  tabuleiro.calcula_sensores();
  return bbbv(tabuleiro);
}

long long bbbv_por_segundo_mil(const repeticao &r) {
  // A time of 0 would divide by zero in the rate.
  if (r.tempo_ms <= 0) return 0;
  return bbbv_por_segundo_milesimos(bbbv(r.colunas, r.linhas, r.minas_em), r.tempo_ms);
}

// ---- the stepper ----

reproducao::reproducao(const repeticao &r, mapa_jogo &tabuleiro, partida &jogo)
    : r_(r), mapa_(tabuleiro), jogo_(jogo) {
  reinicia();
}

void reproducao::reinicia() {
  // The same laying as in `bbbv`, so the stepper's board matches the one the 3BV was counted on.
  std::vector<bloco> celulas(static_cast<size_t>(r_.colunas) * r_.linhas, bloco{BLOCO_FECHADO, 0});
  for (size_t k = 0; k < celulas.size(); k++)
    if (r_.minas_em[k]) celulas[k].valor = BOMBA;
  mapa_.repoe(r_.colunas, r_.linhas, celulas);
  mapa_.calcula_sensores();
  // The mines are laid already: the first uncovering lays none.
  jogo_.set_coloca_minas([](mapa_jogo &, int, int) {});
  // A fresh state first; then only the indexes and mode the replay carries are copied in.
  jogo_.estado = estado_partida();
  jogo_.estado.tamanho_jogo = r_.tamanho;
  jogo_.estado.dificuldade_jogo = r_.dificuldade;
  jogo_.estado.sem_palpites = r_.sem_palpites;
  feitos_ = 0;
  pista_c_ = pista_l_ = -1;
}

long long reproducao::instante_ns(size_t i) const {
  // The last act takes the exact end time, because hundredths truncate. For 83456 ms it plays at
  // 83456000000 ns, not at the 83450 ms its 8345 hundredths would give.
  if (i + 1 >= r_.actos.size()) return r_.tempo_ms * NS_POR_MS;
  return r_.actos[i].centesimos * NS_POR_CENTESIMO;
}

bool reproducao::avanca() {
  if (acabou()) return false;
  const acto_jogo &a = r_.actos[feitos_];
  long long agora = instante_ns(feitos_);
  // Cleared on every step, so only a hint act leaves a lit cell.
  pista_c_ = pista_l_ = -1;
  // The question-mark setting is set from the act before applying it, because it may change
  // mid-game.
  if (a.tipo == ACTO_BANDEIRA || a.tipo == ACTO_MARCA)
    mapa_.set_interrogacoes(a.tipo == ACTO_MARCA);
  ultimo_efeito_ = jogo_.aplica(acto{a.tipo, a.coluna, a.linha}, agora);
  if (a.tipo == ACTO_PISTA) {
    pista_c_ = a.coluna;
    pista_l_ = a.linha;
  }
  // The clock is updated after the act is applied, at the same instant.
  jogo_.actualiza_tempo(agora);
  feitos_++;
  return true;
}

// ---- the recorder ----

void gravador::comeca(const mapa_jogo &tabuleiro, const estado_partida &estado) {
  // `minas_em` stays empty until the layout is read, because the mines are laid by the game's
  // first uncovering.
  r_ = repeticao();
  r_.colunas = tabuleiro.get_n_colunas();
  r_.linhas = tabuleiro.get_n_linhas();
  r_.minas = tabuleiro.get_bombas_total();
  r_.tamanho = estado.tamanho_jogo;
  r_.dificuldade = estado.dificuldade_jogo;
  r_.sem_palpites = estado.sem_palpites;
  activo_ = true;
  minas_lidas_ = false;
}

bool gravador::acto(tipo_acto t, int coluna, int linha, const mapa_jogo &tabuleiro,
                    const estado_partida &estado) {
  // Acts after recording stopped, or on cells off the board, are neither recorded nor counted.
  if (!activo_ || coluna < 0 || linha < 0 || coluna >= r_.colunas || linha >= r_.linhas)
    return false;
  // `minas_lidas_` ensures the layout, its count and the first cell are taken only once, at the
  // first act for which `primeiro_click` is set.
  if (!minas_lidas_ && estado.primeiro_click) {
    // The act that laid the mines: the layout as the board now has it.
    r_.minas_em.assign(static_cast<size_t>(r_.colunas) * r_.linhas, 0);
    for (int c = 0; c < r_.colunas; c++)
      for (int l = 0; l < r_.linhas; l++)
        r_.minas_em[static_cast<size_t>(c) * r_.linhas + l] = tabuleiro.existe_bomba(c, l);
    // The count is read again from the board that was actually laid.
    r_.minas = tabuleiro.get_bombas_total();
    r_.primeira_coluna = coluna;
    r_.primeira_linha = linha;
    minas_lidas_ = true;
  }
  if (r_.actos.size() >= static_cast<size_t>(MAX_ACTOS_REPETICAO)) {
    activo_ = false;  // more acts than the reader takes: not a game's
    return false;
  }
  // Recorded as the present version writes it, so a version-2 file replays flags with the setting
  // they had.
  if (t == ACTO_BANDEIRA && tabuleiro.get_interrogacoes()) t = ACTO_MARCA;
  // The state's time is in milliseconds; dividing by 10 gives the file's hundredths.
  r_.actos.push_back({t, estado.tempo / 10, coluna, linha});
  if (estado.fim_jogo == EM_JOGO) return false;
  r_.fim = estado.fim_jogo;
  r_.tempo_ms = estado.tempo;
  r_.sem_palpites = estado.sem_palpites;  // a no-guess dealing may have fallen back
  activo_ = false;
  // A game that ended before the layout was read is not reported as a complete replay.
  return minas_lidas_;
}

// ---- the files kept ----

namespace {

std::string caminho_repeticao(const std::string &nome) {
  return caminho_utilizador(std::string(PASTA_REPETICOES) + "/" + nome);
}

std::string nome_melhor(const char *criterio, int colunas, int linhas, int minas,
                        bool sem_palpites) {
  // For example, ("time", 16, 14, 31, true) gives "best-time-16x14-31-ng.replay".
  return std::string("best-") + criterio + "-" + std::to_string(colunas) + "x" +
         std::to_string(linhas) + "-" + std::to_string(minas) + (sem_palpites ? "-ng" : "") +
         ".replay";
}

std::string nome_melhor(const char *criterio, const repeticao &r) {
  return nome_melhor(criterio, r.colunas, r.linhas, r.minas, r.sem_palpites);
}

// A best file that is no replay the game can read, set aside with a note;
// true when it is out of the way.
bool poe_melhor_de_parte(const std::string &caminho, const std::string &motivo) {
  std::string destino, erro;
  // When even the set-aside fails, the damaged best stays and this game does not replace it.
  if (!poe_ficheiro_de_parte(caminho, ".damaged", destino, erro)) {
    notas::diz(notas::PERDA, "A BEST REPLAY IS DAMAGED", "AND KEPT (SEE STDERR)",
               "the best replay %s cannot be read (%s) nor set aside (%s); it is kept, and this "
               "game is not kept in its place",
               caminho.c_str(), motivo.c_str(), erro.c_str());
    return false;
  }
  notas::diz(notas::PERDA, "A BEST REPLAY IS DAMAGED:", "SET ASIDE",
             "the best replay %s cannot be read (%s); set aside as %s, this game takes its place",
             caminho.c_str(), motivo.c_str(), destino.c_str());
  return true;
}

// Whether `r` takes the place of the best file at `caminho`: when it beats
// it (a tie does not), or when there is none. A file the reader refuses is
// set aside first; one that cannot be read at all is left alone.
bool bate(const repeticao &r, const std::string &caminho, bool por_tempo) {
  std::string texto, motivo;
  bool existe;
  if (!le_ficheiro_pequeno(caminho, MAX_BYTES_REPETICAO, texto, existe, motivo)) {
    if (!existe) return true;
    // Only a reason that is exactly "not a plain file", or one starting with "larger", counts as
    // damaged. Any other unreadable file keeps its place.
    if (motivo != "not a plain file" && motivo.rfind("larger", 0) != 0) {
      notas::diz(notas::PERDA, "A BEST REPLAY CANNOT BE", "READ: NOT REPLACED",
                 "the best replay %s cannot be read (%s); it is left as it is, and this game is "
                 "not kept in its place",
                 caminho.c_str(), motivo.c_str());
      return false;
    }
    return poe_melhor_de_parte(caminho, motivo);
  }
  tira_nulos_finais(texto);
  repeticao antiga;
  if (!le_texto_repeticao(texto, antiga, motivo)) return poe_melhor_de_parte(caminho, motivo);
  // Both comparisons are strict, so a tie leaves the older best in place.
  if (por_tempo) return r.tempo_ms < antiga.tempo_ms;
  return bbbv_por_segundo_mil(r) > bbbv_por_segundo_mil(antiga);
}

}  // namespace

std::string caminho_ultima_repeticao() { return caminho_repeticao(FICHEIRO_ULTIMA_REPETICAO); }

std::string caminho_melhor_tempo(int colunas, int linhas, int minas, bool sem_palpites) {
  return caminho_repeticao(nome_melhor("time", colunas, linhas, minas, sem_palpites));
}

bool guarda_repeticao(const repeticao &r, bool marcada, std::string &motivo) {
  std::string erro;
  if (!cria_pasta(caminho_utilizador(PASTA_REPETICOES), erro)) {
    motivo = caminho_utilizador(PASTA_REPETICOES) + ": " + erro;
    return false;
  }
  std::string texto = texto_repeticao(r);
  // The last game's file is written whether the game was won or lost; failing here is the only
  // failure returned.
  if (!substitui_ficheiro(caminho_ultima_repeticao(), texto, &erro)) {
    motivo = caminho_ultima_repeticao() + ": " + erro;
    return false;
  }
  // Only games that were won and not marked compete for the bests.
  if (r.fim != GANHO || marcada) return true;
  for (bool por_tempo : {true, false}) {
    std::string caminho = caminho_repeticao(nome_melhor(por_tempo ? "time" : "rate", r));
    // A failed write of a best only prints to stderr; the function still returns true.
    if (bate(r, caminho, por_tempo) && !substitui_ficheiro(caminho, texto, &erro))
      fprintf(stderr, "brastavel: %s: %s\n", caminho.c_str(), erro.c_str());
  }
  return true;
}
