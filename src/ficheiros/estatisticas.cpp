// SPDX-License-Identifier: MIT
#include "estatisticas.h"

#include <limits.h>
#include <stdio.h>

#include <vector>

#include "notas.h"
#include "pastas.h"
#include "pendentes.h"
#include "substituicao.h"

namespace {

const char VERSAO[] = "brastavel-statistics 1";
const char COMENTARIO[] =
    "# columns rows mines mode played won hinted won_unhinted streak best_streak "
    "best_time_ms sum_time_ms best_3bv_per_s_thousandths";
const int N_CAMPOS = 13;

// A decimal integer of at most 18 digits (every sum the bounds allow), an
// optional '-' before it.
bool inteiro(const std::string &t, long long &v) {
  size_t i = t.size() > 0 && t[0] == '-' ? 1 : 0;
  if (t.size() == i || t.size() - i > 18) return false;
  v = 0;
  for (; i < t.size(); i++) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  if (t[0] == '-') v = -v;
  return true;
}

// The `n` fields of `linha` split at single `sep`; false for any other shape.
bool campos(const std::string &linha, long long v[], int n, char sep = ' ') {
  size_t inicio = 0;
  for (int k = 0; k < n; k++) {
    size_t fim = linha.find(sep, inicio);
    if ((fim == std::string::npos) != (k == n - 1)) return false;
    if (fim == std::string::npos) fim = linha.size();
    if (!inteiro(linha.substr(inicio, fim - inicio), v[k])) return false;
    inicio = fim + 1;
  }
  return true;
}

bool entre(long long v, long long a, long long b) { return v >= a && v <= b; }

// A board's key from its first four numbers; false when out of range (the
// sides and mines are checked with the figures).
bool chave_de(const long long v[4], chave_tabuleiro &c) {
  for (int k = 0; k < 3; k++)
    if (!entre(v[k], 0, MAX_LADO_ESTATISTICAS * MAX_LADO_ESTATISTICAS)) return false;
  if (!entre(v[3], 0, 1)) return false;
  c = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), v[3] == 1};
  return true;
}

// Why the figures of one line cannot be (empty when they can).
std::string incoerencia(const chave_tabuleiro &c, const figuras_tabuleiro &f) {
  const long long M = MAX_CONTAGEM_ESTATISTICAS;
  if (!entre(c.colunas, 1, MAX_LADO_ESTATISTICAS) || !entre(c.linhas, 1, MAX_LADO_ESTATISTICAS))
    return "a board side out of range";
  if (!entre(c.minas, 0, static_cast<long long>(c.colunas) * c.linhas - 1))
    return "a mine count out of range";
  if (!entre(f.jogadas, 0, M) || !entre(f.ganhas, 0, f.jogadas)) return "wins beyond the games";
  if (!entre(f.com_pista, 0, f.jogadas)) return "hinted games beyond the games";
  if (!entre(f.ganhas_classificadas, f.ganhas - f.com_pista, f.ganhas) ||
      f.ganhas_classificadas < 0)
    return "unhinted wins out of range";
  if (!entre(f.melhor_serie, 0, f.ganhas) || !entre(f.serie, 0, f.melhor_serie))
    return "a streak out of range";
  bool ha = f.ganhas_classificadas > 0;
  if (ha ? !entre(f.melhor_tempo_ms, 0, MAX_TEMPO_FICHEIROS_MS) : f.melhor_tempo_ms != -1)
    return "a best time out of range";
  if (!entre(f.soma_tempos_ms, ha ? f.melhor_tempo_ms * f.ganhas_classificadas : 0,
             ha ? MAX_TEMPO_FICHEIROS_MS * f.ganhas_classificadas : 0))
    return "a time sum out of range";
  // A slow win's 3BV/s is under a thousandth: 0 is a best like any other.
  if (ha ? !entre(f.melhor_bbbv_s_milesimos, 0, MAX_BBBV_S_MILESIMOS)
         : f.melhor_bbbv_s_milesimos != 0)
    return "a best 3BV/s out of range";
  return "";
}

std::string linha_de(const chave_tabuleiro &c, const figuras_tabuleiro &f) {
  char b[256];
  snprintf(b, sizeof b, "%d %d %d %d %lld %lld %lld %lld %lld %lld %lld %lld %lld\n", c.colunas,
           c.linhas, c.minas, c.sem_palpites ? 1 : 0, f.jogadas, f.ganhas, f.com_pista,
           f.ganhas_classificadas, f.serie, f.melhor_serie, f.melhor_tempo_ms, f.soma_tempos_ms,
           f.melhor_bbbv_s_milesimos);
  return b;
}

// One board line into `t`; why not, or "".
std::string le_linha(const std::string &linha, tabela_estatisticas &t) {
  long long v[N_CAMPOS];
  if (!campos(linha, v, N_CAMPOS)) return "not thirteen numbers";
  chave_tabuleiro c;
  if (!chave_de(v, c)) return "a board out of range";
  figuras_tabuleiro f{v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12]};
  std::string porque = incoerencia(c, f);
  if (!porque.empty()) return porque;
  if (!t.emplace(c, f).second) return "a board given twice";
  return "";
}

std::string caminho() { return caminho_utilizador(FICHEIRO_ESTATISTICAS); }

const char SUFIXO_DANIFICADO[] = ".damaged";

enum leitura { LIDA, NAO_E_FICHEIRO, FALHOU };

// The file read into `t`, nothing changed: LIDA, its bad lines in
// `recusadas`; NAO_E_FICHEIRO when it is no statistics file at all (`motivo`
// says why, `t` is empty); FALHOU when it could not be read (`nota`).
leitura le_ficheiro(tabela_estatisticas &t, std::vector<linha_recusada> &recusadas,
                    std::string &motivo, std::string &nota) {
  t.clear();
  recusadas.clear();
  std::string texto;
  bool existe;
  if (!le_ficheiro_pequeno(caminho(), MAX_BYTES_ESTATISTICAS, texto, existe, motivo)) {
    if (!existe) return LIDA;
    // Too large, or not a plain file, it is no statistics file: set aside.
    // Any other failure (permissions, the disk) leaves it for a later run.
    if (motivo != NAO_SIMPLES && motivo != MAIOR_QUE_O_MAXIMO) {
      nota = "cannot read " + caminho() + ": " + motivo;
      return FALHOU;
    }
    return NAO_E_FICHEIRO;
  }
  tira_nulos_finais(texto);
  return le_texto_estatisticas(texto, t, motivo, recusadas) ? LIDA : NAO_E_FICHEIRO;
}

// Under the lock: a file that is no statistics file renamed out of the way,
// with a note. False, with `nota`, when it could not be.
bool poe_ficheiro_todo_de_parte(const std::string &motivo, std::string &nota) {
  std::string destino, erro;
  if (!poe_ficheiro_de_parte(caminho(), SUFIXO_DANIFICADO, destino, erro)) {
    nota = caminho() + " is damaged (" + motivo + ") and could not be set aside: " + erro;
    fprintf(stderr, "brastavel: %s\n", nota.c_str());
    return false;
  }
  nota = caminho() + " is damaged (" + motivo + "); set aside as " + destino +
         ", the statistics start again";
  notas::diz(notas::PERDA, "STATISTICS DAMAGED:", "SET ASIDE, COUNTED ANEW", "%s", nota.c_str());
  return true;
}

// "line 3", "lines 3 and 5", "lines 3, 5 and 8": which lines.
std::string quais_linhas(const std::vector<linha_recusada> &r) {
  std::string s = r.size() == 1 ? "line " : "lines ";
  for (size_t i = 0; i < r.size(); i++)
    s += (i == 0 ? "" : i + 1 == r.size() ? " and " : ", ") + std::to_string(r[i].numero);
  return s;
}

// Under the lock: the bad lines added to "<file>.damaged" (an unreadable or
// oversized one there replaced), with a note, before the file is written
// without them, so a line is never lost from both. False, with `nota`, when
// they could not be kept there: the file must not be written then.
bool poe_linhas_de_parte(const std::vector<linha_recusada> &recusadas, std::string &nota) {
  std::string destino = caminho() + SUFIXO_DANIFICADO, antes, motivo, porques;
  bool existe;
  if (!le_ficheiro_pequeno(destino, MAX_BYTES_ESTATISTICAS, antes, existe, motivo)) antes.clear();
  tira_nulos_finais(antes);
  if (!antes.empty() && antes.back() != '\n') antes += '\n';
  for (const linha_recusada &l : recusadas) {
    antes += l.texto + "\n";
    if (porques.size() < 200)
      porques += (porques.empty() ? "" : "; ") + std::string("line ") + std::to_string(l.numero) +
                 ": " + l.porque;
  }
  if (!substitui_ficheiro(destino, antes, &motivo)) {
    nota = caminho() + ": " + quais_linhas(recusadas) + " damaged (" + porques +
           ") and could not be set aside in " + destino + " (" + motivo + ")";
    fprintf(stderr, "brastavel: %s\n", nota.c_str());
    return false;
  }
  nota = caminho() + ": " + quais_linhas(recusadas) + " damaged (" + porques + "); set aside in " +
         destino + ", the other boards kept";
  notas::diz(notas::PERDA, "STATISTICS LINES DAMAGED:", "SET ASIDE, OTHERS KEPT", "%s",
             nota.c_str());
  return true;
}

// Under the lock: what the read found set aside. False, with `nota`, when
// something could not be (the file must then not be written).
bool poe_de_parte(leitura r, const std::vector<linha_recusada> &recusadas,
                  const std::string &motivo, std::string &nota) {
  if (r == NAO_E_FICHEIRO) return poe_ficheiro_todo_de_parte(motivo, nota);
  return recusadas.empty() || poe_linhas_de_parte(recusadas, nota);
}

// Under the lock: the file read into `t`, what is wrong in it set aside.
// False, with `nota`, when it could not be read or that could not be done.
// `reescreve`: bad lines were set aside, so the file must be written again.
bool le_trancado(tabela_estatisticas &t, bool &reescreve, std::string &nota) {
  std::vector<linha_recusada> recusadas;
  std::string motivo;
  leitura r = le_ficheiro(t, recusadas, motivo, nota);
  if (r == FALHOU) fprintf(stderr, "brastavel: %s\n", nota.c_str());
  if (r == FALHOU || !poe_de_parte(r, recusadas, motivo, nota)) return false;
  if (r == NAO_E_FICHEIRO) t.clear();
  reescreve = !recusadas.empty();
  return true;
}

// Under the lock: the games waiting counted into `t`, in their order, each
// in the same rename as its waiting file goes; `proprio` (the caller's own
// waiting file) gets its board's figures before it in `antes` and `feito`.
// Returns how many were counted; stops at the first that cannot be.
int conta_esperas(tabela_estatisticas &t, const regra_contagem &regra, const std::string &proprio,
                  figuras_tabuleiro *antes, bool &feito, std::string &nota) {
  int feitos = 0;
  feito = false;
  for (const pendente &q : pendentes_de(caminho())) {
    jogo_terminado g;
    if (!ainda_pendente(q)) continue;
    if (!le_jogo_terminado(q.mudanca, g)) {
      std::string destino, erro;
      if (poe_ficheiro_de_parte(q.caminho, SUFIXO_DANIFICADO, destino, erro))
        notas::diz(notas::PERDA, "A KEPT GAME IS DAMAGED:", "SET ASIDE",
                   "a game kept for the statistics, %s, cannot be read; set aside as %s",
                   q.caminho.c_str(), destino.c_str());
      continue;
    }
    tabela_estatisticas nova = t;
    figuras_tabuleiro &f = nova[g.tabuleiro];
    if (q.caminho == proprio && antes != nullptr) *antes = f;
    regra(f, g.partida);
    std::string motivo;
    if (!faz_pendente(caminho(), texto_estatisticas(nova), q, motivo)) {
      nota = "a game waiting in " + q.caminho + " was not counted: " + caminho() +
             " not written (" + motivo + "); it stays for the next start";
      fprintf(stderr, "brastavel: %s\n", nota.c_str());
      break;
    }
    t = nova;
    feitos++;
    feito = feito || q.caminho == proprio;
  }
  return feitos;
}

// A game counted straight into the file, for a folder that takes no waiting
// file (read-only: the file is then written in place).
contagem conta_ja(const jogo_terminado &j, const regra_contagem &regra, figuras_tabuleiro &antes,
                  std::string &nota) {
  tabela_estatisticas t;
  bool reescreve = false;
  if (!le_trancado(t, reescreve, nota)) return NAO_CONTADA;
  antes = t[j.tabuleiro];
  regra(t[j.tabuleiro], j.partida);
  std::string motivo;
  if (substitui_ficheiro(caminho(), texto_estatisticas(t), &motivo)) return CONTADA;
  nota = "a game was not counted in the statistics: " + caminho() + " not written (" + motivo + ")";
  notas::diz(notas::PERDA, "GAME NOT COUNTED:", motivo.c_str(), "%s", nota.c_str());
  return NAO_CONTADA;
}

}  // namespace

std::string texto_estatisticas(const tabela_estatisticas &t) {
  std::string s = std::string(VERSAO) + "\n" + COMENTARIO + "\n";
  for (const auto &[c, f] : t) s += linha_de(c, f);
  return s;
}

bool le_texto_estatisticas(const std::string &texto, tabela_estatisticas &t, std::string &motivo,
                           std::vector<linha_recusada> &recusadas) {
  t.clear();
  recusadas.clear();
  if (texto.empty()) {
    motivo = "empty";
    return false;
  }
  size_t inicio = 0;
  for (int n = 1; inicio < texto.size(); n++) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(inicio, fim - inicio);
    inicio = fim + 1;
    if (n == 1 && linha != VERSAO) {
      motivo = "its first line is not \"" + std::string(VERSAO) + "\"";
      t.clear();
      recusadas.clear();
      return false;
    }
    if (n == 1 || linha.empty() || linha[0] == '#') continue;
    std::string porque = le_linha(linha, t);
    if (!porque.empty()) recusadas.push_back({n, linha, porque});
  }
  return true;
}

bool le_estatisticas(tabela_estatisticas &t, std::string &nota) {
  // Never waited for: a game stopped while holding it must not freeze this
  // one. Unlocked, the file is read as it is (every write replaces it whole)
  // and what is wrong in it is left for a game that holds the lock.
  tranca_ficheiro tranca(caminho(), 0);
  std::vector<linha_recusada> recusadas;
  std::string motivo;
  leitura r = le_ficheiro(t, recusadas, motivo, nota);
  if (r == FALHOU) {
    fprintf(stderr, "brastavel: %s\n", nota.c_str());
    return false;
  }
  if (!tranca.obtida()) {
    if (r == NAO_E_FICHEIRO)
      nota = caminho() + " is damaged (" + motivo + "); left until no other game holds it";
    else if (!recusadas.empty())
      nota = caminho() + ": " + quais_linhas(recusadas) + " damaged, not shown";
    if (r == NAO_E_FICHEIRO || !recusadas.empty()) fprintf(stderr, "brastavel: %s\n", nota.c_str());
    return true;
  }
  if (poe_de_parte(r, recusadas, motivo, nota) && !recusadas.empty()) {
    std::string erro;
    if (!substitui_ficheiro(caminho(), texto_estatisticas(t), &erro))
      fprintf(stderr, "brastavel: %s not written without its damaged lines (%s)\n",
              caminho().c_str(), erro.c_str());
  }
  return true;
}

bool actualiza_estatisticas(const std::function<void(tabela_estatisticas &)> &muda,
                            std::string &nota) {
  tranca_ficheiro tranca(caminho());
  if (!tranca.obtida()) {
    nota = "a game was not counted in the statistics: " + caminho() + " could not be locked (" +
           tranca.motivo() + ")";
    fprintf(stderr, "brastavel: %s\n", nota.c_str());
    return false;
  }
  tabela_estatisticas t;
  bool reescreve = false;
  if (!le_trancado(t, reescreve, nota)) return false;
  muda(t);
  std::string erro;
  if (substitui_ficheiro(caminho(), texto_estatisticas(t), &erro)) return true;
  nota = "a game was not counted in the statistics: " + caminho() + " not written (" + erro + ")";
  fprintf(stderr, "brastavel: %s\n", nota.c_str());
  return false;
}

std::string texto_jogo_terminado(const jogo_terminado &j) {
  char b[128];
  snprintf(b, sizeof b, "%d,%d,%d,%d,%d,%d,%d,%d", j.tabuleiro.colunas, j.tabuleiro.linhas,
           j.tabuleiro.minas, j.tabuleiro.sem_palpites ? 1 : 0, j.partida.ganha ? 1 : 0,
           j.partida.pista ? 1 : 0, j.partida.tempo_ms, j.partida.bbbv);
  return b;
}

bool le_jogo_terminado(const std::string &texto, jogo_terminado &j) {
  long long v[8];
  if (!campos(texto, v, 8, ',') || !chave_de(v, j.tabuleiro)) return false;
  const chave_tabuleiro &c = j.tabuleiro;
  long long celulas = static_cast<long long>(c.colunas) * c.linhas;
  if (!entre(c.colunas, 1, MAX_LADO_ESTATISTICAS) || !entre(c.linhas, 1, MAX_LADO_ESTATISTICAS) ||
      !entre(c.minas, 0, celulas - 1) || !entre(v[4], 0, 1) || !entre(v[5], 0, 1) ||
      !entre(v[6], 0, INT_MAX) || !entre(v[7], 0, celulas))
    return false;
  j.partida = {v[4] == 1, v[5] == 1, static_cast<int>(v[6]), static_cast<int>(v[7])};
  return true;
}

contagem conta_jogo(const jogo_terminado &j, const regra_contagem &regra, const std::string &levado,
                    figuras_tabuleiro &antes, std::string &nota) {
  nota.clear();
  antes = figuras_tabuleiro();
  pendente p;
  std::string motivo;
  bool espera = guarda_pendente(caminho(), texto_jogo_terminado(j), levado, p, motivo);
  tranca_ficheiro tranca(caminho(), ESPERA_ESTATISTICAS_MS);
  if (!tranca.obtida()) {
    // The bests it beats, as the file shows them now.
    tabela_estatisticas t;
    std::vector<linha_recusada> recusadas;
    std::string m, n;
    auto i = le_ficheiro(t, recusadas, m, n) == LIDA ? t.find(j.tabuleiro) : t.end();
    if (i != t.end()) antes = i->second;
    if (espera) {
      nota = caminho() + " is held by another game (" + tranca.motivo() + "); this game waits in " +
             p.caminho + " and is counted at the next start";
      notas::diz(notas::INFORMA, "GAME COUNTED LATER:", "STATISTICS IN USE", "%s", nota.c_str());
      return ADIADA;
    }
    nota = "a game was not counted in the statistics: " + caminho() + " could not be locked (" +
           tranca.motivo() + ") nor the game kept for later (" + motivo + ")";
    notas::diz(notas::PERDA, "GAME NOT COUNTED:", "STATISTICS IN USE", "%s", nota.c_str());
    return NAO_CONTADA;
  }
  if (!espera) return conta_ja(j, regra, antes, nota);
  tabela_estatisticas t;
  bool reescreve = false, feito = false;
  if (!le_trancado(t, reescreve, nota)) return ADIADA;  // it waits for a start that can
  auto i = t.find(j.tabuleiro);
  if (i != t.end()) antes = i->second;
  int feitos = conta_esperas(t, regra, p.caminho, &antes, feito, nota);
  if (feitos == 0 && reescreve) substitui_ficheiro(caminho(), texto_estatisticas(t), &motivo);
  return feito ? CONTADA : ADIADA;
}

int conta_jogos_pendentes(const regra_contagem &regra) {
  if (pendentes_de(caminho()).empty()) return 0;
  tranca_ficheiro tranca(caminho(), 1000);
  if (!tranca.obtida()) {
    fprintf(stderr, "brastavel: %s is held by another game (%s); the games kept for it wait\n",
            caminho().c_str(), tranca.motivo().c_str());
    return 0;
  }
  tabela_estatisticas t;
  bool reescreve = false, feito = false;
  std::string nota;
  if (!le_trancado(t, reescreve, nota)) return 0;
  int feitos = conta_esperas(t, regra, "", nullptr, feito, nota);
  std::string motivo;
  if (feitos == 0 && reescreve) substitui_ficheiro(caminho(), texto_estatisticas(t), &motivo);
  if (feitos > 0)
    notas::diz(notas::INFORMA, "KEPT GAMES ARE COUNTED", "IN THE STATISTICS",
               "%d game%s kept from an earlier run %s now counted in %s", feitos,
               feitos == 1 ? "" : "s", feitos == 1 ? "is" : "are", caminho().c_str());
  return feitos;
}
